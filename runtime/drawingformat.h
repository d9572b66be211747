// Which kind of file a name asks for, by its extension, for every face that writes drawings.
#pragma once

#include <optional>
#include <string>

enum class DrawingFormat { Pdf, Svg, Png };

// The format of the file's extension in any case ("rib.PDF"), or nothing for another or none.
std::optional<DrawingFormat> drawingFormatOf(const std::string &path);

// The name as it is, or with ".extension" added when it has no extension at all.
std::string withExtension(const std::string &path, const std::string &extension);
