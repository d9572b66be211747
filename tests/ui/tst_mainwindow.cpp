// The window: state after start, layout, Tab order, the four calculation buttons and the guard.
#include "recordingdialogs.h"
#include "testsupport.h"
#include "ui/Main.h"
#include "ui/memotext.h"
#include "ui/theorytext.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTabWidget>

namespace {

// Every line gets its \r\n, the last one too, as the reports end in a line break.
QString crlfLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + "\r\n";
    return text;
}

// Reads the expected design report from the test data. The path is joined at compile time, so
// ZORVAN_TEST_DATA has to be a string literal.
QString startValueReport()
{
    QFile file(QStringLiteral(ZORVAN_TEST_DATA "/design-start-values.txt"));
    // QVERIFY returns without a value and cannot be used in a function that returns one, so a
    // missing file ends the whole run.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the start-value report");
    // The file is kept with bare \n line ends. With \r\n in it, this replacement would double the
    // \r.
    return QString::fromUtf8(file.readAll()).replace("\n", "\r\n");
}

} // namespace

// Tests press the buttons of a fresh window and compare whole texts: the two reports, the result
// fields and the recorded messages. The form is built in init() but not shown there, because
// showing it changes its state and some tests check the state before. The last test starts the
// program itself as a separate process.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void builtAndShown();
    void defaultTexts_data();
    void defaultTexts();
    void helpText();
    void fixedSizeDialog();
    void controlsDoNotOverlap();
    void tabOrderOfFirstPage();
    void designReport();
    void designMessagesAndErrorsLeaveTheReport_data();
    void designMessagesAndErrorsLeaveTheReport();
    void designMathErrors();
    void longTextIsReadWhole();
    void keysPressTheFocusedButton_data();
    void keysPressTheFocusedButton();
    void existingDish();
    void existingDishLeavesResultsOnFailure_data();
    void existingDishLeavesResultsOnFailure();
    void sunNoise();
    void sunNoiseMessagesAndFaults_data();
    void sunNoiseMessagesAndFaults();
    void programAnswersWithoutAWindow_data();
    void programAnswersWithoutAWindow();

private:
    RecordingDialogs dialogs_;
    TForm1 *form_ = nullptr;
};

void TestMainWindow::init()
{
    // The recorder lives as long as the test object, so messages of the test before have to be
    // cleared here.
    dialogs_.shown.clear();
    form_ = new TForm1(dialogs_, builtInToolWindows);
    // The measurement report prints the time, so it has to stand still.
    form_->setClock([] { return *readUtcTime("2025-02-16T10:00Z"); });
}

void TestMainWindow::cleanup()
{
    delete form_;
    form_ = nullptr;
}

void TestMainWindow::builtAndShown()
{
    // Before the first show the window still has its plain title, the later pages in front and no
    // help text.
    QCOMPARE(form_->windowTitle(), "Form1");
    QCOMPARE(form_->PageControl1->currentWidget(), form_->TabSheet4);
    QCOMPARE(form_->PageControl2->currentWidget(), form_->TabSheet6);
    QCOMPARE(form_->Memo2->toPlainText(), QString());

    // Showing the window sets the title and brings the first page of both page controls to the
    // front.
    form_->show();
    QCOMPARE(form_->windowTitle(), "Zorvan  ver1.05a");
    QCOMPARE(form_->PageControl1->currentWidget(), form_->TabSheet1);
    QCOMPARE(form_->PageControl2->currentWidget(), form_->TabSheet5);
    // Starting up must not raise a message.
    QCOMPARE(dialogs_.shown, QStringList());

    const QStringList pages{form_->PageControl1->tabText(0), form_->PageControl1->tabText(1),
                            form_->PageControl1->tabText(2), form_->PageControl1->tabText(3),
                            form_->PageControl2->tabText(0), form_->PageControl2->tabText(1)};
    QCOMPARE(pages, QStringList({"Вычисление 1", "Вычисление 2", "G/T", "Немного теории", "Вольты(AF)", "Децибелы"}));
}

