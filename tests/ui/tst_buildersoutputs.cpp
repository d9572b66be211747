// The design report's context menu: CSV, rib template and profile of the last design.
#include "filetargets.h"
#include "recordingdialogs.h"
#include "testsupport.h"
#include "ui/Main.h"
#include "ui/fluxwindow.h"
#include "ui/profilewindow.h"
#include "ui/qttexts.h"

#include <QApplication>

#include <algorithm>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressDialog>
#include <QTimer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTranslator>

namespace {

// Drives the main form as a user would and checks what the entries of the report's context menu
// write, show or refuse. Before a test, init gives it a new temporary folder, a blank dialog
// recorder and a new form. A test typically fills in the page, presses bCalc1, sets the recorder's
// answers and goes through choose, which builds a menu and triggers one entry. The outcome is then
// read from the folder, the form's child windows and the recorder's list of shown dialogs.
QAction *entry(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

// Gives empty bytes for a file that cannot be opened as well as for an empty one, so a missing
// file shows up as a failed content check in the caller.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// These must match the menu to the character, ellipsis included, or entry returns null. The
// captions recorded for the save dialogs have no ellipsis, so the tests spell those out
// separately.
const QString kCsv = QStringLiteral("Сохранить таблицу CSV…");
const QString kTemplate = QStringLiteral("Сохранить шаблон ребра…");
const QString kProfile = QStringLiteral("Показать профиль…");

} // namespace

// Qt Test runs init and cleanup around each test function and each of its data rows; a slot ending
// in _data fills the table for the test it is named after.
class TestBuildersOutputs : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void entriesWaitForADesign();
    void aMenuSpeaksOneLanguage();
    void saveCsv();
    void saveTemplate_data();
    void saveTemplate();
    void aLongTemplateLeavesTheWindowAnswering_data();
    void aLongTemplateLeavesTheWindowAnswering();
    void closingTheWindowStopsTheDrawing();
    void cancelledSaveWritesNothing();
    void failedSaveKeepsTheFile_data();
    void failedSaveKeepsTheFile();
    void profileWindow();
    void negativeDiameterIsRefused();

private:
    // Triggers the entry of a fresh context menu, as a right click and a choice would.
    void choose(const QString &text)
    {
        // A menu is built for each choice, so its entries reflect the form's present state. The
        // pointer frees it on return, after trigger has run the entry's handler.
        std::unique_ptr<QMenu> menu(form_->createReportMenu());
        QAction *action = entry(menu.get(), text);
        // QVERIFY returns from this helper, not from the test that called it: the failure is
        // recorded and the caller's next lines still run.
        QVERIFY(action);
        QVERIFY(action->isEnabled());
        action->trigger();
    }

    std::unique_ptr<QTemporaryDir> dir_;
    // The form works on this very object: tests change its answers after the form is built and
    // then read what the form has shown.
    RecordingDialogs dialogs_;
    // Owned by the test and deleted in cleanup. A test that deletes it earlier has to set it to
    // null, or cleanup would delete it twice.
    TForm1 *form_ = nullptr;
};

void TestBuildersOutputs::init()
{
    // Replacing the pointer destroys the previous test's folder and what was saved in it.
    dir_ = std::make_unique<QTemporaryDir>();
    dialogs_ = RecordingDialogs();
    form_ = new TForm1(dialogs_, builtInToolWindows);
    form_->show();
}

void TestBuildersOutputs::cleanup()
{
    delete form_;
    form_ = nullptr;
}

void TestBuildersOutputs::aMenuSpeaksOneLanguage()
{
    // The program's Qt texts are Japanese; where the program adds its Russian entries to Qt's
    // menu, Qt's entries there are in Qt's own Russian.
    QTranslator japanese;
    if (!loadJapaneseQtTexts(japanese))
        QSKIP("no Qt translations here (Debian's qt6-translations-l10n, which scripts/setup installs)");
    // Installed before the menus are made, so that an entry taking its text from the program's
    // translator comes out Japanese and is caught below.
    QApplication::installTranslator(&japanese);
    for (QMenu *menu : {form_->createReportMenu(), form_->createSolarFluxMenu()}) {
        const std::unique_ptr<QMenu> owned(menu);
        int russian = 0;
        for (const QAction *action : menu->actions()) {
            // The part after a tab in an action's text is its shortcut, which is not a matter of
            // language.
            const QString words = action->text().section(QLatin1Char('\t'), 0, 0);
            for (const QChar c : words) {
                QVERIFY2(c.script() != QChar::Script_Hiragana && c.script() != QChar::Script_Katakana
                             && c.script() != QChar::Script_Han,
                         qPrintable(words));
                // Counted over the whole menu: without it, a menu of Latin texts alone would pass
                // the script check.
                russian += c.script() == QChar::Script_Cyrillic;
            }
        }
        QVERIFY(russian > 0);
        const QList<QAction *> actions = menu->actions();
        // The ampersand marks the mnemonic letter and may stand anywhere in the word, so it is
        // removed before the comparison.
        QVERIFY(std::any_of(actions.begin(), actions.end(),
                            [](const QAction *a) { return a->text().remove('&').startsWith("Копировать"); }));
    }
    QApplication::removeTranslator(&japanese);
}

