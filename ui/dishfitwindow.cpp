// The dish-fit window: its table read through calc/dishfit.h at every change, a file's numbers
// kept beside the cells that print them, the fit's report and picture shown and saved.
#include "ui/dishfitwindow.h"

#include "calc/textfile.h"
#include "render/dishfitdrawing.h"
#include "render/picturefile.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"
#include "ui/dialogs.h"
#include "ui/reportbox.h"
#include "ui/drawingfiledialog.h"
#include "ui/pictureview.h"
#include "ui/formlayout.h"
#include "ui/toolwindowframe.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Where a cell keeps the number a file gave it, beside the text it shows.
constexpr int kFileNumber = Qt::UserRole;

} // namespace

DishFitWindow::DishFitWindow(Dialogs &dialogs, Use use, Kept &kept, QWidget *parent)
    : QDialog(parent),
      kind(new QComboBox(this)),
      table(new QTableWidget(0, 3, this)),
      diameter(new QLineEdit(this)),
      openButton(new QPushButton(QStringLiteral("&Открыть CSV…"), this)),
      addRowButton(new QPushButton(QStringLiteral("&Добавить точку"), this)),
      pictureButton(new QPushButton(QStringLiteral("&Сохранить рисунок…"), this)),
      useButton(new QPushButton(QStringLiteral("В &расчёт"), this)),
      result(new QPlainTextEdit(this)),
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
      kept_(kept)
{
    frameToolWindow(this, QStringLiteral("Точки профиля"), QSize(820, 680));
    kind->addItems({QStringLiteral("Профиль: x, глубина под линейкой"), QStringLiteral("Поверхность: x, y, z")});
    table->setHorizontalHeaderLabels(
        {QStringLiteral("x, mm"), QStringLiteral("глуб. / y, mm"), QStringLiteral("z, mm")});
    table->horizontalHeader()->setStretchLastSection(true);
    result->setReadOnly(true);
    makeReportBox(result);
    result->setLineWrapMode(QPlainTextEdit::NoWrap);
    diameter->setPlaceholderText(QStringLiteral("по точкам"));
    const Kept &before = kept;
    kind->setCurrentIndex(before.kind);
    diameter->setText(before.diameter);
    table->setRowCount(int(before.rows.size()));
    for (int row = 0; row < table->rowCount(); ++row) {
        const QStringList &cells = before.rows[std::size_t(row)];
        for (int column = 0; column < cells.size() && column < table->columnCount(); ++column)
            table->setItem(row, column, new QTableWidgetItem(cells[column]));
    }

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
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(middle, 1);
    layout->addWidget(picture, 1);
    layout->addLayout(bottom);

    connect(kind, &QComboBox::currentIndexChanged, this, [this] { recompute(); });
    connect(table, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (filling_)
            return;
        // A cell typed over is read as typed.
        filling_ = true;
        item->setData(kFileNumber, QVariant());
        filling_ = false;
        recompute();
    });
    fitFieldToText(diameter, QStringLiteral("100000.0"));
    connect(diameter, &QLineEdit::textChanged, this, [this] { recompute(); });
    connect(addRowButton, &QPushButton::clicked, this, [this] {
        table->insertRow(table->rowCount());
        keep();
    });
    connect(openButton, &QPushButton::clicked, this, [this] { openCsv(); });
    connect(pictureButton, &QPushButton::clicked, this, [this] { savePicture(); });
    connect(useButton, &QPushButton::clicked, this, [this] {
        if (!fit_) {
            dialogs_.showMessage(result->toPlainText());
            return;
        }
        use_(fit_->diameter, fit_->rimDepth);
        close();
    });
    noDefaultButton(this);
    recompute();
}

