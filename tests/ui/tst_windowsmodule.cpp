// The window as the program builds it: the tool windows come from their module, loaded when
// the first of them opens, and the start maps none of the libraries only they use.
#include "processresources.h"
#include "recordingdialogs.h"
#include "ui/Main.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestWindowsModule : public QObject
{
    Q_OBJECT

private slots:
    void startMapsNoToolWindowLibrary();
    void toolWindowsOpenFromTheModule_data();
    void toolWindowsOpenFromTheModule();
};

namespace {

// What only the tool windows use: downloads, the log, sound, FFT. (Qt SVG is mapped by Qt's own
// image plugins for the form's picture, as it is for any form with one.)
const QStringList kToolWindowLibraries{"zorvan-windows.so", "libcurl",    "libQt6Sql",
                                       "libQt6Multimedia",  "libsndfile", "libfftw3"};

QStringList mappedToolWindowLibraries()
{
    QStringList found;
    for (const QString &name : mappedFiles()) {
        for (const QString &library : kToolWindowLibraries) {
            if (name.startsWith(library))
                found.append(name);
        }
    }
    return found;
}

} // namespace

void TestWindowsModule::startMapsNoToolWindowLibrary()
{
    RecordingDialogs dialogs;
    TForm1 form(dialogs, loadedToolWindows);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.bCalc1->click();
    QCOMPARE(mappedToolWindowLibraries().join(", "), QString());
    // Closing asks no tool window when none has opened.
    QVERIFY(form.close());
    QCOMPARE(dialogs.shown, QStringList());
}

void TestWindowsModule::toolWindowsOpenFromTheModule_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");
    QTest::newRow("feed") << "bFeed"
                          << "Облучатель";
    QTest::newRow("budget") << "bBudget"
                            << "Бюджет станции";
    QTest::newRow("series") << "bSeries"
                            << "Серия измерений";
}

void TestWindowsModule::toolWindowsOpenFromTheModule()
{
    QFETCH(QString, button);
    QFETCH(QString, title);
    RecordingDialogs dialogs;
    TForm1 form(dialogs, loadedToolWindows);
    form.show();
    QPushButton *pressed = form.findChild<QPushButton *>(button);
    QVERIFY(pressed);
    pressed->click();
    QCOMPARE(dialogs.shown, QStringList());
    QStringList titles;
    for (const QDialog *window : form.findChildren<QDialog *>())
        titles.append(window->windowTitle());
    QVERIFY2(titles.contains(title), qPrintable(titles.join(", ")));
    QVERIFY(mappedFiles().contains("zorvan-windows.so"));
}

QTEST_MAIN(TestWindowsModule)
#include "tst_windowsmodule.moc"
