// The dish-fit window: its table (a model over the points) read through calc/dishfit.h at every
// change, a file's numbers kept beside the cells that print them, a large table fitted off the
// window's thread once the typing pauses, the fit's report and picture shown and saved.
#include "ui/dishfitwindow.h"

#include "calc/textfile.h"
#include "render/dishfitdrawing.h"
#include "render/picturefile.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"
#include "runtime/formatting.h"
#include "runtime/retiredthreads.h"
#include "ui/dialogs.h"
#include "ui/reportbox.h"
#include "ui/drawingfiledialog.h"
#include "ui/pictureview.h"
#include "ui/formlayout.h"
#include "ui/toolwindowframe.h"
#include "ui/windowchannel.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <thread>

// A points file as the table takes it: its rows, or why it gives none.
struct OpenedTable
{
    // When this is set, the kind and rows are only their defaults and are not to be put in the
    // table.
    std::optional<QString> message;
    PointKind kind = PointKind::Profile;
    std::vector<PointRow> rows;
};

// The fit of the table as it stood: what the window shows of it.
struct FitAnswer
{
    // Filled once the rows are read, even if the diameter or the fit is then refused.
    std::vector<MeasuredPoint> points;
    // Empty after a refusal at any step; text then holds the reason instead of the report.
    std::optional<DishFit> fit;
    QString text;
};

