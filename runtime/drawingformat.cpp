// Drawing formats by file name.
#include "runtime/drawingformat.h"

namespace {

// The extension in lower case, without its dot; empty when the name has none.
std::string extensionOf(const std::string &path)
{
    const std::size_t dot = path.rfind('.');
    const std::size_t slash = path.rfind('/');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
        return {};
    std::string extension = path.substr(dot + 1);
    for (char &c : extension)
        c = c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
    return extension;
}

} // namespace

std::optional<DrawingFormat> drawingFormatOf(const std::string &path)
{
    const std::string extension = extensionOf(path);
    if (extension == "pdf")
        return DrawingFormat::Pdf;
    if (extension == "svg")
        return DrawingFormat::Svg;
    if (extension == "png")
        return DrawingFormat::Png;
    return std::nullopt;
}

std::string withExtension(const std::string &path, const std::string &extension)
{
    return extensionOf(path).empty() ? path + "." + extension : path;
}
