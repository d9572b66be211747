// The window as the program starts it, until its first paint (see firstpaint.h).
//   start_window STARTED_NS
#include "firstpaint.h"
#include "ui/Main.h"
#include "ui/messageboxes.h"
#include "ui/qttexts.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 64;
    QApplication application(argc, argv);
    QTranslator qtTexts;
    if (loadJapaneseQtTexts(qtTexts))
        QApplication::installTranslator(&qtTexts);
    MessageBoxes boxes;
    TForm1 Form1(boxes, loadedToolWindows);
    const FirstPaint paint(&Form1, argv[1]);
    Form1.show();
    return QApplication::exec();
}
