// The feed window: the page's f/D followed as it changes, the feed's efficiencies from calc/
// drawn, and the total handed back to the page's efficiency.
#include "ui/feedwindow.h"

#include "render/feedcharts.h"
#include "runtime/formatting.h"
#include "ui/dialogs.h"
#include "ui/reportbox.h"
#include "ui/pictureview.h"
#include "ui/formlayout.h"
#include "ui/toolwindowframe.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Turns the typed feed figure, blockage and surface error, with the page's own texts, into a
// result that the report, the two pictures and the transfer button share. Every change of a field
// or of the selector runs recompute(), as does pageChanged(), which stores the typed texts in the
// caller's Kept, asks the page for fresh values and replaces result_. The pictures read result_
// when they are painted, through draw(). The Kept object is held by reference, so it must outlive
// the window.
FeedWindow::FeedWindow(Dialogs &dialogs, Page page, Kept &kept, QWidget *parent)
    : QDialog(parent),
      feedBy(new QComboBox(this)),
      feedValue(new QLineEdit(kept.feedValue, this)),
      blockage(new QLineEdit(this)),
      rms(new QLineEdit(this)),
      report(new QPlainTextEdit(this)),
      pattern(new PictureView(
          this, [this](QPainter &painter, const QRectF &target) { draw(painter, target, drawFeedPattern); },
          QSize(320, 220))),
      curves(new PictureView(
          this, [this](QPainter &painter, const QRectF &target) { draw(painter, target, drawFeedEfficiencies); },
          QSize(320, 220))),
      dish(new QLabel(this)),
      useButton(new QPushButton(QStringLiteral("В &расчёт"), this)),
      dialogs_(dialogs),
      page_(std::move(page)),
      kept_(kept)
{
    frameToolWindow(this, QStringLiteral("Облучатель"), QSize(820, 620));
    // The page argument was moved into page_ by the initializers, so from here on its members are
    // read through page_.
    dish->setText(QStringLiteral("Для: ") + page_.dish);
    useButton->setToolTip(QStringLiteral("КИП в «%1»").arg(page_.dish));
    feedBy->addItems({QStringLiteral("q (cos^q)"), QStringLiteral("Ширина по -10 дБ, гр")});
    // The kept values are restored before the signals are connected below. recompute() writes all
    // four inputs back to kept_, so a signal at this point would overwrite the kept blockage and
    // surface error with the still empty fields.
    feedBy->setCurrentIndex(kept.feedBy);
    blockage->setText(kept.blockage);
    rms->setText(kept.rms);
    blockage->setPlaceholderText(QStringLiteral("нет"));
    rms->setPlaceholderText(QStringLiteral("нет"));
    // Wide enough for the longest figure each takes, at the window's smallest size.
    fitFieldToText(feedValue, QStringLiteral("000.00"));
    fitFieldToText(blockage, QStringLiteral("00000.0"));
    fitFieldToText(rms, QStringLiteral("0.000"));
    report->setReadOnly(true);
    makeReportBox(report);
    report->setLineWrapMode(QPlainTextEdit::NoWrap);

    auto *fields = new QFormLayout;
    auto *feed = new QHBoxLayout;
    feed->addWidget(feedBy);
    feed->addWidget(feedValue, 1);
    fields->addRow(QStringLiteral("Облучатель"), feed);
    fields->addRow(QStringLiteral("Затенение, диаметр mm"), blockage);
    fields->addRow(QStringLiteral("Ошибка поверхности (СКО), mm"), rms);
    auto *top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addWidget(report, 1);
    auto *pictures = new QHBoxLayout;
    pictures->addWidget(pattern, 1);
    pictures->addWidget(curves, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(useButton);
    auto *layout = new QVBoxLayout(scrolledContent(this));
    layout->addWidget(dish);
    layout->addLayout(top);
    layout->addLayout(pictures, 1);
    layout->addLayout(buttons);

    // textChanged also fires for text set by code, so a value put in by the program recalculates
    // just like one typed.
    for (QLineEdit *field : {feedValue, blockage, rms})
        connect(field, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(feedBy, &QComboBox::currentIndexChanged, this, [this] { recompute(); });
    connect(useButton, &QPushButton::clicked, this, [this] {
        if (!result_) {
            dialogs_.showMessage(report->toPlainText());
            return;
        }
        // The total is a fraction and the page takes percent with one decimal: 0.6543 becomes
        // 65.43 and is handed over as 65.4.
        page_.use(fixedDecimals(result_->total * 100, 1));
        close();
    });
    noDefaultButton(this);
    // Nothing was connected while the fields were filled, so the first result has to be asked for
    // here.
    recompute();
}

void FeedWindow::draw(QPainter &painter, const QRectF &target,
                      void (*picture)(QPainter &, double, double, const QRectF &))
{
    // Both pictures share this guard. Without a result the area is painted white, so no curve of
    // earlier input stays beside a report that no longer matches it.
    if (result_)
        picture(painter, result_->q, result_->fd, target);
    else
        painter.fillRect(target, Qt::white);
}

QStringList FeedWindow::resultLines() const
{
    return report->toPlainText().split('\n');
}

void FeedWindow::recompute()
{
    // Stored before anything is checked, and untrimmed, so even input that gives no result comes
    // back as typed when the window is opened again.
    kept_ = Kept{feedBy->currentIndex(), feedValue->text(), blockage->text(), rms->text()};
    FeedFields fields = page_.fields();
    // Index 1 is the second entry added in the constructor, the beamwidth. The conditional below
    // picks the member that receives the text; the other keeps what the page's fields() returned.
    fields.byBeamwidth = feedBy->currentIndex() == 1;
    (fields.byBeamwidth ? fields.bw10 : fields.q) = feedValue->text().trimmed().toStdString();
    // The blockage needs the dish's diameter, the surface error the frequency; else neither.
    fields.blockage = blockage->text().trimmed().toStdString();
    // With no blockage typed, the page's diameter text is withheld from the calculation, whatever
    // it holds.
    if (fields.blockage.empty())
        fields.diameter.clear();
    fields.rms = rms->text().trimmed().toStdString();
    if (fields.rms.empty())
        fields.mhz.clear();
    // An empty result_ disables the button and blanks the pictures. A total of 0.0004 is 0.04 %,
    // which reads 0.0 and disables the button too, though the pictures are still drawn.
    result_ = showOutcome(report, calculateFeed(fields));
    if (result_)
        holdItsLines(report);
    // A total that reads 0.0 % is no efficiency for the page.
    useButton->setEnabled(result_ && fixedDecimals(result_->total * 100, 1) != "0.0");
    pattern->update();
    curves->update();
}
