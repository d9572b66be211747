// The key filters of the number fields: typed characters, shortcuts, input methods, pasting.
#include "recordingdialogs.h"
#include "testsupport.h"
#include "ui/Main.h"

#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

// The tests put text into a field directly, send one kind of input, and compare what the field
// holds afterwards. Typed keys and input method commits are judged character by character; a paste
// is let through whole.
class TestKeyPressFilter : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void typing_data();
    void typing();
    void clipboardShortcutsDoNothing_data();
    void clipboardShortcutsDoNothing();
    void inputMethodCommitIsJudged();
    void pastingIsNotFiltered();

private:
    // Looks the field up by object name at any depth of the form; null if there is none of that
    // name.
    QLineEdit *field(const QString &name) const { return form_->findChild<QLineEdit *>(name); }

    RecordingDialogs dialogs_;
    TForm1 *form_ = nullptr;
};

// The window is not shown: the events are sent straight to the fields, so neither focus nor a
// visible page is needed.
void TestKeyPressFilter::init()
{
    form_ = new TForm1(dialogs_, builtInToolWindows);
}

void TestKeyPressFilter::cleanup()
{
    delete form_;
    form_ = nullptr;
}

// Each row gives the field, its text before, whether that text is selected, the key, and the text
// expected after. A refused key shows as unchanged text.
void TestKeyPressFilter::typing_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("before");
    QTest::addColumn<bool>("selectAll");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("after");

    QTest::newRow("point into 1296") << "eFreq"
                                     << "1296" << false << int(Qt::Key_Period) << "1296.";
    QTest::newRow("second point refused") << "eStep"
                                          << "50.0" << false << int(Qt::Key_Period) << "50.0";
    // The filter looks for a point in the whole text, not in what would remain once the selection
    // is replaced. Typing would have left a single point, yet the key is refused and 1.5 stays.
    QTest::newRow("point refused though the old one is selected") << "eFd"
                                                                  << "1.5" << true << int(Qt::Key_Period) << "1.5";
    QTest::newRow("digit replaces the selection") << "eFd"
                                                  << "1.5" << true << int(Qt::Key_7) << "7";
    QTest::newRow("minus refused") << "eDiameter2"
                                   << "" << false << int(Qt::Key_Minus) << "";
    QTest::newRow("comma refused") << "eDiameter2"
                                   << "" << false << int(Qt::Key_Comma) << "";
    // A point alone passes while typing although it is not yet a number; the filter judges
    // characters, not the finished value.
    QTest::newRow("lone point") << "eDiameter2"
                                << "" << false << int(Qt::Key_Period) << ".";
    // E is refused, so an exponent such as 12e3 cannot be typed, though it can be pasted.
    QTest::newRow("letter refused") << "eMHz"
                                    << "12" << false << int(Qt::Key_E) << "12";
    QTest::newRow("blank refused") << "eSunDb"
                                   << "4" << false << int(Qt::Key_Space) << "4";
    QTest::newRow("backspace on empty") << "eCold"
                                        << "" << false << int(Qt::Key_Backspace) << "";
    QTest::newRow("backspace deletes") << "eSun"
                                       << "1.61" << false << int(Qt::Key_Backspace) << "1.6";
    // Delete carries no character to judge, so it passes and removes the selected 55.
    QTest::newRow("delete is no character") << "eKouritsu"
                                            << "55" << true << int(Qt::Key_Delete) << "";
    QTest::newRow("Enter refused") << "eDepth2"
                                   << "1" << false << int(Qt::Key_Return) << "1";
    // The flux is a whole number, so even a first point is refused here, unlike in the other
    // fields.
    QTest::newRow("flux refuses a point") << "eSolarFlux"
                                          << "130" << false << int(Qt::Key_Period) << "130";
    QTest::newRow("flux takes a digit") << "eSolarFlux"
                                        << "130" << false << int(Qt::Key_5) << "1305";
    QTest::newRow("web address is not filtered") << "eWebUrl"
                                                 << "" << false << int(Qt::Key_Minus) << "-";
    QTest::newRow("results are not filtered") << "eFd2"
                                              << "" << false << int(Qt::Key_A) << "a";
}

void TestKeyPressFilter::typing()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, before);
    QFETCH(bool, selectAll);
    QFETCH(int, key);
    QFETCH(QString, after);

    QLineEdit *edit = field(fieldName);
    QVERIFY(edit);
    // setText() does not pass through the key filter and leaves the cursor at the end, where the
    // key then takes effect.
    edit->setText(before);
    if (selectAll)
        edit->selectAll();
    QTest::keyClick(edit, Qt::Key(key));
    QCOMPARE(edit->text(), after);
}

void TestKeyPressFilter::clipboardShortcutsDoNothing_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    // Platforms give such a key either its control character or no text at all.
    QTest::newRow("Ctrl+V") << int(Qt::Key_V) << QString(QChar(22));
    // With no text there is no character to refuse, so a filter that looked at the text alone
    // would let this paste through.
    QTest::newRow("Ctrl+V without text") << int(Qt::Key_V) << QString();
    QTest::newRow("Ctrl+X without text") << int(Qt::Key_X) << QString();
    // Control characters count from A as 1, so Ctrl+Z is 26 and Ctrl+V above is 22.
    QTest::newRow("Ctrl+Z") << int(Qt::Key_Z) << QString(QChar(26));
}

void TestKeyPressFilter::clipboardShortcutsDoNothing()
{
    QFETCH(int, key);
    QFETCH(QString, text);
    // Text the filter would refuse if typed; a paste that got through would change the 7 below.
    QApplication::clipboard()->setText(QStringLiteral("-5"));
    QLineEdit *edit = field(QStringLiteral("eFreq"));
    edit->setText(QStringLiteral("1296"));
    edit->selectAll();
    edit->insert(QStringLiteral("7")); // something for Ctrl+Z to undo
    // Built by hand because the test has to choose the event's text itself, which
    // QTest::keyClick() works out on its own.
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier, text);
    QApplication::sendEvent(edit, &press);
    // The 7 must stand: an undo would bring back 1296, and a paste would add the clipboard's -5.
    QCOMPARE(edit->text(), QStringLiteral("7"));
}

// A commit delivers several characters in one event without key presses. From 1a.2.- the a goes,
// the first point stays, the second is refused because one is already accepted, and so is the
// minus: 1.2 is left.
void TestKeyPressFilter::inputMethodCommitIsJudged()
{
    QLineEdit *edit = field(QStringLiteral("eFd"));
    edit->clear();
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("1a.2.-"));
    QApplication::sendEvent(edit, &commit);
    QCOMPARE(edit->text(), QStringLiteral("1.2"));
}

// The text holds a minus and an e, both refused when typed. Since a paste keeps them, code that
// reads a field cannot rely on the filter for a well-formed number.
void TestKeyPressFilter::pastingIsNotFiltered()
{
    QApplication::clipboard()->setText(QStringLiteral("-1.5e3"));
    QLineEdit *edit = field(QStringLiteral("eFd"));
    edit->setText(QStringLiteral("0.5"));
    edit->selectAll();
    edit->paste(); // what the context menu's paste does
    QCOMPARE(edit->text(), QStringLiteral("-1.5e3"));
}

// QTEST_MAIN creates the QApplication that the widgets and the clipboard need before the slots
// run.
QTEST_MAIN(TestKeyPressFilter)
#include "tst_keypressfilter.moc"
