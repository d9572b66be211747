// Manual pages in roff.
#include "runtime/manualpage.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <vector>

namespace {

// A place where the programs keep something, worded for both languages. The path must be "$", a
// variable's name and then a "/", because filesLine cuts the name out from between them.
struct KeptFile
{
    const char *path;
    const char *what;
    const char *english;
    const char *fallback;
};

// printManualTail and filesLine both walk this table in order, so a change here reaches the manual
// pages and the --help line alike. Each Japanese subject ends in its particle and each English one
// is a bare noun phrase, because the callers append the rest of the sentence directly.
constexpr std::array kKeptFiles{
    KeptFile{"$XDG_CONFIG_HOME/zorvan/Quenlo.ini", "設定は", "The settings", "~/.config/zorvan/"},
    KeptFile{"$XDG_DATA_HOME/zorvan/measurements.sqlite", "測定記録は", "The measurement log",
             "~/.local/share/zorvan/"},
    KeptFile{"$XDG_CACHE_HOME/zorvan/", "ダウンロードしたソーラーフラックスの写しは",
             "The kept copies of the downloaded solar flux lists", "~/.cache/zorvan/"},
};

constexpr const char *kHomePage = "/usr/share/doc/zorvan/index.html";

// The bytes are a view into the text given to charactersOf, so that text must outlive the
// characters.
struct Character
{
    std::string_view bytes;
    char32_t code;
};

// The text's characters, a sequence cut short read as far as it goes.
std::vector<Character> charactersOf(std::string_view text)
{
    std::vector<Character> characters;
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = [&](std::size_t k) { return char32_t(static_cast<unsigned char>(text[i + k])); };
        const char32_t lead = byte(0);
        // The lead byte tells the length, capped by what is left of the text, so no read goes past
        // the end. A stray continuation byte counts as a character of its own, and each round
        // moves on by at least one byte.
        const std::size_t length = std::min<std::size_t>(lead < 0x80    ? 1
                                                         : lead >= 0xf0 ? 4
                                                         : lead >= 0xe0 ? 3
                                                         : lead >= 0xc0 ? 2
                                                                        : 1,
                                                         text.size() - i);
        // The mask drops the lead byte's length bits, then each further byte adds six bits. For E3
        // 81 82 the length is 3: E3 & 0F gives 3, then 3 << 6 | 1 is C1, and C1 << 6 | 2 is
        // U+3042, "あ".
        char32_t code = length == 1 ? lead : lead & (0x7f >> length);
        for (std::size_t k = 1; k < length; ++k)
            code = code << 6 | (byte(k) & 0x3f);
        characters.push_back({text.substr(i, length), code});
        i += length;
    }
    return characters;
}

// Chooses the characters after which roffText may allow a break. The ranges take in East Asian
// punctuation as well as letters, so opens and mayNotStartLine have to make the exceptions.
bool isWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115f) || (c >= 0x2e80 && c <= 0xa4cf) || (c >= 0xac00 && c <= 0xd7a3)
           || (c >= 0xf900 && c <= 0xfaff) || (c >= 0xfe30 && c <= 0xfe4f) || (c >= 0xff00 && c <= 0xff60)
           || (c >= 0xffe0 && c <= 0xffe6);
}

bool opens(char32_t c)
{
    return c == U'（' || c == U'「' || c == U'『' || c == U'［' || c == U'【';
}

// Asked about the character after a possible break. The ASCII marks are here because they can
// directly follow a Japanese character in mixed text.
bool mayNotStartLine(char32_t c)
{
    return c == '.' || c == ',' || c == ';' || c == ':' || c == ')' || c == ']' || c == '}' || c == '|' || c == '!'
           || c == '?' || c == '%' || c == U'、' || c == U'。' || c == U'）' || c == U'」' || c == U'』' || c == U'］'
           || c == U'】' || c == U'，' || c == U'．' || c == U'：' || c == U'？' || c == U'！' || c == U'ー'
           || c == U'・';
}

