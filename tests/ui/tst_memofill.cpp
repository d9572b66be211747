// Long reports go into the box by parts; whatever needs the whole text gets all of it.
#include "recordingdialogs.h"
#include "testsupport.h"
#include "ui/Main.h"
#include "ui/memofill.h"
#include "ui/memotext.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>

namespace {

// Feeds reports of numbered lines to a MemoFill and compares the text box with the same lines
// joined by memoTextOf(). Sizes are taken from the filler's own limits, so a report falls on the
// wanted side of being put in whole or by parts. Parts go in while the event loop runs: a check
// made straight after setLines() sees the first part, and QTRY_VERIFY lets the others in. The last
// test does the same through the main window and the clipboard.
ReportLines numberedLines(int count, const std::string &tag)
{
    ReportLines lines;
    for (int i = 0; i < count; ++i)
        lines.push_back(tag + std::to_string(i));
    return lines;
}

// The last line gets its line end too, so one line "short" gives "short\r\n" and an empty report
// gives an empty string.
QString memoTextOf(const ReportLines &lines)
{
    QString text;
    for (const std::string &line : lines)
        text += QString::fromStdString(line) + "\r\n";
    return text;
}

} // namespace

class TestMemoFill : public QObject
{
    Q_OBJECT

private slots:
    void longReportGoesInByParts();
    void keysTakeTheWholeText_data();
    void keysTakeTheWholeText();
    void newReportReplacesOneGoingIn();
    void windowCopiesTheWholeReport_data();
    void windowCopiesTheWholeReport();
};

void TestMemoFill::longReportGoesInByParts()
{
    QPlainTextEdit memo;
    memo.setReadOnly(true);
    memo.resize(300, 200);
    memo.show();
    MemoFill fill(&memo);
    QSignalSpy filled(&fill, &MemoFill::filled);

    // Up to the limit, whole at once.
    const ReportLines whole = numberedLines(MemoFill::kWholeLines, "w");
    // Exactly the limit, the largest report still put in whole. No events run before the checks,
    // so filled() must have been emitted inside the call.
    fill.setLines(whole);
    QVERIFY(!fill.filling());
    QCOMPARE(filled.count(), 1);
    QCOMPARE(memoText(&memo), memoTextOf(whole));

    // Past it, the first part at once with the view on the first line, the rest between events.
    const ReportLines lines = numberedLines(5 * MemoFill::kPartLines + 7, "row ");
    fill.setLines(lines);
    QVERIFY(fill.filling());
    // The line end after the last line of the part opens one more, empty block, hence the + 1.
    QCOMPARE(memo.document()->blockCount(), MemoFill::kPartLines + 1);
    QCOMPARE(memo.verticalScrollBar()->value(), 0);
    QTRY_VERIFY(!fill.filling());
    // The spy counts from the start of the test: one signal for the whole report and one for this,
    // not one for each part.
    QCOMPARE(filled.count(), 2);
    QCOMPARE(memoText(&memo), memoTextOf(lines));
    // The parts did not move the view or the cursor, and left nothing to undo.
    QCOMPARE(memo.verticalScrollBar()->value(), 0);
    QCOMPARE(memo.textCursor().position(), 0);
    QVERIFY(!memo.document()->isUndoAvailable());
}

void TestMemoFill::keysTakeTheWholeText_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<bool>("selectsAll");
    QTest::newRow("select all") << QKeySequence(QKeySequence::SelectAll) << true;
    QTest::newRow("copy") << QKeySequence(QKeySequence::Copy) << false;
    QTest::newRow("to the end") << QKeySequence(QKeySequence::MoveToEndOfDocument) << false;
    QTest::newRow("select to the end") << QKeySequence(QKeySequence::SelectEndOfDocument) << true;
}

