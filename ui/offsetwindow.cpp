// The offset window: its tapes read through calc/offset.h at every change, the report, the
// drawing of the plane of symmetry and the depth table, saved as CSV.
#include "ui/offsetwindow.h"

#include "render/offsetdrawing.h"
#include "render/savedfile.h"
#include "runtime/drawingformat.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"
#include "ui/dialogs.h"
#include "ui/pictureview.h"
#include "ui/reportbox.h"
#include "ui/toolwindowframe.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QIODevice>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Editing a field runs recompute(), which copies the field texts into the session's Kept, passes
// blank optional fields as absent values, calculates, and leaves a result or nothing in result_.
// The report, the two buttons' state and the drawing follow from that calculation; the drawing
// reads result_ when it paints. Figures for the feed go out through the page's callback, and an
// efficiency comes back into the field. The window holds references to the dialogs and to Kept, so
// both must outlive it.
std::optional<std::string> given(const std::string &text)
{
    return text.empty() ? std::nullopt : std::optional(text);
}

std::string textOf(const QLineEdit *field)
{
    // Trimming makes an optional field that holds only spaces reach given() as an empty string,
    // and so count as absent.
    return field->text().trimmed().toStdString();
}

} // namespace

OffsetWindow::OffsetWindow(Dialogs &dialogs, Page page, Kept &kept, QWidget *parent)
    : QDialog(parent),
      width(new QLineEdit(this)),
      height(new QLineEdit(this)),
      depth(new QLineEdit(this)),
      step(new QLineEdit(this)),
      satelliteLongitude(new QLineEdit(this)),
      efficiency(new QLineEdit(this)),
      report(new QPlainTextEdit(this)),
      drawing(new PictureView(
          this,
          [this](QPainter &painter, const QRectF &target) {
              // The lambda is created before result_, a later member, is constructed, but it runs
              // only at painting and so sees the latest result. Without one the area is plain
              // white.
              if (result_)
                  drawOffsetDish(painter, result_->dish, target);
              else
                  painter.fillRect(target, Qt::white);
          },
          QSize(360, 260))),
      feedButton(new QPushButton(QStringLiteral("В &облучатель"), this)),
      csvButton(new QPushButton(QStringLiteral("Сохранить &CSV…"), this)),
      dialogs_(dialogs),
      page_(std::move(page)),
      kept_(kept)
{
    frameToolWindow(this, QStringLiteral("Офсет"), QSize(820, 640));
    width->setPlaceholderText(QStringLiteral("напр. 460"));
    height->setPlaceholderText(QStringLiteral("напр. 500"));
    depth->setPlaceholderText(QStringLiteral("напр. 43"));
    // The fields are filled before fieldRows() is handed recompute(), which rewrites every member
    // of kept_, the same object as kept. Run halfway through, it would erase the texts not yet
    // restored.
    width->setText(kept.width);
    height->setText(kept.height);
    depth->setText(kept.depth);
    step->setText(kept.step);
    satelliteLongitude->setText(kept.satelliteLongitude.isEmpty()
                                    ? QString::fromStdString(fixedDecimals(kAmateurTransponderLongitudeDeg, 1))
                                    : kept.satelliteLongitude);
    // page_ is used because page was already moved from in the initialiser list. A kept figure
    // wins over the page's; a field left blank takes the page's again when the window is next
    // opened.
    efficiency->setText(kept.efficiency.isEmpty() ? QString::fromStdString(page_.efficiency()) : kept.efficiency);
    report->setReadOnly(true);
    makeReportBox(report);
    report->setLineWrapMode(QPlainTextEdit::NoWrap);

    QFormLayout *fields = fieldRows({{"Ширина (короткая ось), mm", width, "00000.0"},
                                     {"Высота (длинная ось), mm", height, "00000.0"},
                                     {"Глубина, mm", depth, "0000.0"},
                                     {"Шаг таблицы, mm", step, "000.0"},
                                     {"Спутник, долгота E, гр", satelliteLongitude, "-000.0"},
                                     {"КИП, %", efficiency, "000.0"}},
                                    this, [this] { recompute(); });
    auto *top = new QHBoxLayout;
    top->addLayout(fields);
    top->addWidget(report, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(csvButton);
    buttons->addWidget(feedButton);
    auto *layout = new QVBoxLayout(scrolledContent(this));
    layout->addLayout(top, 1);
    layout->addWidget(drawing, 1);
    layout->addLayout(buttons);
    connect(feedButton, &QPushButton::clicked, this, [this] {
        if (result_)
            page_.toFeed(fixedDecimals(result_->dish.equivalentFd, 6), fixedDecimals(result_->dish.widthMm, 1),
                         [window = QPointer<OffsetWindow>(this)](const std::string &figure) {
                             // The feed window may answer after this window is destroyed; the
                             // QPointer is then null and the figure is dropped.
                             if (window)
                                 window->efficiency->setText(QString::fromStdString(figure));
                         });
    });
    connect(csvButton, &QPushButton::clicked, this, [this] { saveCsv(); });
    noDefaultButton(this);
    recompute();
}

QStringList OffsetWindow::reportLines() const
{
    return report->toPlainText().split('\n');
}

void OffsetWindow::recompute()
{
    kept_
        = {width->text(), height->text(), depth->text(), step->text(), satelliteLongitude->text(), efficiency->text()};
    // The frequency is asked of the page at each run, while the locator is the copy handed over
    // when the window was made.
    OffsetFields fields{textOf(width),
                        textOf(height),
                        textOf(depth),
                        given(page_.mhz()),
                        given(textOf(efficiency)),
                        given(textOf(step)),
                        given(page_.locator),
                        given(textOf(satelliteLongitude))};
    result_ = showOutcome(report, calculateOffset(fields));
    // Before the first figure is typed the window says what it wants, not what is wrong.
    if (!result_ && width->text().isEmpty() && height->text().isEmpty() && depth->text().isEmpty())
        showReport(report,
                   QStringLiteral("縁の幅（短い軸）、高さ（長い軸）と、長い軸に沿わせたまっすぐな定規から"
                                  "面までの一番深いところを mm で入れてください"),
                   true);
    feedButton->setEnabled(result_.has_value());
    // A result can come without a depth profile; the feed button then works while there is nothing
    // to put in a CSV.
    csvButton->setEnabled(result_ && !result_->profile.empty());
    drawing->update();
}

void OffsetWindow::saveCsv()
{
    if (!result_)
        return;
    const QString filter = QStringLiteral("CSV (*.csv)");
    QString chosen = filter;
    const QString path = dialogs_.askSaveFileName(QStringLiteral("Сохранить глубину по длинной оси"),
                                                  QStringLiteral("offset-depth.csv"), {filter}, chosen);
    if (path.isEmpty())
        return;
    std::string csv;
    for (const std::string &line : offsetProfileCsvLines(result_->profile))
        csv.append(line).append("\r\n");
    const QByteArray bytes = QByteArray::fromStdString(csv);
    try {
        // QIODevice::write() gives the count written, or -1 on an error, so anything short of the
        // full size makes the lambda return false. An Exception from saving ends in a message,
        // with the window and its result unchanged.
        saveFile(QString::fromStdString(withExtension(path.toStdString(), "csv")),
                 [&](QIODevice &file) { return file.write(bytes) == bytes.size(); });
    } catch (const Exception &error) {
        dialogs_.showError(QString::fromStdString(defaultErrorText(error)));
    }
}