namespace {

// A table this long is fitted at once; a longer one off the window's thread, this long after
// the last change, the last result shown meanwhile.
constexpr std::size_t kFitAtOnce = 5000;
constexpr int kPauseBeforeFitMs = 300;
// A file this large is read at once; a larger one (a scan's points) off the window's thread.
constexpr qint64 kReadAtOnceBytes = 256 * 1024;

// Each point's cells: the file's numbers beside the texts that print them.
std::vector<PointRow> rowsOf(PointKind kind, const std::vector<MeasuredPoint> &points)
{
    const bool surface = kind == PointKind::Surface;
    std::vector<PointRow> rows;
    rows.reserve(points.size());
    for (const MeasuredPoint &point : points) {
        PointRow row;
        // A profile prints two cells and a surface three. A profile point with x 100 and value 5
        // gives 100, 5, 5 here and the last is skipped; a surface point gives x, y and value.
        const double cells[3] = {point.x, surface ? point.y : point.value, point.value};
        for (int column = 0; column < (surface ? 3 : 2); ++column) {
            char number[32];
            // Fifteen significant digits print 0.1 as "0.1" without binary noise. What the text
            // rounds off is not lost, because the double is stored beside it.
            std::snprintf(number, sizeof number, "%.15g", cells[column]);
            row[std::size_t(column)] = {number, cells[column]};
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Touches no widget, so openCsv() can call it directly or on another thread. An unreadable file,
// or one that does not parse, comes back as a message.
OpenedTable openTable(const std::string &path, const std::string &fileName)
{
    OpenedTable opened;
    const FileText file = readTextFile(path, kMaxPointsFileSize);
    if (file.failure) {
        opened.message = QString::fromStdString(*file.failure);
        return opened;
    }
    const Outcome<PointTable> read = readPointsCsv(file.text, fileName);
    if (const auto *message = std::get_if<CheckMessage>(&read)) {
        opened.message = QString::fromStdString(message->text);
        return opened;
    }
    opened.kind = std::get<PointTable>(read).kind;
    opened.rows = rowsOf(opened.kind, std::get<PointTable>(read).points);
    return opened;
}

// Works only on its arguments, which lets it run on either thread. The rows, the diameter and the
// fit are checked in that order, and the first refusal ends the work with its message as the text.
FitAnswer fitOf(PointKind kind, const std::vector<PointRow> &table, const std::string &diameterText)
{
    FitAnswer answer;
    std::vector<std::vector<PointCell>> rows;
    rows.reserve(table.size());
    // The table's rows have a fixed number of cells, while the reader takes vectors, so each row
    // is copied over whole.
    for (const PointRow &row : table)
        rows.emplace_back(row.begin(), row.end());
    const Outcome<std::vector<MeasuredPoint>> read = readPointRows(kind, rows);
    if (const auto *message = std::get_if<CheckMessage>(&read)) {
        answer.text = QString::fromStdString(message->text);
        return answer;
    }
    // Stored before the diameter is checked, so a bad diameter still leaves the points available
    // through points().
    answer.points = std::get<std::vector<MeasuredPoint>>(read);
    double entered = 0;
    if (const std::optional<CheckMessage> wrong = readFitDiameter(diameterText, entered)) {
        answer.text = QString::fromStdString(wrong->text);
        return answer;
    }
    const Outcome<DishFit> outcome = fitDish(kind, answer.points, entered);
    if (const auto *message = std::get_if<CheckMessage>(&outcome)) {
        answer.text = QString::fromStdString(message->text);
        return answer;
    }
    answer.fit = std::get<DishFit>(outcome);
    answer.text = reportText(dishFitLines(*answer.fit, answer.points));
    return answer;
}

} // namespace

DishFitWindow::DishFitWindow(Dialogs &dialogs, Use use, Kept &kept, QWidget *parent)
    : QDialog(parent),
      kind(new QComboBox(this)),
      table(new QTableView(this)),
      model(new PointTableModel(this)),
      diameter(new QLineEdit(this)),
      openButton(new QPushButton(QStringLiteral("&Открыть CSV…"), this)),
      addRowButton(new QPushButton(QStringLiteral("&Добавить точку"), this)),
      pictureButton(new QPushButton(QStringLiteral("&Сохранить рисунок…"), this)),
      useButton(new QPushButton(QStringLiteral("В &расчёт"), this)),
      result(new QPlainTextEdit(this)),
      fitting(new QLabel(this)),
      picture(new PictureView(
          this,
          [this](QPainter &painter, const QRectF &target) {
              if (fit_)
                  drawDishFit(painter, *fit_, target);
              else
                  painter.fillRect(target, Qt::white);
          },
          QSize(320, 220))),
      dialogs_(dialogs),
      use_(std::move(use)),
      kept_(kept),
      pause_(new QTimer(this)),
      channel_(std::make_shared<WindowChannel>(this))
{
    frameToolWindow(this, QStringLiteral("Точки профиля"), QSize(820, 680));
    kind->addItems({QStringLiteral("Профиль: x, глубина под линейкой"), QStringLiteral("Поверхность: x, y, z")});
    table->setModel(model);
    table->horizontalHeader()->setStretchLastSection(true);
    result->setReadOnly(true);
    makeReportBox(result);
    result->setLineWrapMode(QPlainTextEdit::NoWrap);
    diameter->setPlaceholderText(QStringLiteral("по точкам"));
    // The kept state goes into the widgets before the signals are connected. Otherwise setting the
    // kind would run recompute(), whose keep() would overwrite the kept rows with the still empty
    // model.
    const Kept &before = kept;
    kind->setCurrentIndex(before.kind);
    diameter->setText(before.diameter);
    model->setRows(before.rows);
    // Each start() of a running timer begins the wait again, so a burst of edits leads to one
    // background fit after the last of them.
    pause_->setSingleShot(true);
    pause_->setInterval(kPauseBeforeFitMs);

    auto *top = new QHBoxLayout;
    top->addWidget(kind, 1);
    top->addWidget(openButton);
    top->addWidget(addRowButton);
    auto *middle = new QHBoxLayout;
    middle->addWidget(table, 1);
    middle->addWidget(result, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Диаметр, mm"), this));
    bottom->addWidget(diameter);
    bottom->addStretch(1);
    bottom->addWidget(pictureButton);
    bottom->addWidget(useButton);
    auto *layout = new QVBoxLayout(scrolledContent(this));
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(picture, 1);
    layout->addWidget(fitting);
    layout->addLayout(bottom);

    connect(kind, &QComboBox::currentIndexChanged, this, [this] { recompute(); });
    connect(model, &QAbstractItemModel::dataChanged, this, [this] { recompute(); });
    connect(pause_, &QTimer::timeout, this, [this] { fitInTheBackground(); });
    fitFieldToText(diameter, QStringLiteral("100000.0"));
    connect(diameter, &QLineEdit::textChanged, this, [this] { recompute(); });
    // keep() stores the new row for the session at once, without asking for a fit here.
    connect(addRowButton, &QPushButton::clicked, this, [this] {
        model->addRow();
        keep();
    });
    connect(openButton, &QPushButton::clicked, this, [this] { openCsv(); });
    connect(pictureButton, &QPushButton::clicked, this, [this] { savePicture(); });
    connect(useButton, &QPushButton::clicked, this, [this] {
        // Without a fit the report holds the reason, and that is what the user is shown; the
        // window stays open.
        if (!fit_) {
            dialogs_.showMessage(result->toPlainText());
            return;
        }
        use_(fit_->diameter, fit_->rimDepth);
        close();
    });
    noDefaultButton(this);
    // Fits the rows restored from the session and sets the buttons to match the outcome.
    recompute();
}

// A failed opening leaves the current table and fit untouched. Otherwise the new table is fitted
// once, whether or not the kind changes.
void DishFitWindow::showTable(OpenedTable opened)
{
    if (opened.message) {
        dialogs_.showMessage(*opened.message);
        return;
    }
    const bool surface = opened.kind == PointKind::Surface;
    // The rows go in first because changing the kind runs recompute() before setCurrentIndex()
    // returns; the other order would fit the old rows as the new kind. Setting the same index
    // emits no signal, hence the direct call in the other branch.
    model->setRows(std::move(opened.rows));
    // The kind's change recomputes, on the new rows.
    if (kind->currentIndex() != (surface ? 1 : 0))
        kind->setCurrentIndex(surface ? 1 : 0);
    else
        recompute();
}

QStringList DishFitWindow::resultLines() const
{
    return result->toPlainText().split('\n');
}

// Closes the channel that background threads post through, since their callbacks hold a plain
// pointer to this window. The threads share ownership of the channel, so it outlives the window
// while they finish.
DishFitWindow::~DishFitWindow()
{
    channel_->close();
}

void DishFitWindow::keep()
{
    kept_ = Kept{kind->currentIndex(), model->rows(), diameter->text()};
}

// Stores the input first, so it is kept even when it cannot be fitted. A table of 5000 rows is
// fitted before this returns; one of 5001 only restarts the pause.
void DishFitWindow::recompute()
{
    keep();
    if (model->rows().size() > kFitAtOnce) {
        fitting->setText(
            QStringLiteral("Пересчёт %1…")
                .arg(QString::fromStdString(russianCount((long long)model->rows().size(), "точки", "точек", "точек"))));
        pause_->start();
        return;
    }
    // Makes any background fit still running outdated, so its late answer cannot replace this one.
    ++generation_;
    showFit(fitOf(kind->currentIndex() == 1 ? PointKind::Surface : PointKind::Profile, model->rows(),
                  diameter->text().trimmed().toStdString()));
}

// The kind, rows and diameter are copied into the thread's closure here, on the window's thread,
// because widgets must not be read from another one. After that the thread shares no table data
// with the window.
void DishFitWindow::fitInTheBackground()
{
    const long long generation = ++generation_;
    // The table as it stands, fitted on a thread of its own; a later change makes it outdated.
    retireThread(std::thread([channel = channel_, generation,
                              kind = kind->currentIndex() == 1 ? PointKind::Surface : PointKind::Profile,
                              rows = model->rows(), entered = diameter->text().trimmed().toStdString(), this] {
        // Held by a shared pointer so that the callback can be copied without copying the points.
        auto answer = std::make_shared<FitAnswer>(fitOf(kind, rows, entered));
        // The check runs on the window's thread, where generation_ is also changed, so it needs no
        // lock. If fit 7 is still running when fit 8 starts, the answer to 7 is dropped.
        channel->post([this, generation, answer] {
            if (generation == generation_)
                showFit(std::move(*answer));
        });
    }));
}

// Both paths, immediate and background, end here, so the points, the fit, the report, the buttons
// and the picture change together. A refused fit disables saving and use and turns the picture
// white.
void DishFitWindow::showFit(FitAnswer answer)
{
    points_ = std::move(answer.points);
    fit_ = std::move(answer.fit);
    showReport(result, answer.text, !fit_);
    fitting->clear();
    useButton->setEnabled(fit_.has_value());
    pictureButton->setEnabled(fit_.has_value());
    picture->update();
}

void DishFitWindow::openCsv()
{
    const QString path = dialogs_.askOpenFileName(QStringLiteral("Точки профиля"),
                                                  {QStringLiteral("CSV (*.csv)"), QStringLiteral("Все (*)")});
    if (path.isEmpty())
        return;
    const QFileInfo file(path);
    // Counted before the size is looked at, so a small file read at once also outdates a large one
    // still being read.
    const long long opening = ++opening_;
    endReadingNote();
    // The limit is 262144 bytes, inclusive. A path that does not exist has size 0 and goes this
    // way too, and openTable() then reports the failure.
    if (file.size() <= kReadAtOnceBytes) {
        showTable(openTable(path.toStdString(), file.fileName().toStdString()));
        return;
    }
    readingNote_ = QStringLiteral("Чтение «%1»…").arg(file.fileName());
    fitting->setText(readingNote_);
    // A second file opened meanwhile, or the window closed, leaves this one unshown.
    retireThread(std::thread(
        [channel = channel_, opening, path = path.toStdString(), name = file.fileName().toStdString(), this] {
            auto opened = std::make_shared<OpenedTable>(openTable(path, name));
            // Only the latest opening may take down the note or fill the table; an older one
            // returns before touching either, as the note may by now name another file.
            channel->post([this, opening, opened] {
                if (opening != opening_)
                    return;
                endReadingNote();
                showTable(std::move(*opened));
            });
        }));
}

// Clears the label only if it still shows the reading note, and forgets the note in any case. With
// no file being read it changes nothing.
void DishFitWindow::endReadingNote()
{
    // A refit said since stays said.
    if (!readingNote_.isEmpty() && fitting->text() == readingNote_)
        fitting->clear();
    readingNote_.clear();
}

void DishFitWindow::savePicture()
{
    if (!fit_)
        return;
    const std::optional<DrawingFile> file
        = askDrawingFile(dialogs_, QStringLiteral("Сохранить рисунок"), QStringLiteral("dish-fit.png"));
    if (!file)
        return;
    // The :: picks the free function over this method of the same name. It draws with the same
    // drawDishFit() as the window, at 960 by 560, and an Exception raised on the way becomes an
    // error box.
    try {
        ::savePicture(file->path, file->format, QSize(960, 560), QStringLiteral("Параболоид по точкам"),
                      [this](QPainter &painter, const QRectF &target) { drawDishFit(painter, *fit_, target); });
    } catch (const Exception &error) {
        dialogs_.showError(QString::fromStdString(defaultErrorText(error)));
    }
}