void TestMemoFill::keysTakeTheWholeText()
{
    QFETCH(QKeySequence, keys);
    QFETCH(bool, selectsAll);
    QPlainTextEdit memo;
    memo.setReadOnly(true);
    // A read-only box takes selection by mouse alone by default; the keyboard flag is needed for
    // the cursor keys to work.
    memo.setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    memo.show();
    // Waiting runs the event loop, so it is done before the fill starts; afterwards it could let
    // the parts in before the key is pressed.
    QVERIFY(QTest::qWaitForWindowExposed(&memo));
    MemoFill fill(&memo);
    const ReportLines lines = numberedLines(3 * MemoFill::kPartLines, "x");
    fill.setLines(lines);
    QVERIFY(fill.filling());

    QTest::keySequence(&memo, keys);
    // Checked without waiting: the key press itself has to bring in the rest of the text.
    QVERIFY(!fill.filling());
    QCOMPARE(memoText(&memo), memoTextOf(lines));
    // Sizes are compared, not strings, because selectedText() has U+2029 where toPlainText() has a
    // line feed. Both are one character, so the lengths agree.
    if (selectsAll)
        QCOMPARE(memo.textCursor().selectedText().size(), memo.toPlainText().size());
    // characterCount() includes the final block's separator, so the last cursor position is one
    // less: an empty document counts 1 and its cursor stands at 0.
    if (keys == QKeySequence(QKeySequence::MoveToEndOfDocument))
        QCOMPARE(memo.textCursor().position(), memo.document()->characterCount() - 1);
}

void TestMemoFill::newReportReplacesOneGoingIn()
{
    QPlainTextEdit memo;
    MemoFill fill(&memo);
    fill.setLines(numberedLines(4 * MemoFill::kPartLines, "old "));
    const ReportLines now = numberedLines(2 * MemoFill::kPartLines + 1, "new ");
    // Comes while the old report is still going in. The exact comparison below fails if a single
    // "old" line stays or arrives later.
    fill.setLines(now);
    QTRY_VERIFY(!fill.filling());
    QCOMPARE(memoText(&memo), memoTextOf(now));
    // A short one stops the parts of a long one at once.
    fill.setLines(numberedLines(4 * MemoFill::kPartLines, "old "));
    fill.setLines({"short"});
    QVERIFY(!fill.filling());
    // Gives the event loop time in which a leftover part of the long report would show itself.
    QTest::qWait(50);
    QCOMPARE(memoText(&memo), QString("short\r\n"));
}

void TestMemoFill::windowCopiesTheWholeReport_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("lineEnd");
    // Both ways expect "\r\n", though the text Qt itself takes from a document has bare line
    // feeds.
    QTest::newRow("the copy button") << "button"
                                     << "\r\n";
    QTest::newRow("the context menu's select all and copy") << "menu"
                                                            << "\r\n";
}

void TestMemoFill::windowCopiesTheWholeReport()
{
    QFETCH(QString, way);
    QFETCH(QString, lineEnd);
    // Keeps text left from an earlier row from passing for this copy.
    QApplication::clipboard()->clear();
    RecordingDialogs dialogs;
    TForm1 form(dialogs, builtInToolWindows);
    form.show();
    // 15001 rows are whole when the click returns; 100001 are not.
    form.eStep->setText("0.1");
    form.bCalc1->click();
    QVERIFY(!form.Memo1Fill->filling());
    form.eStep->setText("0.0150001");
    form.bCalc1->click();
    // The precondition of the test: copying starts while part of the report is still outside the
    // box.
    QVERIFY(form.Memo1Fill->filling());

    if (way == "button") {
        form.bCopy->click();
    } else {
        // As a user does it: "select all" from the menu, then "copy" from the menu again.
        for (const char *entry : {"select-all", "edit-copy"}) {
            // Made anew for each entry, so the copy entry is looked up with the selection already
            // in place. The menu belongs to the caller, and the action is triggered before the
            // menu is deleted.
            QMenu *menu = form.createReportMenu();
            QAction *chosen = nullptr;
            for (QAction *action : menu->actions()) {
                if (action->objectName() == entry)
                    chosen = action;
            }
            QVERIFY(chosen && chosen->isEnabled());
            chosen->trigger();
            delete menu;
        }
    }
    QVERIFY(!form.Memo1Fill->filling());
    const QString copied = QApplication::clipboard()->text();
    // Every line ends in a line end, so this counts lines: 100001 rows and 13 others, 100014 in
    // all.
    QCOMPARE(copied.count(lineEnd), 100001 + 13);
    QVERIFY(copied.contains("1500.00 , 375.00 " + lineEnd));
    QVERIFY(copied.endsWith("Длина ребра 1560.34 mm" + lineEnd));
    QCOMPARE(dialogs.shown, QStringList());
}

QTEST_MAIN(TestMemoFill)
#include "tst_memofill.moc"