// What a terminal without Unicode (man in a C or POSIX locale) shows for the characters of the
// English pages that ASCII lacks: the Russian captions transliterated. groff uses a fallback
// only where the device has no glyph of its own, so a UTF-8 terminal shows the captions as
// they are on the screen.
void printAsciiFallbacks(std::ostream &out)
{
    // Both tables follow the code order from U+0410 and U+0430, so the index is the offset: entry
    // 25, "Shch", belongs to U+0429. An entry added or moved would shift every letter after it. Ё
    // and ё lie outside these ranges and get their own lines below.
    constexpr std::string_view kUpper[]{"A",  "B",  "V",  "G",    "D",     "E", "Zh", "Z", "I",  "J", "K",
                                        "L",  "M",  "N",  "O",    "P",     "R", "S",  "T", "U",  "F", "Kh",
                                        "Ts", "Ch", "Sh", "Shch", "\\(dq", "Y", "'",  "E", "Yu", "Ya"};
    constexpr std::string_view kLower[]{"a",  "b",  "v",  "g",    "d",     "e", "zh", "z", "i",  "j", "k",
                                        "l",  "m",  "n",  "o",    "p",     "r", "s",  "t", "u",  "f", "kh",
                                        "ts", "ch", "sh", "shch", "\\(dq", "y", "'",  "e", "yu", "ya"};
    char name[16];
    for (int i = 0; i < 32; ++i) {
        std::snprintf(name, sizeof name, "u%04X", 0x410 + i);
        out << ".fchar \\[" << name << "] " << kUpper[i] << '\n';
        std::snprintf(name, sizeof name, "u%04X", 0x430 + i);
        out << ".fchar \\[" << name << "] " << kLower[i] << '\n';
    }
    // groff takes these apart into a letter and its accent.
    out << ".fchar \\[u0415_0308] Yo\n.fchar \\[u0435_0308] yo\n"
        << ".fchar \\[u0418_0306] J\n.fchar \\[u0438_0306] j\n"
        << ".fchar \\[u2026] ...\n.fchar \\[u00B0] \\ deg\n.fchar \\[u00B7] *\n.fchar \\[u00B1] +/\\-\n"
        << ".fchar \\[u2212] \\-\n.fchar \\[u2013] \\-\n.fchar \\[u221A] sqrt\n.fchar \\[u03C4] tau\n";
}

// Takes plain text and escapes both parts itself. The font changes stay outside roffText, which
// would turn their backslashes into printed ones.
void printTagged(std::ostream &out, std::string_view tag, std::string_view text)
{
    out << ".TP\n\\fB" << roffText(tag) << "\\fR\n" << roffText(text) << '\n';
}

} // namespace

// Works on whole characters, so that a break never splits a UTF-8 sequence. "あ。い" becomes "あ。\:い":
// no break before the full stop, one after it, and none after the last character.
std::string roffText(std::string_view text)
{
    const std::vector<Character> characters = charactersOf(text);
    std::string roff;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char32_t c = characters[i].code;
        // At the start of a line groff reads "." or "'" as the beginning of a request and would
        // swallow the line. The zero-width \& in front makes it ordinary text, after each newline
        // within the text too.
        if ((i == 0 || characters[i - 1].code == '\n') && (c == '.' || c == '\''))
            roff += "\\&";
        if (c == '-')
            roff += "\\-";
        else if (c == '\\')
            roff += "\\e";
        else
            roff += characters[i].bytes;
        // \: lets the line break here without printing a hyphen or a space.
        if (i + 1 < characters.size() && isWide(c) && !opens(c) && !mayNotStartLine(characters[i + 1].code))
            roff += "\\:";
    }
    return roff;
}

