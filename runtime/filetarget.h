// Where a save may write, so that it never replaces what it must not.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The file a save replaces: the path itself, or the regular file that a link at it points
// to (the link stays a link). Nothing for what is no regular file (a FIFO, a device, a
// folder), for a link that points nowhere, and for a file that nobody may write.
std::optional<std::string> fileToReplace(const std::string &path);

// Why fileToReplace gives nothing for the path, in a few words for the user.
std::string whyNotReplaceable(const std::string &path);

// Writes the whole text through a temporary file beside it that replaces the file only when
// all of it is on the disk (every write, the sync and the close checked), and only a file
// that fileToReplace allows; the message
// "<path> に書き込めません（<why>）", or nothing.
std::optional<std::string> writeWholeFile(const std::string &path, std::string_view text);
