// The window program: Qt's own texts in Japanese, one window, exit code 0 however it ends;
// --help and --version answered, and no display said in one line.
#include "runtime/exceptions.h"
#include "ui/Main.h"
#include "ui/messageboxes.h"
#include "ui/qttexts.h"
#include "ui/windowmanual.h"

#include <QApplication>
#include <QTranslator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// While the platform starts, Qt's own lines are its, not the user's; a platform that cannot
// start (no display) ends the program with one line of its own.
void startingPlatform(QtMsgType type, const QMessageLogContext &, const QString &)
{
    if (type != QtFatalMsg)
        return;
    std::fputs("zorvan: 画面を開けません（DISPLAY か WAYLAND_DISPLAY の画面に接続できません）。"
               "画面なしでは zorvan-calc で計算できます\n",
               stderr);
    std::_Exit(1);
}

// What QApplication takes from the command line itself, with one dash or two: those of a value
// (given as the next argument or after "="), then those alone.
constexpr std::string_view kQtOptionsWithValue[]{"platform",        "platformpluginpath", "platformtheme", "plugin",
                                                 "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
                                                 "display",         "geometry",           "style",         "stylesheet",
                                                 "qmljsdebugger"};
constexpr std::string_view kQtFlags[]{"reverse", "widgetcount", "nograb", "dograb", "sync"};

int usageError(const std::string &problem)
{
    std::fprintf(stderr, "zorvan: %s（zorvan --help を参照）\n", problem.c_str());
    return 64;
}

// A refusal of what neither the program nor Qt takes; nothing when all of it is taken.
std::optional<int> refusedArgument(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.size() < 2 || argument[0] != '-')
            return usageError("余分な引数です: '" + std::string(argument) + "'");
        std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
        const std::size_t equals = name.find('=');
        const bool hasValue = equals != std::string_view::npos;
        name = name.substr(0, equals);
        if (std::find(std::begin(kQtOptionsWithValue), std::end(kQtOptionsWithValue), name)
            != std::end(kQtOptionsWithValue)) {
            if (!hasValue && ++i == argc)
                return usageError("オプション '" + std::string(argument) + "' に値がありません");
        } else if (hasValue || std::find(std::begin(kQtFlags), std::end(kQtFlags), name) == std::end(kQtFlags)) {
            return usageError("不明なオプションです: '" + std::string(argument) + "'");
        }
    }
    return std::nullopt;
}

// The program's own options; nothing when the window is to open.
std::optional<int> answerOptions(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::printf("使い方: zorvan [--help | --version]\n"
                        "パラボラアンテナの設計、今あるパラボラの計算、太陽雑音による G/T の測定の窓を開きます。\n"
                        "画面なしで計算するときは zorvan-calc を使います（zorvan-calc --help）。\n");
            return 0;
        }
        // For the build, which installs it as the manual page.
        if (std::strcmp(argv[i], "--man") == 0 || std::strcmp(argv[i], "--man-ja") == 0) {
            std::ostringstream page;
            printWindowManual(page, std::strcmp(argv[i], "--man-ja") == 0 ? ManualLanguage::Japanese
                                                                          : ManualLanguage::English);
            std::fputs(page.str().c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zorvan %s\n", ZORVAN_VERSION);
            return 0;
        }
    }
    return refusedArgument(argc, argv);
}

} // namespace

int main(int argc, char **argv)
{
    if (const std::optional<int> answered = answerOptions(argc, argv))
        return std::fflush(stdout) == 0 && !std::ferror(stdout) ? *answered : 1;
    qInstallMessageHandler(startingPlatform);
    QApplication application(argc, argv);
    qInstallMessageHandler(nullptr);
    QTranslator qtTexts;
    if (loadJapaneseQtTexts(qtTexts))
        QApplication::installTranslator(&qtTexts);

    MessageBoxes boxes;
    try {
        TForm1 Form1(boxes, loadedToolWindows);
        Form1.show();
        QApplication::exec();
    } catch (const Exception &error) {
        boxes.showError(QString::fromStdString(defaultErrorText(error)));
    }
    return 0;
}