void printManualHead(std::ostream &out, std::string_view program, std::string_view version, std::string_view summary,
                     ManualLanguage language)
{
    std::string title;
    // The cast keeps a byte above 0x7F from reaching toupper as a negative number, for which its
    // behaviour is undefined.
    for (const char c : program)
        title += char(std::toupper(static_cast<unsigned char>(c)));
    // Has to be the first output of the page, since man-db looks for the coding on the first line.
    // The version and summary are escaped here, so callers pass them plain.
    out << "'\\\" -*- coding: UTF-8 -*-\n"
        << ".TH " << roffText(title) << " 1 \"\" \"Zorvan " << roffText(version) << "\" \"User Commands\"\n"
        << ".nh\n.ad l\n";
    // Defined ahead of the first section, so that the fallbacks hold for all the text that
    // follows.
    if (language == ManualLanguage::English)
        printAsciiFallbacks(out);
    out << ".SH NAME\n" << roffText(program) << " \\- " << roffText(summary) << '\n';
}

void printManualTail(std::ostream &out, ManualOf page, ManualLanguage language)
{
    const bool english = language == ManualLanguage::English;
    out << ".SH FILES\n";
    for (const KeptFile &file : kKeptFiles) {
        // The sentence is built in a temporary string that lives until printTagged returns, so
        // passing it as a view is sound. The first English entry reads "The settings (in
        // ~/.config/zorvan/ where the XDG_ variable is unset or not an absolute path)."
        printTagged(out, file.path,
                    english ? std::string(file.english)
                                  .append(" (in ")
                                  .append(file.fallback)
                                  .append(" where the XDG_ variable is unset or not an absolute path).")
                            : std::string(file.what)
                                  .append("ここに置きます（XDG_ 変数がないか相対パスなら ")
                                  .append(file.fallback)
                                  .append("）。"));
    }
    printTagged(out, kHomePage,
                english ? "The home page (the windows and the commands explained)."
                        : "ホームページ（窓とコマンドの説明）。");
    out << ".SH ENVIRONMENT\n";
    printTagged(out, "XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME",
                english ? "The folders of the settings, the log and the kept copies of the solar flux; used only "
                          "where they are absolute paths."
                        : "設定、測定記録、ソーラーフラックスの写しのフォルダー。絶対パスのときだけ使います。");
    printTagged(out, "HOME",
                english ? "Where those folders are where the XDG_ variables are unset; without it, the user's home "
                          "from the password database."
                        : "XDG_ 変数がないときのフォルダーの元。ないときはユーザーの登録から読みます。");
    if (page == ManualOf::Window)
        printTagged(out, "DISPLAY, WAYLAND_DISPLAY",
                    english ? "The display the window opens on. Without either, the program says so in one line and "
                              "exits with status 1."
                            : "窓を開く画面。どちらもなければ一行で知らせて終了コード 1 で終わります。");
    // Each page refers to the other program's. The names carry font escapes, so their hyphen is
    // escaped by hand instead of by roffText.
    out << ".SH SEE ALSO\n"
        << (page == ManualOf::Window ? "\\fBzorvan\\-calc\\fR(1)" : "\\fBzorvan\\fR(1)") << ", " << roffText(kHomePage)
        << '\n';
}

// Plain text for a terminal, so unlike the manual pages nothing here goes through roffText.
std::string filesLine()
{
    std::string line = "ファイル: ";
    for (const KeptFile &file : kKeptFiles) {
        // The address tells the first entry from the others, so the separator stands only between
        // entries.
        if (&file != kKeptFiles.data())
            line += "、";
        // In "$XDG_CONFIG_HOME/zorvan/Quenlo.ini" the first "/" is at 16, so 15 characters from
        // position 1 give "XDG_CONFIG_HOME".
        const std::string_view variable
            = std::string_view(file.path).substr(1, std::string_view(file.path).find('/') - 1);
        line.append(file.what)
            .append(" ")
            .append(file.path)
            .append("（")
            .append(variable)
            .append(" がなければ ")
            .append(file.fallback)
            .append("）");
    }
    return line;
}
