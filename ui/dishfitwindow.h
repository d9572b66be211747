// The window "Точки профиля": measured points of a dish, typed in or read from CSV, the true
// paraboloid fitted to them, its surface error and the cost at each band, and the picture.
#pragma once

#include "calc/dishfit.h"
#include "ui/pointtablemodel.h"

#include <QDialog>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Dialogs;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QLabel;
class QTableView;
class QTimer;
class WindowChannel;
struct FitAnswer;
struct OpenedTable;

class DishFitWindow : public QDialog
{
    Q_OBJECT

public:
    // `use` receives the fitted diameter and the fitted paraboloid's depth at the rim.
    using Use = std::function<void(double diameter, double depth)>;
    // The points and the diameter as typed, kept by the main window for the session.
    struct Kept
    {
        int kind = 0; // the profile, or the surface
        std::vector<PointRow> rows;
        QString diameter;
    };
    DishFitWindow(Dialogs &dialogs, Use use, Kept &kept, QWidget *parent);
    ~DishFitWindow() override;

    const std::optional<DishFit> &fit() const { return fit_; }
    const std::vector<MeasuredPoint> &points() const { return points_; }
    QStringList resultLines() const;

    QComboBox *kind;
    QTableView *table;
    PointTableModel *model;
    QLineEdit *diameter;
    QPushButton *openButton;
    QPushButton *addRowButton;
    QPushButton *pictureButton;
    QPushButton *useButton;
    QPlainTextEdit *result;
    QLabel *fitting; // "Пересчёт 190000 точек…" while a large table is fitted, "Чтение «…»…" while read
    QWidget *picture;

private:
    // The table and the diameter into the session's keeping.
    void keep();
    void recompute();
    void fitInTheBackground();
    void showFit(FitAnswer answer);
    void openCsv();
    // An opened file's rows into the table, or its message.
    void showTable(OpenedTable opened);
    // The note of a file being read taken down, where nothing has been said over it.
    void endReadingNote();
    void savePicture();

    Dialogs &dialogs_;
    Use use_;
    Kept &kept_;
    std::vector<MeasuredPoint> points_;
    std::optional<DishFit> fit_;
    QTimer *pause_;
    long long generation_ = 0; // of the fit last asked for
    long long opening_ = 0;    // of the file last opened
    QString readingNote_;      // "Чтение «scan.csv»…" while a large file is read
    std::shared_ptr<WindowChannel> channel_;
};
