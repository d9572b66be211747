// Layout fitting for the fixed-size window.
#include "ui/formlayout.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <algorithm>

namespace {

// The form's own controls: Qt's inner widgets are named "qt_…" and tab pages are placed by
// their page control.
QList<QWidget *> controlsOf(QWidget *form)
{
    QList<QWidget *> controls;
    // The search is recursive, so controls nested in pages are found too. Each geometry is
    // relative to its own parent, which lets one factor serve at every depth.
    for (QWidget *widget : form->findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        if (qobject_cast<QStackedWidget *>(widget->parentWidget()))
            continue;
        controls << widget;
    }
    return controls;
}

QRect scaled(const QRect &rect, double factor)
{
    return QRect(qRound(rect.x() * factor), qRound(rect.y() * factor), qRound(rect.width() * factor),
                 qRound(rect.height() * factor));
}

} // namespace

QFont windowFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("DejaVu Sans Condensed"),
                      QStringLiteral("DejaVu Sans"), QStringLiteral("IPAexGothic")});
    font.setStyleHint(QFont::SansSerif);
    // 15 pixels at 96 dpi; on another density the font, and with it the layout, scales.
    font.setPointSizeF(11.25);
    return font;
}

void fitLayoutToFont(QWidget *form)
{
    // The cast keeps the fraction: a text height of 27 gives 1.5, where integer division would
    // give 1. A control at 10, 20 sized 100 by 30 then moves to 15, 30 and becomes 150 by 45.
    const double factor = double(QFontMetrics(form->font()).height()) / kDesignedTextHeight;
    const QList<QWidget *> controls = controlsOf(form);
    if (factor != 1.0) {
        for (QWidget *control : controls)
            control->setGeometry(scaled(control->geometry(), factor));
    }
    form->setFixedSize(scaled(QRect(QPoint(), form->size()), factor).size());

    for (QWidget *control : controls) {
        // Read after the scaling, so the widths below are fitted to the already scaled positions.
        QRect rect = control->geometry();
        // A label showing a pixmap keeps its scaled size, since its width is not that of a text.
        if (auto *label = qobject_cast<QLabel *>(control); label && label->pixmap().isNull()) {
            const int width = label->sizeHint().width();
            // QRect::right() is left + width - 1, hence the + 1. A label at 100, 50 wide, has its
            // right edge at 149; for a text of 70 the left moves to 80 and the edge stays.
            if (label->alignment() & Qt::AlignRight)
                rect.setLeft(rect.right() + 1 - width);
            else
                rect.setWidth(width);
        } else if (auto *button = qobject_cast<QPushButton *>(control)) {
            rect.setWidth(std::max(rect.width(), button->sizeHint().width()));
        } else {
            continue;
        }
        control->setGeometry(rect);
    }
}

void fitFieldToText(QLineEdit *field, const QString &longest)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    const QSize text(QFontMetrics(field->font()).horizontalAdvance(longest) + 2 * field->textMargins().left() + 8,
                     field->sizeHint().height());
    // The style adds its own frame to the text size. This is a minimum, so a layout may still make
    // the field wider.
    field->setMinimumWidth(field->style()->sizeFromContents(QStyle::CT_LineEdit, &option, text, field).width());
}
