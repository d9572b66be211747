// The floor of the window's start-up: the same form, from the same form description, in the
// same font, shown by a program with no logic, until its first paint (see firstpaint.h).
//   floor_window STARTED_NS
#include "firstpaint.h"
#include "ui/formlayout.h"
#include "ui_Main.h"

#include <QApplication>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 64;
    QApplication application(argc, argv);
    QWidget window;
    window.setFont(windowFont());
    Ui::TForm1 form;
    form.setupUi(&window);
    const FirstPaint paint(&window, argv[1]);
    window.show();
    return QApplication::exec();
}
