// The window's manual page.
#include "ui/windowmanual.h"

#include "runtime/manualpage.h"
#include "ui/theorytext.h"

#include <sstream>
#include <string>

namespace {

// Writes the manual page as roff, with the windows' help text turned into subsections between the
// fixed sections. That text is read line by line, and a paragraph is held back until the next
// header or the end. This test decides how the next line is joined to it: a last byte of 0x80 or
// more belongs to a non-ASCII UTF-8 character, and then no space is added.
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
        // getline splits at LF only, so the CR of each CR LF ending is still here.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        line.erase(0, line.find_first_not_of(' '));
        if (line.rfind("--- ", 0) == 0 && line.size() > 8 && line.compare(line.size() - 3, 3, "---") == 0) {
            endParagraph();
            // Cuts four characters in front and three dashes behind: "--- G/T ---" has 11, so
            // substr(4, 4) gives "G/T " and the loop below drops the space.
            std::string name = line.substr(4, line.size() - 7);
            while (!name.empty() && name.back() == ' ')
                name.pop_back();
            out << ".SS " << roffText(name) << '\n';
        } else if (!line.empty()) {
            if (!paragraph.empty() && !endsWide(paragraph))
                paragraph += ' ';
            paragraph += line;
        }
    }
    // No header follows the last paragraph, so without this call it would be lost.
    endParagraph();
}

} // namespace

void printWindowManual(std::ostream &out)
{
    printManualHead(out, "zorvan", ZORVAN_VERSION, "parabolic dish calculator for radio amateurs");
    out << ".SH SYNOPSIS\n\\fBzorvan\\fR [\\-\\-help | \\-\\-version]\n"
        << ".SH DESCRIPTION\n"
        << roffText("パラボラアンテナを自作したり測ったりするための窓を開きます。"
                    "「Вычисление 1」で新しいパラボラを設計し、「Вычисление 2」で今あるパラボラの直径と深さから計算し、"
                    "「G/T」で太陽雑音から受信設備の G/T を求めます。「Немного теории」は各ページの説明です。"
                    "画面なしで計算するときは zorvan-calc を使います。")
        << '\n';
    printHelpSections(out, WindowsHelpText);
    out << ".SH OPTIONS\n"
        << ".TP\n\\fB\\-\\-help\\fR\n"
        << roffText("使い方を表示します。") << '\n'
        << ".TP\n\\fB\\-\\-version\\fR\n"
        << roffText("版を表示します。") << '\n'
        << ".SH EXIT STATUS\n"
        << roffText("窓を閉じれば 0、画面を開けなければ 1 です。") << '\n';
    printManualTail(out, ManualOf::Window);
}
