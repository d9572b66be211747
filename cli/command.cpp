// What several subcommands share.
#include "cli/command.h"

namespace {

// Helpers shared by subcommands: one checks the name of a drawing's output file, the other runs a
// design before anything is made from its rib.
std::string extensionName(DrawingFormat format)
{
    switch (format) {
    case DrawingFormat::Pdf:
        return ".pdf";
    case DrawingFormat::Svg:
        return ".svg";
    case DrawingFormat::Png:
        return ".png";
    }
    return {};
}

} // namespace

std::string outProblem(const std::string &out, DrawingFormat first, DrawingFormat second)
{
    if (out.empty())
        return "--out でファイルを指定してください";
    const std::optional<DrawingFormat> format = drawingFormatOf(out);
    // An ending that is not recognised leaves `format` empty, which differs from both formats, so
    // it gets the same message as a wrong one.
    if (format != first && format != second)
        return "--out のファイルは " + extensionName(first) + " か " + extensionName(second)
               + " で終わる名前にしてください";
    return {};
}

Outcome<ReportLines> withDesign(const DesignFields &fields, const MathLibrary &math,
                                const std::function<Outcome<ReportLines>(const RibDesign &)> &output)
{
    DesignCalculation design;
    const Outcome<ReportLines> report = design.run(fields, math);
    if (const auto *message = std::get_if<CheckMessage>(&report))
        return *message;
    // The rib is taken only after `run` has succeeded; on a failed check `output` is never called.
    return output(design.ribDesign());
}
