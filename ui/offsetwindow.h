// The window "Офсет": an offset dish from its rim's width, height and depth, with the drawing
// of its plane of symmetry, the feed's tapes and aim, the gain at the design page's frequency,
// the depth along the long axis, and the aim at a geostationary satellite from the station.
#pragma once

#include "calc/offset.h"

#include <QDialog>

#include <functional>
#include <optional>

class Dialogs;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class OffsetWindow : public QDialog
{
    Q_OBJECT

public:
    struct Page
    {
        std::function<std::string()> mhz;        // the design page's frequency
        std::function<std::string()> efficiency; // and its efficiency, where the window has none of its own
        std::string locator;                     // the station's, empty when none
        // The equivalent centred dish's f/D and the aperture, for the feed window, whose
        // efficiency comes back to this window's own field.
        std::function<void(const std::string &fd, const std::string &apertureMm,
                           std::function<void(const std::string &efficiency)> use)>
            toFeed;
    };
    // The fields last typed, kept by the main window for the session.
    struct Kept
    {
        QString width, height, depth, step = QStringLiteral("50"), satelliteLongitude, efficiency;
    };
    OffsetWindow(Dialogs &dialogs, Page page, Kept &kept, QWidget *parent);

    const std::optional<OffsetResult> &result() const { return result_; }
    QStringList reportLines() const;

    QLineEdit *width;
    QLineEdit *height;
    QLineEdit *depth;
    QLineEdit *step;
    QLineEdit *satelliteLongitude;
    QLineEdit *efficiency; // this dish's, which the feed window gives back
    QPlainTextEdit *report;
    QWidget *drawing;
    QPushButton *feedButton;
    QPushButton *csvButton;

private:
    void recompute();
    void saveCsv();

    Dialogs &dialogs_;
    Page page_;
    Kept &kept_;
    std::optional<OffsetResult> result_;
};
