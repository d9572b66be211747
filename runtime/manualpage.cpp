// Manual pages in roff.
#include "runtime/manualpage.h"

#include <array>
#include <cctype>

namespace {

struct KeptFile
{
    const char *path;
    const char *what;
    const char *fallback;
};

constexpr std::array kKeptFiles{
    KeptFile{"$XDG_CONFIG_HOME/zorvan/Quenlo.ini", "設定は", "~/.config/zorvan/"},
    KeptFile{"$XDG_DATA_HOME/zorvan/measurements.sqlite", "測定記録は", "~/.local/share/zorvan/"},
    KeptFile{"$XDG_CACHE_HOME/zorvan/", "ダウンロードしたソーラーフラックスの写しは", "~/.cache/zorvan/"},
};

constexpr const char *kHomePage = "/usr/share/doc/zorvan/index.html";

std::size_t sequenceLength(unsigned char lead)
{
    return lead < 0x80 ? 1 : lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
}

char32_t codePoint(std::string_view sequence)
{
    const auto byte = [&](std::size_t i) { return char32_t(static_cast<unsigned char>(sequence[i])); };
    switch (sequence.size()) {
    case 2:
        return (byte(0) & 0x1f) << 6 | (byte(1) & 0x3f);
    case 3:
        return (byte(0) & 0x0f) << 12 | (byte(1) & 0x3f) << 6 | (byte(2) & 0x3f);
    case 4:
        return (byte(0) & 0x07) << 18 | (byte(1) & 0x3f) << 12 | (byte(2) & 0x3f) << 6 | (byte(3) & 0x3f);
    default:
        return byte(0);
    }
}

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

bool mayNotStartLine(char32_t c)
{
    return c == '.' || c == ',' || c == ';' || c == ':' || c == ')' || c == ']' || c == '}' || c == '|' || c == '!'
           || c == '?' || c == '%' || c == U'、' || c == U'。' || c == U'）' || c == U'」' || c == U'』' || c == U'］'
           || c == U'】' || c == U'，' || c == U'．' || c == U'：' || c == U'？' || c == U'！' || c == U'ー'
           || c == U'・';
}

void printTagged(std::ostream &out, std::string_view tag, std::string_view text)
{
    out << ".TP\n\\fB" << roffText(tag) << "\\fR\n" << roffText(text) << '\n';
}

} // namespace

std::string roffText(std::string_view text)
{
    std::string roff;
    bool lineStart = true;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
        const std::string_view sequence = text.substr(i, length);
        const char32_t c = codePoint(sequence);
        i += length;
        if (lineStart && (c == '.' || c == '\''))
            roff += "\\&";
        lineStart = c == '\n';
        if (c == '-')
            roff += "\\-";
        else if (c == '\\')
            roff += "\\e";
        else
            roff += sequence;
        if (i < text.size() && isWide(c) && !opens(c)) {
            const std::size_t nextLength
                = std::min(sequenceLength(static_cast<unsigned char>(text[i])), text.size() - i);
            if (!mayNotStartLine(codePoint(text.substr(i, nextLength))))
                roff += "\\:";
        }
    }
    return roff;
}

void printManualHead(std::ostream &out, std::string_view program, std::string_view version, std::string_view summary)
{
    std::string title;
    for (const char c : program)
        title += char(std::toupper(static_cast<unsigned char>(c)));
    out << ".TH " << roffText(title) << " 1 \"\" \"Zorvan " << roffText(version) << "\" \"User Commands\"\n"
        << ".nh\n.ad l\n"
        << ".SH NAME\n"
        << roffText(program) << " \\- " << roffText(summary) << '\n';
}

void printManualTail(std::ostream &out, ManualOf page)
{
    out << ".SH FILES\n";
    for (const KeptFile &file : kKeptFiles)
        printTagged(out, file.path,
                    std::string(file.what)
                        .append("ここに置きます（XDG_ 変数がないか相対パスなら ")
                        .append(file.fallback)
                        .append("）。"));
    printTagged(out, kHomePage, "ホームページ（窓とコマンドの説明）。");
    out << ".SH ENVIRONMENT\n";
    printTagged(out, "XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_CACHE_HOME",
                "設定、測定記録、ソーラーフラックスの写しのフォルダー。絶対パスのときだけ使います。");
    printTagged(out, "HOME", "XDG_ 変数がないときのフォルダーの元。ないときはユーザーの登録から読みます。");
    if (page == ManualOf::Window)
        printTagged(out, "DISPLAY, WAYLAND_DISPLAY",
                    "窓を開く画面。どちらもなければ一行で知らせて終了コード 1 で終わります。");
    out << ".SH SEE ALSO\n"
        << (page == ManualOf::Window ? "\\fBzorvan\\-calc\\fR(1)" : "\\fBzorvan\\fR(1)") << ", " << roffText(kHomePage)
        << '\n';
}

std::string filesLine()
{
    std::string line = "ファイル: ";
    for (const KeptFile &file : kKeptFiles) {
        if (&file != kKeptFiles.data())
            line += "、";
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