void TestBuildersOutputs::entriesWaitForADesign()
{
    std::unique_ptr<QMenu> menu(form_->createReportMenu());
    // The usual entries stay.
    QVERIFY(menu->actions().size() > 4);
    for (const QString &text : {kCsv, kTemplate, kProfile}) {
        QVERIFY(entry(menu.get(), text));
        QVERIFY(!entry(menu.get(), text)->isEnabled());
    }
    form_->bCalc1->click();
    // The first menu was built before the calculation, so the enabled state is read from a new
    // one.
    menu.reset(form_->createReportMenu());
    for (const QString &text : {kCsv, kTemplate, kProfile})
        QVERIFY(entry(menu.get(), text)->isEnabled());
}

void TestBuildersOutputs::saveCsv()
{
    form_->bCalc1->click();
    // A later run that stops at a check leaves the last good design in place.
    form_->eDiameter->setText("0");
    form_->bCalc1->click();
    // Drops whatever the refused run showed, so that the comparison below covers the save alone.
    dialogs_.shown.clear();
    // Given without a suffix; the file is expected as rib.csv, so the save has to add it.
    dialogs_.savePath = dir_->filePath("rib");
    choose(kCsv);
    QCOMPARE(dialogs_.shown, QStringList{"save: Сохранить таблицу CSV"});
    const QByteArray csv = readAll(dir_->filePath("rib.csv"));
    // A header and 31 points: from 0 to 1500 mm in steps of 50 mm there are 1500 / 50 + 1 = 31.
    QCOMPARE(csv.count("\r\n"), 32);
    // The last point checked below is the rim. With a focus of 1500 mm, x² / (4f) = 1500² / 6000 =
    // 375 mm.
    QVERIFY(csv.startsWith("x_mm,y_mm\r\n0.000,0.000\r\n"));
    QVERIFY(csv.endsWith("1500.000,375.000\r\n"));
}

void TestBuildersOutputs::saveTemplate_data()
{
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("starts");

    QTest::newRow("PDF on A4") << "PDF, A4 (*.pdf)"
                               << "rib.pdf" << QByteArray("%PDF");
    // Same name and same first bytes as the A4 row; the two differ in the page size that
    // saveTemplate looks up.
    QTest::newRow("PDF on Letter") << "PDF, Letter (*.pdf)"
                                   << "rib.pdf" << QByteArray("%PDF");
    QTest::newRow("SVG") << "SVG (*.svg)"
                         << "rib.svg" << QByteArray("<?xml");
}

void TestBuildersOutputs::saveTemplate()
{
    QFETCH(QString, filter);
    QFETCH(QString, name);
    QFETCH(QByteArray, starts);

    form_->eDiameter->setText("1200");
    form_->eFd->setText("0.4");
    form_->bCalc1->click();
    dialogs_.savePath = dir_->filePath("rib");
    dialogs_.saveFilter = filter;
    choose(kTemplate);
    QCOMPARE(dialogs_.offeredFilters, QStringList({"PDF, A4 (*.pdf)", "PDF, Letter (*.pdf)", "SVG (*.svg)"}));
    // The drawing goes on after choose returns; the file is complete once the progress dialog has
    // gone, so it must not be read earlier.
    QTRY_COMPARE(form_->findChildren<QProgressDialog *>().size(), 0);
    const QByteArray file = readAll(dir_->filePath(name));
    QVERIFY(file.startsWith(starts));
    // Page widths in points of 1/72 inch: A4 is 210 / 25.4 × 72 ≈ 595, Letter is 8.5 × 72 = 612.
    if (name.endsWith(".pdf"))
        QVERIFY(file.contains(filter.contains("Letter") ? "/MediaBox [0 0 612" : "/MediaBox [0 0 595"));
}

void TestBuildersOutputs::aLongTemplateLeavesTheWindowAnswering_data()
{
    QTest::addColumn<QString>("filter");
    QTest::newRow("PDF") << "PDF, A4 (*.pdf)";
    QTest::newRow("SVG") << "SVG (*.svg)";
}

