// The core's answers to its tables of cases, printed the same way on every machine, so that
// a build for arm64 or armhf can be compared with x86's byte for byte. Plain C++: it runs
// under qemu-user with nothing but the C++ runtime.
#include "calc/design.h"
#include "calc/existingdish.h"
#include "calc/sunnoise.h"
#include "runtime/conversions.h"
#include "runtime/exceptions.h"

#include <bit>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

// Prints each math error the moment it is reported, so its line stands in the output where the
// calculation raised it, ahead of that case's result.
class PrintingSink : public MathErrorSink
{
public:
    void mathError(const MathError &error) override { std::printf("  math: %s\n", error.text().c_str()); }
};

// The heading is printed before run() is called, so that math errors raised during the run land
// under it. After them comes one kind of ending: a check message, the report lines or the text of
// a caught Exception.
void show(const std::string &what, const std::function<Outcome<ReportLines>()> &run)
{
    std::printf("%s\n", what.c_str());
    try {
        const Outcome<ReportLines> outcome = run();
        // get_if gives null when the outcome holds report lines. The return keeps a message from
        // reaching std::get below, which would throw on it.
        if (const auto *message = std::get_if<CheckMessage>(&outcome)) {
            std::printf("  message: %s\n", message->text.c_str());
            return;
        }
        for (const std::string &line : std::get<ReportLines>(outcome))
            std::printf("  %s\n", line.c_str());
    } catch (const Exception &error) {
        std::printf("  error: %s\n", defaultErrorText(error).c_str());
    }
}

} // namespace

int main()
{
    PrintingSink sink;
    const MathLibrary math(sink);

    // Conversions, bit for bit, and their faults.
    for (const char *text : {"0.30000000000000001665", "9007199254740993.00048828125", "1e400", "-1e309", "1e-0500",
                             "4.9406564584124654e-324", "1.7976931348623157e308", "1.797693134862316e308", "12.5e-1",
                             "0e5000", "1,5", " 12.5 ", "-.", "2147483647", "$FFFFFFFF", "-2147483648"}) {
        std::printf("StrToFloat \"%s\": ", text);
        try {
            // The 16 hex digits show a difference in the last bit that rounded decimals could
            // hide; 1.25, for example, prints as 3ff4000000000000. The cast makes the argument fit
            // %llx whichever type uint64_t is on the machine.
            std::printf("%016llx\n", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(StrToFloat(text))));
        } catch (const Exception &error) {
            std::printf("%s\n", defaultErrorText(error).c_str());
        }
        // A try of its own, so a text that fails as a float is still tried as an integer.
        std::printf("StrToInt \"%s\": ", text);
        try {
            std::printf("%d\n", StrToInt(text));
        } catch (const Exception &error) {
            std::printf("%s\n", defaultErrorText(error).c_str());
        }
    }

    // Design reports: the start values, the rows whose last digit ties, and the faults.
    const std::vector<DesignFields> designs{
        {},
        {"5760", "1200", "60", "0.4", "7"},
        {"1296", "3842.04", "55", "0.1", "50.0"},
        {"1296", "4524.3", "55", "0.11", "50.0"},
        {"1296", "3000", "55", "0.5", "0.1"},
        {"1296", "3000", "-55", "0.5", "50.0"},
        {"1e400", "3000", "55", "0.5", "50.0"},
        {"1296", "3000", "55", "0.5", "0.0149999"},
        {"1296", "3000", "55", "0.30000000000000001665", "50.0"},
    };
    for (const DesignFields &fields : designs) {
        show("design " + fields.freq + " " + fields.diameter + " " + fields.efficiency + " " + fields.fd + " "
                 + fields.step,
             [&] {
                 // A new object for each row, so nothing an earlier row left in it can alter this
                 // one.
                 DesignCalculation design;
                 return design.run(fields, math);
             });
    }

    // The first pair fixes the element type, two const char pointers, and the bare braces after it
    // take that type.
    for (const auto &dish : {std::pair{"3000", "468.75"}, {"1200", "225"}, {"1e200", "1e-200"}, {"0", "1"}}) {
        show(std::string("existing ") + dish.first + " " + dish.second, [&] {
            const Outcome<ExistingDishResult> outcome = calculateExistingDish({dish.first, dish.second}, math);
            // A lambda with no declared return type needs the same type from both returns, so the
            // message and the lines are each wrapped in Outcome<ReportLines>.
            if (const auto *message = std::get_if<CheckMessage>(&outcome))
                return Outcome<ReportLines>(*message);
            return Outcome<ReportLines>(existingDishLines(std::get<ExistingDishResult>(outcome)));
        });
    }

    // Empty braces leave the fields at their defaults. These headings are written by hand, unlike
    // the design ones, and don't follow a change of the values.
    show("gt volts", [&] { return measureGtFromVolts({}, math); });
    show("gt volts 0.9", [&] { return measureGtFromVolts({{"130", "1296"}, "0.9", "1.0"}, math); });
    show("gt decibels", [&] { return measureGtFromDecibels({{"100", "10368"}, "4.14"}, math); });
    show("gt decibels 1296", [&] { return measureGtFromDecibels({{"100", "1296"}, "4.14"}, math); });
    show("gt cold 0", [&] { return measureGtFromVolts({{"130", "1296"}, "1.61", "0"}, math); });
    // Faults are part of the expected output, so the exit code stays 0 after them; only the
    // printed text tells machines apart.
    return 0;
}