void DishFitWindow::setPoints(PointKind pointKind, const std::vector<MeasuredPoint> &points)
{
    filling_ = true;
    kind->setCurrentIndex(pointKind == PointKind::Surface ? 1 : 0);
    table->setRowCount(0);
    for (const MeasuredPoint &point : points) {
        const int row = table->rowCount();
        table->insertRow(row);
        const bool surface = pointKind == PointKind::Surface;
        const double cells[3] = {point.x, surface ? point.y : point.value, point.value};
        for (int column = 0; column < (surface ? 3 : 2); ++column) {
            char number[32];
            std::snprintf(number, sizeof number, "%.15g", cells[column]);
            auto *item = new QTableWidgetItem(QString::fromLatin1(number));
            item->setData(kFileNumber, cells[column]);
            table->setItem(row, column, item);
        }
    }
    filling_ = false;
    recompute();
}

QStringList DishFitWindow::resultLines() const
{
    return result->toPlainText().split('\n');
}

void DishFitWindow::keep()
{
    Kept now{kind->currentIndex(), {}, diameter->text()};
    now.rows.reserve(std::size_t(table->rowCount()));
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem *item = table->item(row, column);
            cells << (item ? item->text() : QString());
        }
        now.rows.push_back(std::move(cells));
    }
    kept_ = std::move(now);
}

void DishFitWindow::recompute()
{
    keep();
    fit_.reset();
    points_.clear();
    const bool surface = kind->currentIndex() == 1;
    std::vector<std::vector<PointCell>> rows(std::size_t(table->rowCount()));
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem *item = table->item(row, column);
            const QVariant number = item ? item->data(kFileNumber) : QVariant();
            rows[std::size_t(row)].push_back(
                {item ? item->text().toStdString() : std::string(),
                 number.isValid() ? std::optional<double>(number.toDouble()) : std::nullopt});
        }
    }
    std::optional<std::string> problem;
    const PointKind pointKind = surface ? PointKind::Surface : PointKind::Profile;
    const Outcome<std::vector<MeasuredPoint>> read = readPointRows(pointKind, rows);
    if (const auto *message = std::get_if<CheckMessage>(&read))
        problem = message->text;
    else
        points_ = std::get<std::vector<MeasuredPoint>>(read);
    double entered = 0;
    if (!problem) {
        if (const std::optional<CheckMessage> wrong
            = readFitDiameter(diameter->text().trimmed().toStdString(), entered))
            problem = wrong->text;
    }
    if (!problem) {
        const Outcome<DishFit> outcome = fitDish(pointKind, points_, entered);
        if (const auto *message = std::get_if<CheckMessage>(&outcome))
            problem = message->text;
        else
            fit_ = std::get<DishFit>(outcome);
    }
    result->setPlainText(problem ? QString::fromStdString(*problem) : reportText(dishFitLines(*fit_, points_)));
    useButton->setEnabled(fit_.has_value());
    pictureButton->setEnabled(fit_.has_value());
    picture->update();
}

void DishFitWindow::openCsv()
{
    const QString path = dialogs_.askOpenFileName(QStringLiteral("Точки профиля"),
                                                  {QStringLiteral("CSV (*.csv)"), QStringLiteral("* (*)")});
    if (path.isEmpty())
        return;
    const FileText file = readTextFile(path.toStdString(), kMaxPointsFileSize);
    if (file.failure) {
        dialogs_.showMessage(QString::fromStdString(*file.failure));
        return;
    }
    const Outcome<PointTable> read = readPointsCsv(file.text, QFileInfo(path).fileName().toStdString());
    if (const auto *message = std::get_if<CheckMessage>(&read)) {
        dialogs_.showMessage(QString::fromStdString(message->text));
        return;
    }
    setPoints(std::get<PointTable>(read).kind, std::get<PointTable>(read).points);
}

void DishFitWindow::savePicture()
{
    if (!fit_)
        return;
    const std::optional<DrawingFile> file
        = askDrawingFile(dialogs_, QStringLiteral("Сохранить рисунок"), QStringLiteral("dish-fit.png"));
    if (!file)
        return;
    try {
        ::savePicture(file->path, file->format, QSize(960, 560), QStringLiteral("Параболоид по точкам"),
                      [this](QPainter &painter, const QRectF &target) { drawDishFit(painter, *fit_, target); });
    } catch (const Exception &error) {
        dialogs_.showError(QString::fromStdString(defaultErrorText(error)));
    }
}
