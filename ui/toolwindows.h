// The tool windows and what else the form takes from their module (zorvan-windows.so), which
// it loads when the first of them opens, so that the window starts without mapping the network,
// SQL, SVG, sound and rotator libraries the first page never uses.
#pragma once

#include "calc/ribprofile.h"
#include "ui/budgetwindow.h"
#include "ui/dishfitwindow.h"
#include "ui/feedwindow.h"
#include "ui/fluxwindow.h"
#include "ui/logwindow.h"
#include "ui/measurewindow.h"
#include "ui/noisewindow.h"
#include "ui/offsetwindow.h"
#include "ui/rotatorwindow.h"
#include "ui/serieswindow.h"
#include "ui/toolwindowssource.h"

#include <optional>
#include <string>
#include <vector>

class Dialogs;
class MathLibrary;
class QLineEdit;
class QWidget;

// The windows, each opened over the form and left to delete itself when closed.
class WindowOpening
{
public:
    virtual void showFlux(Dialogs &dialogs, FluxWindow::Sources sources, double mhz, FluxWindow::Insert insert,
                          FluxWindow::Kept &kept, QWidget *form) const = 0;
    virtual void showDishFit(Dialogs &dialogs, DishFitWindow::Use use, DishFitWindow::Kept &kept,
                             QWidget *form) const = 0;
    // The window follows the page while open: it recomputes when one of the fields changes.
    virtual void showFeed(Dialogs &dialogs, FeedWindow::Page page, FeedWindow::Kept &kept,
                          const std::vector<QLineEdit *> &followed, QWidget *form) const = 0;
    virtual void showOffset(Dialogs &dialogs, OffsetWindow::Page page, OffsetWindow::Kept &kept,
                            QWidget *form) const = 0;
    virtual void showSeries(Dialogs &dialogs, const MathLibrary &math, SeriesWindow::Opening opening,
                            QWidget *form) const = 0;
    virtual void showLog(Dialogs &dialogs, LogWindow::Open open, QWidget *form) const = 0;
    virtual void showBudget(BudgetWindow::Start start, QWidget *form) const = 0;
    virtual void showNoise(Dialogs &dialogs, NoiseWindow::Page page, QWidget *form) const = 0;
    // Through Hamlib, where the page gives no rotator of its own.
    virtual void showRotator(Dialogs &dialogs, RotatorWindow::Page page, QWidget *form) const = 0;
    // The measurement run through Hamlib, where the page gives no rotator of its own.
    virtual void showMeasure(Dialogs &dialogs, const MathLibrary &math, MeasureWindow::Page page,
                             QWidget *form) const = 0;
    // False when a series window over the form was not saved and its user chose to stay.
    virtual bool mayClose(QWidget *form) const = 0;

protected:
    ~WindowOpening() = default;
};

// The builder's outputs of a design: its rib table, its rib template, its profile.
class BuilderFiles
{
public:
    virtual void saveRibCsv(Dialogs &dialogs, const RibDesign &design) const = 0;
    virtual void saveRibTemplate(Dialogs &dialogs, const RibDesign &design, QWidget *form) const = 0;
    virtual void showProfile(Dialogs &dialogs, const MathLibrary &math, const RibDesign &design,
                             QWidget *form) const = 0;

protected:
    ~BuilderFiles() = default;
};

// A typed address as the downloads read it (libcurl's parser), for the browser.
class WebAddresses
{
public:
    virtual std::optional<std::string> webAddress(const std::string &text) const = 0;

protected:
    ~WebAddresses() = default;
};

// What the module serves, each capability behind its own interface.
struct ToolWindows
{
    const WindowOpening &windows;
    const BuilderFiles &files;
    const WebAddresses &links;
};