void TestBuildersOutputs::aLongTemplateLeavesTheWindowAnswering()
{
    // A 3 m dish at a step of 0.08 mm, near the most a template holds: seconds of drawing, on a
    // thread of its own.
    QFETCH(QString, filter);
    // From the vertex to the rim at 1500 mm this makes 1500 / 0.08 = 18750 steps.
    form_->eStep->setText("0.08");
    form_->bCalc1->click();
    dialogs_.savePath = dir_->filePath("rib");
    dialogs_.saveFilter = filter;
    choose(kTemplate);
    // The menu's entry has returned while the drawing goes on, and the window's events keep
    // coming meanwhile.
    QProgressDialog *progress = form_->findChild<QProgressDialog *>();
    QVERIFY(progress);
    QVERIFY(progress->isVisible());
    int beats = 0;
    QTimer beat;
    QObject::connect(&beat, &QTimer::timeout, [&] { ++beats; });
    beat.start(10);
    // The timer fires only if the event loop runs, so five beats of 10 ms show that the window's
    // thread is not held by the drawing. The dialog checked next shows that it was still going on.
    QTRY_VERIFY(beats >= 5);
    QVERIFY(form_->findChild<QProgressDialog *>());
    // Cancel, as a user presses it: the drawing stops, and no file, not even a part of one, is left.
    QPushButton *cancel = progress->findChild<QPushButton *>();
    QVERIFY(cancel);
    QCOMPARE(cancel->text(), "Отмена");
    cancel->click();
    QTRY_COMPARE_WITH_TIMEOUT(form_->findChildren<QProgressDialog *>().size(), 0, 60000);
    // Hidden files are listed too, so that a temporary file with a leading dot would also be
    // found.
    QVERIFY2(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).isEmpty(),
             qPrintable(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).join(' ')));
    // A cancel is not reported as an error: the save dialog stays the one dialog shown.
    QCOMPARE(dialogs_.shown, QStringList({"save: Сохранить шаблон ребра"}));
}

void TestBuildersOutputs::closingTheWindowStopsTheDrawing()
{
    form_->eStep->setText("0.08");
    form_->bCalc1->click();
    dialogs_.savePath = dir_->filePath("rib");
    choose(kTemplate);
    QVERIFY(form_->findChild<QProgressDialog *>());
    // The window goes while the drawing runs: it is stopped and waited for, and leaves no file.
    delete form_;
    form_ = nullptr;
    // Looked at without a wait: once the destructor has returned, nothing may be left to write or
    // remove.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestBuildersOutputs::cancelledSaveWritesNothing()
{
    form_->bCalc1->click();
    // An empty path is the recorder's way of answering a save dialog with cancel.
    dialogs_.savePath.clear();
    choose(kCsv);
    choose(kTemplate);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files), QStringList());
    QCOMPARE(dialogs_.shown, QStringList({"save: Сохранить таблицу CSV", "save: Сохранить шаблон ребра"}));
}

void TestBuildersOutputs::failedSaveKeepsTheFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a read-only file") << "read-only";
    QTest::newRow("a link to a FIFO") << "link to FIFO";
    QTest::newRow("a link to nothing") << "dangling link";
    QTest::newRow("a folder") << "folder";
}

void TestBuildersOutputs::failedSaveKeepsTheFile()
{
    QFETCH(QString, kind);
    const QString path = dir_->filePath("rib.csv");
    // Puts the obstacle at the very path of the save; "mine" is the content that the read-only
    // case expects to find again.
    FileTargets::make(kind, path, "mine");
    form_->bCalc1->click();
    dialogs_.savePath = path;
    choose(kCsv);
    const QMap<QString, QString> why{{"read-only", "書き込みが許されていないファイルです"},
                                     {"link to FIFO", "普通のファイルではありません"},
                                     {"dangling link", "リンクの先がありません"},
                                     {"folder", "フォルダーです"}};
    QCOMPARE(dialogs_.shown, QStringList({"save: Сохранить таблицу CSV",
                                          "error: " + path + " に書き込めません（" + why[kind] + "）."}));
    // A save that replaced the target, by removing the link or renaming a new file over it, would
    // change the kind found here.
    QCOMPARE(FileTargets::kindAt(path), kind);
    if (kind == "read-only") {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("mine"));
    }
}

void TestBuildersOutputs::profileWindow()
{
    form_->bCalc1->click();
    choose(kProfile);
    const QList<ProfileWindow *> windows = form_->findChildren<ProfileWindow *>();
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.first()->isVisible());
    QCOMPARE(windows.first()->windowTitle(), "Профиль параболы");
    // Each window is its own kind: a lookup of one finds no other.
    QCOMPARE(form_->findChildren<FluxWindow *>().size(), 0);
    QVERIFY(!qobject_cast<FluxWindow *>(static_cast<QObject *>(windows.first())));
    // It paints without trouble at its size and at another.
    QVERIFY(!windows.first()->grab().isNull());
    windows.first()->resize(300, 200);
    QVERIFY(!windows.first()->grab().isNull());
    QCOMPARE(dialogs_.shown, QStringList());
}

void TestBuildersOutputs::negativeDiameterIsRefused()
{
    form_->eDiameter->setText("-3000");
    form_->bCalc1->click();
    // choose requires an enabled entry, so a negative diameter still counts as a design for the
    // menu; the refusal comes when the entry is chosen, before any save dialog.
    choose(kTemplate);
    choose(kProfile);
    QCOMPARE(dialogs_.shown, QStringList({"message: リブの型紙は直径とf/D比が正の値のときだけ作れます",
                                          "message: 断面図は直径とf/D比が正の値のときだけ描けます"}));
    QCOMPARE(form_->findChildren<ProfileWindow *>().size(), 0);
}

QTEST_MAIN(TestBuildersOutputs)
#include "tst_buildersoutputs.moc"