void TestMainWindow::defaultTexts_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");

    // Each entry is the field's name and its text around one equals sign. Nothing after the sign
    // means that the field starts empty, as the inputs and results of the second page do.
    const QStringList filled{"eFreq=1296", "eDiameter=3000", "eKouritsu=55",   "eFd=0.5",
                             "eStep=50.0", "eMHz=1296",      "eSolarFlux=130", "eSun=1.61",
                             "eCold=1.0",  "eSunDb=4.14",    "eDiameter2=",    "eDepth2=",
                             "eFd2=",      "eFocus2=",       "eKaikouKaku=",   "ePassLoss="};
    for (const QString &entry : filled)
        QTest::newRow(qPrintable(entry.section('=', 0, 0))) << entry.section('=', 0, 0) << entry.section('=', 1);
}

void TestMainWindow::defaultTexts()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    form_->show();
    QLineEdit *edit = form_->findChild<QLineEdit *>(field);
    QVERIFY(edit);
    QCOMPARE(edit->text(), text);
    // Both report memos stay empty until a calculation is asked for.
    QCOMPARE(form_->Memo1->toPlainText(), QString());
    QCOMPARE(form_->Memo3->toPlainText(), QString());
}

void TestMainWindow::helpText()
{
    form_->show();
    const QString text = memoText(form_->Memo2);
    QVERIFY(text.startsWith("このソフトは、パラボラアンテナを自作するときに必要な計算をするためのものです。\r\n"));
    QVERIFY(text.endsWith("\r\n"));
    // The page's own 51 lines, then the help of every window under its name on the screen.
    QVERIFY(text.startsWith(QString::fromUtf8(TheoryText)));
    // Guards the length of the page's own text, so that a line lost or added there is noticed.
    QCOMPARE(QString::fromUtf8(TheoryText).count("\r\n"), 51);
    // Equal counts mean that each \n is part of a \r\n; one bare \n would make the right side
    // larger.
    QCOMPARE(text.count("\r\n"), text.count('\n'));
    // The names must stand in the help as they appear on the screen, in their quotes, so renaming
    // a button or menu entry means changing the help as well.
    for (const char *name :
         {"「Вычислить」", "「Копировать」", "「Перейти」", "「Облучатель…」", "「Точки профиля…」", "「Станция…」",
          "「Солнечный поток на частоте…」", "「Серия…」", "「Журнал…」", "「О программе…」", "「Открыть в серии」",
          "「Сохранить в журнал」", "「Подставить」", "「В расчёт」", "「Сохранить шаблон ребра…」"})
        QVERIFY2(text.contains(QString::fromUtf8(name)), name);
    QVERIFY(text.contains("4.58db"));
    QVERIFY(text.contains("-(10 + 4.58)db"));
    QCOMPARE(form_->Memo2->verticalScrollBar()->value(), 0);

    // Laid out when its page is first shown, not at start-up, and then from its first line.
    QCOMPARE(form_->Memo2->document()->firstBlock().layout()->lineCount(), 0);
    form_->PageControl1->setCurrentWidget(form_->TabSheet3);
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    // Layout follows when the event loop runs, so the count is waited for instead of read once.
    QTRY_VERIFY(form_->Memo2->document()->firstBlock().layout()->lineCount() > 0);
    QCOMPARE(form_->Memo2->verticalScrollBar()->value(), 0);
    QCOMPARE(form_->Memo2->textCursor().position(), 0);
    // Shown as text to read, not all selected.
    QVERIFY(!form_->Memo2->textCursor().hasSelection());
}

void TestMainWindow::fixedSizeDialog()
{
    // Equal limits leave no size to drag to.
    QCOMPARE(form_->minimumSize(), form_->maximumSize());
    // The layout is designed for text 18 pixels high; the window scales with the font.
    const double scale = QFontMetrics(form_->font()).height() / 18.0;
    QCOMPARE(form_->size(), QSize(qRound(632 * scale), qRound(453 * scale)));
    const Qt::WindowFlags flags = form_->windowFlags();
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!form_->Image1->pixmap().isNull());
    // The picture keeps its 32 by 32 pixels whatever the font.
    QCOMPARE(form_->Image1->pixmap().size(), QSize(32, 32));
}

