// The fit window with a scan's worth of points: "Открыть CSV…" until the file is in the table,
// until its fit is shown, and a cell typed over until the refit is shown; for each the longest
// any event waited meanwhile, against the longest it waits with the window idle as long.
//   bench_fitwindow [POINTS [RUNS]]    by default 190000 points, 3 runs
#include "longestwait.h"
#include "recordingdialogs.h"
#include "ui/Main.h"
#include "ui/dishfitwindow.h"
#include "ui/pointtablemodel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

struct Step
{
    double done = 0;    // ms, from the action until its result is shown
    double waiting = 0; // ms, the longest an event waited meanwhile
};

// The action comes through the event loop, as a user's does; a 1 ms timer ticks throughout, and
// the longest gap between two ticks is how long an event would have waited.
Step measure(const std::function<void()> &action, const std::function<bool()> &shown)
{
    Step step;
    QElapsedTimer clock;
    QEventLoop loop;
    LongestWait waits([&] {
        if (action == nullptr || shown()) {
            step.done = clock.nsecsElapsed() / 1e6;
            loop.quit();
        }
    });
    QTimer::singleShot(0, [&] {
        clock.start();
        if (action)
            action();
    });
    loop.exec();
    step.waiting = waits.longestMs();
    return step;
}

// The event loop idle for as long: what a tick's gap is with nothing to do.
double idleWaiting(double ms)
{
    QElapsedTimer clock;
    clock.start();
    return measure(nullptr, [&] { return clock.nsecsElapsed() / 1e6 >= ms; }).waiting;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int points = argc > 1 ? std::atoi(argv[1]) : 190000;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
    QByteArray csv = "x_mm,depth_mm\n";
    for (int i = 0; i < points; ++i) {
        const double x = -600 + 1200.0 * i / (points - 1);
        csv += QByteArray::number(x, 'f', 4) + ','
               + QByteArray::number(187.5 - x * x / 1920 + (i % 7 - 3) * 0.01, 'f', 4) + '\n';
    }
    QTemporaryDir dir;
    QFile file(dir.filePath("scan.csv"));
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size())
        return 1;
    file.close();

    RecordingDialogs dialogs;
    dialogs.openPath = file.fileName();
    TForm1 form(dialogs, builtInToolWindows);
    form.show();
    std::printf("%-24s %10s %14s %14s\n", "step", "done", "longest wait", "idle's");
    for (int run = 0; run < runs; ++run) {
        form.bFitPoints->click();
        DishFitWindow *window = form.findChildren<DishFitWindow *>().value(0);
        if (!window)
            return 1;
        const Step open = measure([window] { window->openButton->click(); },
                                  [window] { return window->fit().has_value() && window->fitting->text().isEmpty(); });
        const double focus = window->fit()->focus;
        // A cell typed over: the refit waits for the typing to stop, then runs off the window's thread.
        const Step edit
            = measure([window] { window->model->setText(0, 1, "187.6"); },
                      [window, focus] {
                          return window->fitting->text().isEmpty() && window->fit() && window->fit()->focus != focus;
                      });
        for (const auto &[what, step] : {std::pair{"open and fit", open}, std::pair{"a cell and its refit", edit}})
            std::printf("%-24s %7.1f ms %11.1f ms %11.1f ms\n", what, step.done, step.waiting, idleWaiting(step.done));
        window->close();
        QCoreApplication::processEvents();
    }
    // Only the file's choosing, a box each time: anything else said is a failure.
    for (const QString &box : dialogs.shown) {
        if (!box.startsWith(QStringLiteral("open: "))) {
            std::fprintf(stderr, "%s\n", qPrintable(box));
            return 1;
        }
    }
    return 0;
}
