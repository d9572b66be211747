// The design report in the window against the calculation alone: the click until the report
// is shown, until the whole of it is in the box, and the longest the window left an event
// waiting meanwhile, for 1e3, 1e4 and 1e5 rows and the 15001 of a fine step. Prints each ratio.
//   bench_design [RUNS]
#include "longestwait.h"
#include "recordingdialogs.h"
#include "recordingsink.h"
#include "ui/Main.h"
#include "ui/memofill.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct Size
{
    const char *rows;
    const char *step;
};

struct Click
{
    double shown = 0;   // ms, the click until the box has painted the report's first lines
    double whole = 0;   // ms, the click until the whole report is in the box
    double waiting = 0; // ms, the longest an event waited meanwhile
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double calculation(const Size &size)
{
    RecordingSink sink;
    const MathLibrary math(sink);
    DesignCalculation design;
    DesignFields fields;
    fields.step = size.step;
    QElapsedTimer clock;
    clock.start();
    const Outcome<ReportLines> outcome = design.run(fields, math);
    const double ms = clock.nsecsElapsed() / 1e6;
    if (!std::holds_alternative<ReportLines>(outcome))
        std::exit(1);
    return ms;
}

// The click comes through the event loop, as a user's does; a 1 ms timer ticks throughout, and
// the longest gap between two ticks is how long an event would have waited.
Click click(TForm1 &form)
{
    Click result;
    QElapsedTimer clock;
    LongestWait waits;
    QEventLoop loop;
    const auto done = QObject::connect(form.Memo1Fill, &MemoFill::filled, &loop, [&] {
        result.whole = clock.nsecsElapsed() / 1e6;
        waits.count();
        loop.quit();
    });
    QTimer::singleShot(0, &form, [&] {
        clock.start();
        form.bCalc1->click();
        form.Memo1->repaint();
        result.shown = clock.nsecsElapsed() / 1e6;
        if (!form.Memo1Fill->filling()) {
            result.whole = result.shown;
            waits.count();
            loop.quit();
        }
    });
    loop.exec();
    result.waiting = waits.longestMs();
    QObject::disconnect(done);
    return result;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const int runs = argc > 1 ? std::atoi(argv[1]) : 9;
    RecordingDialogs dialogs;
    TForm1 form(dialogs, builtInToolWindows);
    form.show();
    std::printf("%-12s %12s %10s %6s %10s %14s\n", "rows", "calculation", "shown", "ratio", "whole", "longest wait");
    for (const Size &size :
         {Size{"1001", "1.5"}, Size{"10001", "0.15"}, Size{"15001", "0.1"}, Size{"100001", "0.0150001"}}) {
        form.eStep->setText(size.step);
        std::vector<double> calculations;
        std::vector<double> shown;
        std::vector<double> whole;
        std::vector<double> waiting;
        for (int i = 0; i < runs; ++i) {
            calculations.push_back(calculation(size));
            const Click measured = click(form);
            shown.push_back(measured.shown);
            whole.push_back(measured.whole);
            waiting.push_back(measured.waiting);
        }
        const double alone = median(calculations);
        std::printf("%-12s %9.1f ms %7.1f ms %6.2f %7.1f ms %11.1f ms\n", size.rows, alone, median(shown),
                    median(shown) / alone, median(whole), *std::max_element(waiting.begin(), waiting.end()));
    }
    if (!dialogs.shown.isEmpty())
        return 1;
    return 0;
}
