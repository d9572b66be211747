// Every calculation on arbitrary field texts: exactly one of a message, a result or an
// exception of our family, in bounded time, with every number printed as the reports print.
#include "calc/design.h"
#include "calc/dishprofile.h"
#include "calc/existingdish.h"
#include "calc/ribcsv.h"
#include "calc/ribtemplate.h"
#include "calc/sunnoise.h"
#include "fuzzcheck.h"
#include "runtime/exceptions.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Keeps no count: it only checks that each reported error has a text.
class CountingSink : public MathErrorSink
{
public:
    void mathError(const MathError &error) override { FUZZ_CHECK(!error.text().empty()); }
};

// Numbers print as "%.2f" does or as "+INF", "-INF", "+NAN", "-NAN": never as the C library's
// own "inf" or "nan".
void checkLine(const std::string &line)
{
    // The search is case-sensitive, so "+INF" and "-NAN" pass while "inf" and "nan" fail.
    FUZZ_CHECK(line.find("inf") == std::string::npos);
    FUZZ_CHECK(line.find("nan") == std::string::npos);
}

// Each calculation gets its own call, so an exception in one does not keep the next from running.
// Only the Exception family is caught; anything else escapes and stops the fuzzer.
template <typename Run>
void oneOf(Run run)
{
    try {
        run();
    } catch (const Exception &error) {
        FUZZ_CHECK(!defaultErrorText(error).empty());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    // Up to five field texts, split at NUL bytes.
    std::vector<std::string> fields(1);
    for (std::size_t i = 0; i < size; ++i) {
        // The bytes "7", NUL, "5" give the fields "7", "5" and three empty ones. Once there are
        // five fields, further NUL bytes stay inside the last, so the calculations also meet texts
        // with a NUL in them.
        if (data[i] == 0 && fields.size() < 5)
            fields.emplace_back();
        else
            fields.back() += char(data[i]);
    }
    fields.resize(5);
    CountingSink sink;
    const MathLibrary math(sink);

    oneOf([&] {
        DesignCalculation design;
        const Outcome<ReportLines> outcome = design.run({fields[0], fields[1], fields[2], fields[3], fields[4]}, math);
        if (const auto *report = std::get_if<ReportLines>(&outcome)) {
            FUZZ_CHECK(report->size() >= 13);
            for (const std::string &line : *report)
                checkLine(line);
            // The design is read back only after a run that gave a report, so the table and the
            // drawing work on values that passed the checks.
            const RibDesign rib = design.ribDesign();
            for (const std::string &line : ribTableCsvLines(rib))
                checkLine(line);
            const Outcome<RibTemplate> drawing = ribTemplate(rib);
            if (const auto *sheet = std::get_if<RibTemplate>(&drawing)) {
                FUZZ_CHECK(!sheet->curve.empty());
                FUZZ_CHECK(!tilePages(*sheet, Paper::A4).tiles.empty());
            }
            // The result is dropped: this call only has to end, normally or with an exception of
            // the family.
            dishProfile(rib.diameter.value(), rib.fd.value(), math);
        } else {
            FUZZ_CHECK(!std::get<CheckMessage>(outcome).text.empty());
        }
    });
    oneOf([&] {
        const Outcome<ExistingDishResult> outcome = calculateExistingDish({fields[0], fields[1]}, math);
        if (const auto *result = std::get_if<ExistingDishResult>(&outcome)) {
            for (const std::string *text : {&result->fd, &result->focus, &result->apertureAngle, &result->edgeLoss})
                checkLine(*text);
        }
    });
    oneOf([&] {
        const Outcome<ReportLines> outcome = measureGtFromVolts({{fields[0], fields[1]}, fields[2], fields[3]}, math);
        if (const auto *report = std::get_if<ReportLines>(&outcome)) {
            FUZZ_CHECK(report->size() == 9);
            FUZZ_CHECK(report->at(2) == "Частота= " + fields[1] + " MHz");
            for (std::size_t i = 3; i < report->size(); ++i)
                checkLine(report->at(i));
        }
    });
    oneOf([&] {
        const Outcome<ReportLines> outcome = measureGtFromDecibels({{fields[0], fields[1]}, fields[2]}, math);
        if (const auto *report = std::get_if<ReportLines>(&outcome)) {
            FUZZ_CHECK(report->size() == 7);
            FUZZ_CHECK(report->at(4) == "Шум Солнца = " + fields[2] + " db ");
            checkLine(report->back());
        }
    });
    return 0;
}
