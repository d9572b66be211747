// Control characters in caret notation, and the width of a text in a terminal.
#include "runtime/visibletext.h"

#include <locale.h>
#include <wchar.h>

#include <algorithm>
#include <cwchar>

std::string visibleControls(std::string_view text)
{
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20) {
            shown += '^';
            shown += char(c + 0x40);
        } else if (c == 0x7f) {
            shown += "^?";
        } else if (c == 0xc2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80
                   && static_cast<unsigned char>(text[i + 1]) <= 0x9f) {
            // U+0080 to U+009F, the C1 controls, which some terminals take as ESC sequences.
            shown += "M-^";
            shown += char(static_cast<unsigned char>(text[++i]) - 0x80 + 0x40);
        } else {
            shown += char(c);
        }
    }
    return shown;
}

std::string excerpt(std::string_view text, std::size_t most)
{
    // Counted in characters, cut only between them; a character is at most four bytes, so that
    // a run of stray continuation bytes counts as many characters as it takes.
    std::size_t end = 0;
    std::size_t characters = 0;
    while (end < text.size() && characters < most) {
        const std::size_t start = end++;
        while (end < text.size() && end - start < 4 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80)
            ++end;
        ++characters;
    }
    return visibleControls(text.substr(0, end)) + (end < text.size() ? "…" : "");
}

std::size_t terminalColumns(std::string_view text)
{
    // The widths are the C library's in UTF-8, whatever the program's own locale.
    static const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
    if (!utf8)
        return std::size_t(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
    const locale_t before = ::uselocale(utf8);
    std::size_t columns = 0;
    std::mbstate_t state{};
    for (std::size_t at = 0; at < text.size();) {
        wchar_t character = 0;
        const std::size_t length = std::mbrtowc(&character, text.data() + at, text.size() - at, &state);
        if (length == std::size_t(-1) || length == std::size_t(-2) || length == 0) {
            state = {};
            ++columns;
            ++at;
            continue;
        }
        const int width = ::wcwidth(character);
        columns += width < 0 ? 1 : std::size_t(width);
        at += length;
    }
    ::uselocale(before);
    return columns;
}
