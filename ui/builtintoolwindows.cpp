// The tool windows themselves, as the module serves them to the form.
#include "ui/toolwindows.h"

#include "fetch/webaddress.h"
#include "station/hamlibrotator.h"
#include "ui/ribfiles.h"

#include <QLineEdit>

namespace {

class BuiltInToolWindows final : public ToolWindows
{
public:
    void showFlux(Dialogs &dialogs, FluxWindow::Sources sources, double mhz, FluxWindow::Insert insert,
                  FluxWindow::Kept &kept, QWidget *form) const override
    {
        auto *window = new FluxWindow(dialogs, std::move(sources), mhz, std::move(insert), kept, form);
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
        for (QLineEdit *field : followed)
            QObject::connect(field, &QLineEdit::textChanged, window, &FeedWindow::pageChanged);
        window->show();
    }

    void showOffset(Dialogs &dialogs, OffsetWindow::Page page, QWidget *form) const override
    {
        (new OffsetWindow(dialogs, std::move(page), form))->show();
    }

    void showSeries(Dialogs &dialogs, const MathLibrary &math, SeriesWindow::Page page, SeriesWindow::Kept &kept,
                    const std::vector<SeriesReading> &readings, const std::string &note, SeriesWindow::Readings which,
                    QWidget *form) const override
    {
        auto *window = new SeriesWindow(dialogs, math, std::move(page), kept, form);
        if (!readings.empty() || !note.empty())
            window->setReadings(readings, note, which);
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
        if (!page.open)
            page.open = openHamlibRotator;
        (new RotatorWindow(dialogs, std::move(page), form))->show();
    }

    void saveRibCsv(Dialogs &dialogs, const RibDesign &design) const override { ::saveRibCsv(dialogs, design); }

    void saveRibTemplate(Dialogs &dialogs, const RibDesign &design, QWidget *form) const override
    {
        ::saveRibTemplate(dialogs, design, form);
    }

    void showProfile(Dialogs &dialogs, const MathLibrary &math, const RibDesign &design, QWidget *form) const override
    {
        showRibProfile(dialogs, math, design, form);
    }

    std::optional<std::string> webAddress(const std::string &text) const override { return ::webAddress(text); }

    bool mayClose(QWidget *form) const override
    {
        for (SeriesWindow *window : form->findChildren<SeriesWindow *>()) {
            if (!window->mayClose())
                return false;
        }
        return true;
    }
};

} // namespace

const ToolWindows &builtInToolWindows()
{
    static const BuiltInToolWindows windows;
    return windows;
}
