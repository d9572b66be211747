// The floor of zorvan-calc design: a program linked to Qt Core only that prints the same
// report, so that a benchmark can tell what the program's own start-up costs.
#include "calc/design.h"

#include <QtGlobal>

#include <cstdio>

namespace {

class QuietSink : public MathErrorSink
{
public:
    void mathError(const MathError &) override {}
};

} // namespace

int main(int argc, char **argv)
{
    // Qt Core is loaded, as a program of it would load it.
    if (qVersion() == nullptr)
        return 1;
    QuietSink sink;
    const MathLibrary math(sink);
    DesignFields fields;
    if (argc > 1)
        fields.step = argv[1];
    DesignCalculation design;
    const Outcome<ReportLines> report = design.run(fields, math);
    for (const std::string &line : std::get<ReportLines>(report))
        std::fputs((line + "\n").c_str(), stdout);
    return 0;
}
