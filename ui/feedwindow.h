// The window "Облучатель": the feed's pattern, its efficiencies at the page's f/D, the best
// f/D, the further factors, and the total that belongs in the design page's efficiency.
#pragma once

#include "calc/feedefficiency.h"

#include <QDialog>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class Dialogs;
class QComboBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QPushButton;

class FeedWindow : public QDialog
{
    Q_OBJECT

public:
    // The page's f/D, diameter and frequency texts as they stand, and where the total goes.
    struct Page
    {
        std::function<FeedFields()> fields; // fd, diameter and mhz filled
        std::function<void(const std::string &efficiency)> use;
        QString dish; // the window whose dish this is and to which "В расчёт" gives the figure
    };
    // The feed and factors last typed, kept by the main window for the session.
    struct Kept
    {
        int feedBy = 0; // q, or the beamwidth
        QString feedValue = QStringLiteral("4");
        QString blockage;
        QString rms;
    };
    FeedWindow(Dialogs &dialogs, Page page, Kept &kept, QWidget *parent);

    // The page's fields changed: the result, and what "В расчёт" transfers, follow them.
    void pageChanged() { recompute(); }
    const std::optional<FeedResult> &result() const { return result_; }
    QStringList resultLines() const;

    QComboBox *feedBy; // q, or the −10 dB beamwidth
    QLineEdit *feedValue;
    QLineEdit *blockage;
    QLineEdit *rms;
    QPlainTextEdit *report;
    QWidget *pattern;
    QWidget *curves;
    QLabel *dish; // "Для: Офсет"
    QPushButton *useButton;

private:
    void recompute();
    void draw(QPainter &painter, const QRectF &target, void (*picture)(QPainter &, double, double, const QRectF &));

    Dialogs &dialogs_;
    Page page_;
    Kept &kept_;
    std::optional<FeedResult> result_;
};
