// The tool windows themselves, as the module serves them to the form.
#include "ui/toolwindows.h"

#include "fetch/webaddress.h"
#include "station/hamlibrotator.h"
#include "ui/ribfiles.h"

#include <QLineEdit>

namespace {

// Implements the interfaces through which the form opens tool windows, saves or shows rib files
// and checks web addresses. Each opening method builds a new window with the form as its parent,
// so Qt destroys it with the form, and shows it without waiting for it to close. State passed as a
// Kept reference belongs to the caller and has to outlive the window. builtInToolWindows() joins
// one object of each class into the set that callers use.
class BuiltInWindows final : public WindowOpening
{
public:
    void showFlux(Dialogs &dialogs, FluxWindow::Sources sources, double mhz, FluxWindow::Insert insert,
                  FluxWindow::Kept &kept, QWidget *form) const override
    {
        auto *window = new FluxWindow(dialogs, std::move(sources), mhz, std::move(insert), kept, form);
        // Set before show(), since Qt does not apply a modality change to a window already
        // visible. It blocks the form while the flux window is open.
        window->setWindowModality(Qt::WindowModal);
        window->show();
    }

    void showDishFit(Dialogs &dialogs, DishFitWindow::Use use, DishFitWindow::Kept &kept, QWidget *form) const override
    {
        (new DishFitWindow(dialogs, std::move(use), kept, form))->show();
    }

    void showFeed(Dialogs &dialogs, FeedWindow::Page page, FeedWindow::Kept &kept,
                  const std::vector<QLineEdit *> &followed, QWidget *form) const override
    {
        auto *window = new FeedWindow(dialogs, std::move(page), kept, form);
        // The window is the receiver, so Qt drops these connections when it is destroyed and later
        // typing in the form reaches nothing dead.
        for (QLineEdit *field : followed)
            QObject::connect(field, &QLineEdit::textChanged, window, &FeedWindow::pageChanged);
        window->show();
    }

    void showOffset(Dialogs &dialogs, OffsetWindow::Page page, OffsetWindow::Kept &kept, QWidget *form) const override
    {
        (new OffsetWindow(dialogs, std::move(page), kept, form))->show();
    }

    void showSeries(Dialogs &dialogs, const MathLibrary &math, SeriesWindow::Opening opening,
                    QWidget *form) const override
    {
        auto *window = new SeriesWindow(dialogs, math, std::move(opening.page), opening.kept, form);
        // Readings or a note alone is enough to fill the window; with neither, it opens with what
        // its constructor gave it.
        if (!opening.readings.empty() || !opening.note.empty())
            window->setReadings(opening.readings, opening.note, opening.which, opening.loggedId);
        window->show();
    }

    void showLog(Dialogs &dialogs, LogWindow::Open open, QWidget *form) const override
    {
        (new LogWindow(dialogs, std::move(open), form))->show();
    }

    void showBudget(BudgetWindow::Start start, QWidget *form) const override
    {
        (new BudgetWindow(std::move(start), form))->show();
    }

    void showNoise(Dialogs &dialogs, NoiseWindow::Page page, QWidget *form) const override
    {
        (new NoiseWindow(dialogs, std::move(page), form))->show();
    }

    void showRotator(Dialogs &dialogs, RotatorWindow::Page page, QWidget *form) const override
    {
        // An opener supplied by the caller wins; only an empty one is replaced by the Hamlib
        // rotator.
        if (!page.open)
            page.open = openHamlibRotator;
        (new RotatorWindow(dialogs, std::move(page), form))->show();
    }

    void showMeasure(Dialogs &dialogs, const MathLibrary &math, MeasureWindow::Page page, QWidget *form) const override
    {
        if (!page.open)
            page.open = openHamlibRotator;
        (new MeasureWindow(dialogs, math, std::move(page), form))->show();
    }

    // Asks the series windows under the form, nested ones included, and stops at the first
    // refusal, so later ones are not asked. With no such window the answer is true.
    bool mayClose(QWidget *form) const override
    {
        for (SeriesWindow *window : form->findChildren<SeriesWindow *>()) {
            if (!window->mayClose())
                return false;
        }
        return true;
    }
};

class BuiltInFiles final : public BuilderFiles
{
public:
    // The leading :: is required: inside the class the plain name finds this member, which would
    // call itself without end. The template and address methods need it for the same reason.
    void saveRibCsv(Dialogs &dialogs, const RibDesign &design) const override { ::saveRibCsv(dialogs, design); }

    void saveRibTemplate(Dialogs &dialogs, const RibDesign &design, QWidget *form) const override
    {
        ::saveRibTemplate(dialogs, design, form);
    }

    void showProfile(Dialogs &dialogs, const MathLibrary &math, const RibDesign &design, QWidget *form) const override
    {
        showRibProfile(dialogs, math, design, form);
    }
};

class BuiltInAddresses final : public WebAddresses
{
public:
    std::optional<std::string> webAddress(const std::string &text) const override { return ::webAddress(text); }
};

} // namespace

// The statics are built on the first call and last until the program ends, so the returned
// reference can be held. The three parts come before the set that refers to them, and are
// therefore destroyed after it.
const ToolWindows &builtInToolWindows()
{
    static const BuiltInWindows windows;
    static const BuiltInFiles files;
    static const BuiltInAddresses links;
    static const ToolWindows tools{windows, files, links};
    return tools;
}