void TestMainWindow::controlsDoNotOverlap()
{
    form_->show();
    for (QWidget *page : {static_cast<QWidget *>(form_->TabSheet1), static_cast<QWidget *>(form_->TabSheet2),
                          static_cast<QWidget *>(form_->TabSheet4), static_cast<QWidget *>(form_->TabSheet3),
                          static_cast<QWidget *>(form_->TabSheet5), static_cast<QWidget *>(form_->TabSheet6)}) {
        // geometry() is relative to the parent, so direct children of one page can be compared
        // with each other. Deeper ones, such as the inside of a memo, count from another origin
        // and lie within their parent anyway.
        const QList<QWidget *> controls = page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
        for (QWidget *control : controls) {
            const QString name = control->objectName();
            // Width below the size hint would cut the text off. Labels that carry a picture are
            // left out, as they have no text to cut.
            if (auto *label = qobject_cast<QLabel *>(control); label && label->pixmap().isNull())
                QVERIFY2(label->width() >= label->sizeHint().width(), qPrintable(name));
            if (auto *button = qobject_cast<QPushButton *>(control))
                QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(name));
            for (QWidget *other : controls) {
                // A control always intersects itself, so it is skipped.
                if (other != control)
                    QVERIFY2(!control->geometry().intersects(other->geometry()),
                             qPrintable(name + " overlaps " + other->objectName()));
            }
        }
    }
    // Each page's controls stay inside the page, which the page control shows whole.
    for (QWidget *page : {form_->TabSheet1, form_->TabSheet2, form_->TabSheet4, form_->TabSheet3}) {
        // The page is brought to the front first, because a tab widget gives its size to the page
        // on view; a page behind could still have an old one.
        form_->PageControl1->setCurrentWidget(page);
        for (QWidget *control : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            QVERIFY2(page->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }
}

void TestMainWindow::tabOrderOfFirstPage()
{
    form_->show();
    // Tab moves the focus in the active window alone, so without this and the wait below
    // focusWidget() could be null.
    QApplication::setActiveWindow(form_);
    QVERIFY(QTest::qWaitForWindowActive(form_));
    form_->eFreq->setFocus();
    QStringList order{QApplication::focusWidget()->objectName()};
    // Seven presses add seven names to the first. The order includes Memo1 followed by bCopy, so
    // Tab must leave the memo and not be taken as text.
    for (int i = 0; i < 7; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    QCOMPARE(order, QStringList({"eFreq", "eDiameter", "eKouritsu", "eFd", "bCalc1", "Memo1", "bCopy", "eStep"}));
}

void TestMainWindow::designReport()
{
    form_->show();
    // A step of 0.1 gives a report long enough to scroll. From its end, the second calculation has
    // to replace the text, not add to it, and return to the first line.
    form_->eStep->setText("0.1");
    form_->bCalc1->click();
    form_->Memo1->verticalScrollBar()->setValue(form_->Memo1->verticalScrollBar()->maximum());
    form_->eStep->setText("50.0");
    form_->bCalc1->click();
    // Compared whole with the stored report, so a change in any figure, blank or line end shows.
    QCOMPARE(memoText(form_->Memo1), startValueReport());
    QCOMPARE(form_->Memo1->verticalScrollBar()->value(), 0);
    QCOMPARE(dialogs_.shown, QStringList());
}

// The recorder puts the kind before the text: "message: " for a field the program itself finds
// wanting, "error: " for a fault that the guard catches.
void TestMainWindow::designMessagesAndErrorsLeaveTheReport_data()
{
    QTest::addColumn<QString>("freq");
    QTest::addColumn<QString>("shown");

    QTest::newRow("message") << ""
                             << "message: 周波数を入れて下さい";
    // The comma makes the whole text no number; it is not read as 1.
    QTest::newRow("conversion error") << "1,5"
                                      << "error: '1,5' は浮動小数点数ではありません.";
    // A 1 and 300 zeros, 10 to the power 300, is still within a double's limit of about 1.8e308,
    // but its square is not.
    QTest::newRow("overflow") << "1" + QString(300, '0') << "error: 浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.";
}

void TestMainWindow::designMessagesAndErrorsLeaveTheReport()
{
    QFETCH(QString, freq);
    QFETCH(QString, shown);

    form_->show();
    form_->bCalc1->click();
    // A good report comes first, so the failing click has something it could spoil.
    const QString report = memoText(form_->Memo1);
    form_->eFreq->setText(freq);
    form_->bCalc1->click();
    // taken() also empties the recorder, so the same call after the next click sees that click's
    // messages alone.
    QCOMPARE(dialogs_.taken(), QStringList{shown});
    QCOMPARE(memoText(form_->Memo1), report);

    // The guard let the program go on: the next click works.
    form_->eFreq->setText("5760");
    form_->bCalc1->click();
    QCOMPARE(dialogs_.taken(), QStringList());
    QVERIFY(memoText(form_->Memo1).startsWith("Частота 5760.00 MHz\r\n"));
}

void TestMainWindow::longTextIsReadWhole()
{
    // Past the widget's default cut at 32767 characters only zeros would be left.
    form_->show();
    // Leading zeros leave the value at 5760, so the right frequency in the report proves that the
    // end of the text was read.
    form_->eFreq->setText(QString(40000, '0') + "5760");
    form_->bCalc1->click();
    QCOMPARE(dialogs_.taken(), QStringList());
    QVERIFY(memoText(form_->Memo1).startsWith("Частота 5760.00 MHz\r\n"));
}

// Key and modifier travel as plain ints, which the data table can hold without registering a type,
// and are cast back in the test.
void TestMainWindow::keysPressTheFocusedButton_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    // The keypad's Enter is another key code than Return and carries the keypad modifier.
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
}

void TestMainWindow::keysPressTheFocusedButton()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    form_->show();
    QVERIFY(QTest::qWaitForWindowExposed(form_));
    form_->bCalc1->setFocus();
    // The press goes to the focused button itself, and the start values must give the report just
    // as a mouse click would.
    QTest::keyClick(form_->bCalc1, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    // Waits for the report, so it may also arrive through the event loop.
    QTRY_VERIFY(memoText(form_->Memo1).startsWith("Частота 1296.00 MHz\r\n"));
    QCOMPARE(dialogs_.taken(), QStringList());
}

// A negative efficiency makes both the logarithm and the root fail. Unlike the faults above, these
// two do not stop the report: each is announced in order, and the line concerned shows NAN with
// its sign.
void TestMainWindow::designMathErrors()
{
    form_->show();
    form_->eKouritsu->setText("-55");
    form_->bCalc1->click();
    QCOMPARE(dialogs_.shown, QStringList({"math: log10: DOMAIN error", "math: sqrt: DOMAIN error"}));
    QVERIFY(memoText(form_->Memo1).contains("Усил -NAN dbi\r\nУг.3дБ +NAN гр\r\n"));
}

// The expected figures can be checked by hand. The focal length is 1000² / (16 · 300) = 208.33,
// and divided by the diameter it gives 0.21. The edge lies 208.33 + 300 = 508.33 from the focus,
// and 20 · log10(508.33 / 208.33) = 7.75 db.
void TestMainWindow::existingDish()
{
    form_->show();
    form_->eDiameter2->setText("1000");
    form_->eDepth2->setText("300");
    form_->bCalc2->click();
    QCOMPARE(QStringList(
                 {form_->eFd2->text(), form_->eFocus2->text(), form_->eKaikouKaku->text(), form_->ePassLoss->text()}),
             QStringList({"0.21", "208.33", "200.78", "7.75"}));
    QCOMPARE(dialogs_.shown, QStringList());
}

void TestMainWindow::existingDishLeavesResultsOnFailure_data()
{
    QTest::addColumn<QString>("diameter");
    QTest::addColumn<QString>("depth");
    QTest::addColumn<QString>("shown");

    QTest::newRow("depth emptied") << "3000"
                                   << ""
                                   << "message: 深さを入れて下さい";
    QTest::newRow("diameter no number") << "3,0"
                                        << "1"
                                        << "error: '3,0' は浮動小数点数ではありません.";
    // The diameter can be read, but its square of 1e400 is past the range of a double, so the
    // fault arises in the calculation and not in the conversion.
    QTest::newRow("focal length overflows") << "1e200"
                                            << "1"
                                            << "error: 浮動小数点数のｵｰﾊﾞｰﾌﾛｰ.";
}

// Fills the four results with a good dish first, 3000² / (16 · 468.75) = 1200, then makes the
// calculation fail. All four must keep the old figures: a fault halfway may not leave a mixture of
// old and new.
void TestMainWindow::existingDishLeavesResultsOnFailure()
{
    QFETCH(QString, diameter);
    QFETCH(QString, depth);
    QFETCH(QString, shown);

    form_->show();
    form_->eDiameter2->setText("3000");
    form_->eDepth2->setText("468.75");
    form_->bCalc2->click();
    form_->eDiameter2->setText(diameter);
    form_->eDepth2->setText(depth);
    form_->bCalc2->click();
    QCOMPARE(dialogs_.shown, QStringList{shown});
    QCOMPARE(QStringList(
                 {form_->eFd2->text(), form_->eFocus2->text(), form_->eKaikouKaku->text(), form_->ePassLoss->text()}),
             QStringList({"0.40", "1200.00", "128.03", "2.86"}));
}

// Both pages must agree: 20 · log10(1.61 / 1.00) = 4.14 db, the same figure the decibels page has
// in its field, so G/T is -1.01 on both. EL and AZ are blank because this test gives no station
// locator.
void TestMainWindow::sunNoise()
{
    form_->show();
    form_->bCalc3->click();
    QCOMPARE(memoText(form_->Memo3),
             crlfLines({"Измерение: дата и время 2025-02-16 @ 10:00 UTC", "EL=      AZ=    ", "Частота= 1296 MHz",
                        "Solar FLUX= 130 ", "Солн = 1.61 В ", "Холодное небо  = 1.00 В", " ", "Шум Солнца = 4.14 db ",
                        "G/T = -1.01  db/k  "}));
    // The decibels page replaces the whole report.
    form_->bCalc4->click();
    // The blanks at the line ends and around the equals signs differ between the two reports and
    // are part of the expected text.
    QCOMPARE(memoText(form_->Memo3),
             crlfLines({"Измерение: дата и время 2025-02-16 @ 10:00 UTC", "EL=      AZ=    ", "Частота= 1296 MHz",
                        "Solar FLUX = 130", "Шум Солнца = 4.14 db ", " ", "G/T = -1.01  db/k  "}));
    QCOMPARE(dialogs_.shown, QStringList());
}

void TestMainWindow::sunNoiseMessagesAndFaults_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    // Chooses the button to press: bCalc4 of the decibels page if true, bCalc3 of the volts page
    // if false.
    QTest::addColumn<bool>("decibels");
    QTest::addColumn<QString>("shown");

    QTest::newRow("volts: sun emptied") << "eSun"
                                        << "" << false << "message: サンのAF電圧を入れてください";
    // Zero is a readable number, so it gets past the check for an empty field and fails in the
    // division.
    QTest::newRow("volts: cold sky zero") << "eCold"
                                          << "0" << false << "error: 0 による浮動小数点数除算.";
    // 3000000000 lies above 2147483647, the largest signed 32-bit number, and must be refused, not
    // wrap round to a negative flux.
    QTest::newRow("decibels: flux beyond 32 bits")
        << "eSolarFlux"
        << "3000000000" << true << "message: ソーラーフラックスにエラーがあります";
    // Not empty, but its value is zero; the check has to look at the number and not at the text.
    QTest::newRow("decibels: frequency zero") << "eMHz"
                                              << "000" << true << "message: 周波数を入れてください";
}

