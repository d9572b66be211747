// Text from a file, a log or a download made safe to show: a note or a cell can hold escape
// sequences that move a terminal's cursor, clear its screen or set its title.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Control characters as cat -v shows them: "^[" for ESC, "^?" for DEL, "M-^[" for the C1
// controls; every other character, UTF-8 included, as it is.
std::string visibleControls(std::string_view text);

// For a message: the text made visible and cut after `most` characters with "…", so that a
// rejected cell of megabytes is quoted in a line.
std::string excerpt(std::string_view text, std::size_t most = 40);

// The columns the UTF-8 text takes in a terminal, by the C library's wcwidth: two for a wide East
// Asian character, none for a combining one; a byte that is no UTF-8 takes one.
std::size_t terminalColumns(std::string_view text);
