// What both programs' manual pages are made of: Japanese text set so that groff can break it,
// and the files and environment the two share.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

// Text for roff: dashes and backslashes escaped, a leading control character defused, and a
// break point after each wide character, since groff breaks lines only at spaces (none before
// closing punctuation or after opening, as Japanese is set).
std::string roffText(std::string_view text);

// Each program has an English page, in man1, and a Japanese one, in ja/man1.
enum class ManualLanguage { English, Japanese };

// The coding line that man-db reads, .TH and NAME, with groff told neither to hyphenate nor to
// spread lines it cannot fill; an English page is readable in ASCII too.
void printManualHead(std::ostream &out, std::string_view program, std::string_view version, std::string_view summary,
                     ManualLanguage language);

// FILES, ENVIRONMENT and SEE ALSO; the window's page adds the display's variables.
enum class ManualOf { Window, CommandLine };
void printManualTail(std::ostream &out, ManualOf page, ManualLanguage language);

// Where the files live, as one line for --help.
std::string filesLine();
