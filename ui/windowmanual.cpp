// The window's manual page.
#include "ui/windowmanual.h"

#include "runtime/manualpage.h"
#include "ui/theorytext.h"

#include <sstream>
#include <string>

namespace {

// Tells whether the text ends in a non-ASCII character, whose UTF-8 bytes are all 0x80 or above.
// The cast matters where char is signed: such a byte would be negative and never pass the
// comparison.
bool endsWide(const std::string &text)
{
    return !text.empty() && static_cast<unsigned char>(text.back()) >= 0x80;
}

// The help's "--- Name ---" headers become subsections; the lines under one, broken for the
// theory page's box, become one paragraph that groff breaks for the terminal.
void printHelpSections(std::ostream &out, const char *help)
{
    std::istringstream lines(help);
    std::string line;
    std::string paragraph;
    const auto endParagraph = [&] {
        if (!paragraph.empty())
            out << roffText(paragraph) << '\n';
        paragraph.clear();
    };
    while (std::getline(lines, line)) {
        // getline() stops at LF, so the CR of each CR LF is still at the end of the line.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        // A line that is not empty here ends in something other than a space, so the search finds
        // a position; on an empty line the erase does nothing.
        line.erase(0, line.find_first_not_of(' '));
        // The size test leaves room for a name between the dashes: "--- Log ---" has 11
        // characters, and substr(4, 4) gives "Log ", whose last space is then dropped.
        if (line.rfind("--- ", 0) == 0 && line.size() > 8 && line.compare(line.size() - 3, 3, "---") == 0) {
            // The text gathered so far belongs to the previous heading and must go out before the
            // new one.
            endParagraph();
            std::string name = line.substr(4, line.size() - 7);
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            out << ".SS " << roffText(name) << '\n';
        } else if (!line.empty()) {
            // Japanese lines are joined without a space, since none belongs between their words;
            // after an ASCII ending a space keeps two words apart. Blank lines are skipped and do
            // not end the paragraph.
            if (!paragraph.empty() && !endsWide(paragraph))
                paragraph += ' ';
            paragraph += line;
        }
    }
    // No heading follows the last paragraph, so it is written here.
    endParagraph();
}

} // namespace

void printWindowManual(std::ostream &out, ManualLanguage language)
{
    const bool english = language == ManualLanguage::English;
    printManualHead(out, "zorvan", ZORVAN_VERSION,
                    english ? "parabolic dish calculator for radio amateurs"
                            : "アマチュア無線のためのパラボラアンテナ計算の窓",
                    language);
    // A roff request counts only at the start of a line, so every text is closed with a newline
    // before the next one.
    out << ".SH SYNOPSIS\n\\fBzorvan\\fR [\\-\\-help | \\-\\-version]\n"
        << ".SH DESCRIPTION\n"
        << roffText(english
                        ? "Opens the window for building and measuring parabolic dish antennas. "
                          "\"Вычисление 1\" designs a new dish, \"Вычисление 2\" works back from a measured "
                          "diameter and depth, \"G/T\" measures the station's G/T from sun noise, and "
                          "\"Немного теории\" explains each page (in Japanese). Captions and reports are "
                          "Russian, messages and help Japanese. zorvan-calc computes the same without a display."
                        : "パラボラアンテナを自作したり測ったりするための窓を開きます。"
                          "「Вычисление 1」で新しいパラボラを設計し、「Вычисление 2」で今あるパラボラの直径と深さから"
                          "計算し、「G/T」で太陽雑音から受信設備の G/T を求めます。「Немного теории」は各ページの説明"
                          "です。画面なしで計算するときは zorvan-calc を使います。")
        << '\n';
    // The help's subsections fall under DESCRIPTION, so they must come before the next .SH.
    printHelpSections(out, english ? WindowsHelpEnglish : WindowsHelpText);
    out << ".SH OPTIONS\n"
        << ".TP\n\\fB\\-\\-help\\fR\n"
        << roffText(english ? "Shows how the program is used." : "使い方を表示します。") << '\n'
        << ".TP\n\\fB\\-\\-version\\fR\n"
        << roffText(english ? "Shows the version." : "版を表示します。") << '\n'
        << ".PP\n"
        << roffText(english ? "Qt's own options (-platform, -style, -reverse, ...) are passed to Qt."
                            : "Qt のオプション（-platform、-style、-reverse など）は Qt に渡します。")
        << '\n'
        << ".SH EXIT STATUS\n"
        << roffText(english
                        ? "0 when the window is closed, 1 where no display can be opened, 64 for an option that "
                          "neither the program nor Qt takes."
                        : "窓を閉じれば 0、画面を開けなければ 1、プログラムも Qt も取らないオプションには 64 です。")
        << '\n';
    printManualTail(out, ManualOf::Window, language);
}