void TestMainWindow::sunNoiseMessagesAndFaults()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, decibels);
    QFETCH(QString, shown);

    form_->show();
    // The volts page writes the report to be kept, also for the rows that then fail on the
    // decibels page, as both share Memo3.
    form_->bCalc3->click();
    const QString report = memoText(form_->Memo3);
    form_->findChild<QLineEdit *>(field)->setText(text);
    (decibels ? form_->bCalc4 : form_->bCalc3)->click();
    QCOMPARE(dialogs_.shown, QStringList{shown});
    QCOMPARE(memoText(form_->Memo3), report);
}

// Status is 0 for an answer, 64 for a wrong command line and 1 when no screen can be opened. Rows
// other than the last two have to be answered before a screen is needed.
void TestMainWindow::programAnswersWithoutAWindow_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display"); // "" for none at all
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");
    const QString noScreen = "zorvan: 画面を開けません（DISPLAY か WAYLAND_DISPLAY の画面に接続できません）。"
                             "画面なしでは zorvan-calc で計算できます\n";
    QTest::newRow("--version") << QStringList{"--version"} << "" << 0 << "zorvan " ZORVAN_VERSION "\n"
                               << "";
    QTest::newRow("--help")
        << QStringList{"--help"} << "" << 0
        << "使い方: zorvan [--help | --version]\n"
           "パラボラアンテナの設計、今あるパラボラの計算、太陽雑音による G/T の測定の窓を開きます。\n"
           "画面なしで計算するときは zorvan-calc を使います（zorvan-calc --help）。\n"
        << "";
    QTest::newRow("an unknown option") << QStringList{"--bogus"} << "" << 64 << ""
                                       << "zorvan: 不明なオプションです: '--bogus'（zorvan --help を参照）\n";
    // The option exists but takes no value, so with one it counts as unknown, and the message
    // quotes it whole.
    QTest::newRow("a value to a flag of Qt's")
        << QStringList{"-reverse=1"} << "" << 64 << ""
        << "zorvan: 不明なオプションです: '-reverse=1'（zorvan --help を参照）\n";
    QTest::newRow("an argument") << QStringList{"dish.csv"} << "" << 64 << ""
                                 << "zorvan: 余分な引数です: 'dish.csv'（zorvan --help を参照）\n";
    QTest::newRow("Qt's option without its value")
        << QStringList{"-style"} << "" << 64 << ""
        << "zorvan: オプション '-style' に値がありません（zorvan --help を参照）\n";
    // Qt's options are accepted with one dash or two, and with the value as the next argument or
    // after an equals sign. None of them may be mistaken for the program's own or for an extra
    // argument.
    QTest::newRow("Qt's own options go to Qt")
        << QStringList{"-platform", "offscreen", "--reverse", "-style=Fusion", "--version"} << "" << 0
        << "zorvan " ZORVAN_VERSION "\n"
        << "";
    QTest::newRow("no display") << QStringList() << "" << 1 << "" << noScreen;
    // Relies on no X server running as display 97 on the test machine.
    QTest::newRow("a display that is not there") << QStringList() << ":97" << 1 << "" << noScreen;
}

void TestMainWindow::programAnswersWithoutAWindow()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The child must not inherit the screen or the platform of the test run, or it would open its
    // window and not exit. XDG_RUNTIME_DIR goes too, because a Wayland socket can be found there
    // without WAYLAND_DISPLAY.
    for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"})
        environment.remove(name);
    // An empty column leaves DISPLAY unset instead of setting it to an empty text.
    if (!display.isEmpty())
        environment.insert("DISPLAY", display);
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZORVAN), arguments);
    // False if the program could not be started as well as after 20 seconds, so a window left open
    // fails the test and does not hang it.
    QVERIFY(program.waitForFinished(20000));
    // Qt aborts the process when it cannot load a platform for the screen. A normal exit shows
    // that the program gave its own answer instead.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), status);
    // Both streams are compared whole and apart, so a stray warning from Qt or an answer on the
    // wrong stream fails.
    QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), out);
    QCOMPARE(QString::fromUtf8(program.readAllStandardError()), err);
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
