// The window program: Qt's own texts in Japanese, one window, exit code 0 however it ends.
#include "runtime/exceptions.h"
#include "ui/Main.h"
#include "ui/messageboxes.h"
#include "ui/qttexts.h"

#include <QApplication>
#include <QTranslator>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    QTranslator qtTexts;
    if (loadJapaneseQtTexts(qtTexts))
        QApplication::installTranslator(&qtTexts);

    MessageBoxes boxes;
    try {
        TForm1 Form1(boxes);
        Form1.show();
        QApplication::exec();
    } catch (const Exception &error) {
        boxes.showError(QString::fromStdString(defaultErrorText(error)));
    }
    return 0;
}
