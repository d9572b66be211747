// The window program: Qt's own texts in Japanese, one window, exit code 0 however it ends;
// --help and --version answered, and no display said in one line.
#include "runtime/exceptions.h"
#include "ui/Main.h"
#include "ui/messageboxes.h"
#include "ui/qttexts.h"
#include "ui/windowmanual.h"

#include <QApplication>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <sstream>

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
        if (std::strcmp(argv[i], "--man") == 0) {
            std::ostringstream page;
            printWindowManual(page);
            std::fputs(page.str().c_str(), stdout);
            return 0;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::printf("zorvan %s\n", ZORVAN_VERSION);
            return 0;
        }
    }
    return std::nullopt;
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
