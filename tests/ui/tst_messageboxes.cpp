// The real boxes: title, icon, text and one OK button; and the titles from the program's name.
#include "testsupport.h"
#include "ui/applicationtitle.h"
#include "ui/messageboxes.h"
#include "ui/qttexts.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QMenu>
#include <QTranslator>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

// Opens real modal boxes and looks at them from inside their own event loop. A box holds up its
// caller until it is closed, so a single-shot timer is set first; it fires while the box is up,
// copies what it sees into local variables and presses a button or a key. The checks on those
// variables follow once the call has returned. Titles and Qt's translated texts are tested without
// a box.
class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void boxes_data();
    void boxes();
    void longTextStaysWithinHalfTheScreen_data();
    void longTextStaysWithinHalfTheScreen();
    void titles_data();
    void titles();
    void qtTextsAreJapanese();
    void unsavedQuestion_data();
    void unsavedQuestion();
};

// Lets the enum be a column type in the test data of unsavedQuestion().
Q_DECLARE_METATYPE(UnsavedAnswer)

void TestMessageBoxes::boxes_data()
{
    // Picks the call in boxes(): 0 for showMessage(), 1 for showError(), anything else for
    // showMathError().
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("icon");

    QTest::newRow("message") << 0 << int(QMessageBox::NoIcon);
    QTest::newRow("default error") << 1 << int(QMessageBox::Critical);
    QTest::newRow("math error") << 2 << int(QMessageBox::Critical);
}

void TestMessageBoxes::boxes()
{
    QFETCH(int, kind);
    QFETCH(int, icon);

    const QString text = QStringLiteral("'1,5' は浮動小数点数ではありません.");
    QString seenTitle;
    QString seenText;
    // No icon has the value -1, while NoIcon is 0, so the "message" row cannot pass on a value
    // that was never filled in.
    int seenIcon = -1;
    int buttons = 0;
    bool defaultIsEscape = false;
    // Has to be set before the box opens, as nothing after that call runs until the box is closed.
    // The captures by reference are good because the function is still waiting in that call when
    // the timer fires.
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = int(box->icon());
        buttons = int(box->buttons().size());
        // Two null pointers would compare equal, so the default button is first checked to exist.
        // Being the escape button too, it lets Enter and Esc do the same.
        defaultIsEscape = box->defaultButton() && box->defaultButton() == box->escapeButton();
        box->defaultButton()->click();
    });

    MessageBoxes boxes;
    if (kind == 0)
        boxes.showMessage(text);
    else if (kind == 1)
        boxes.showError(text);
    else
        boxes.showMathError(text);

    const QString program = QCoreApplication::applicationFilePath();
    // The math error carries the file name with its extension, the other two the shortened title.
    QCOMPARE(seenTitle, kind == 2 ? programFileName(program) : applicationTitle(program));
    QCOMPARE(seenText, text);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(buttons, 1);
    QVERIFY(defaultIsEscape);
}

void TestMessageBoxes::longTextStaysWithinHalfTheScreen_data()
{
    QTest::addColumn<QString>("text");
    // Has no space inside the 200 digits, so wrapping at words alone could not keep the box
    // narrow.
    QTest::newRow("a pasted word of 200 characters") << "'" + QString(200, '7') + "' は浮動小数点数ではありません.";
    QTest::newRow("long words among short ones") << "a " + QString(120, 'x') + " b " + QString(90, 'y') + " c";
    QTest::newRow("a long sentence") << QString("周波数を入れて下さい ").repeated(30);
}

void TestMessageBoxes::longTextStaysWithinHalfTheScreen()
{
    QFETCH(QString, text);
    QRect frame;
    QRect area;
    bool labelInside = false;
    bool textFits = false;
    QString shown;
    // Waits 50 ms, not 0, so the box is laid out and placed before its geometry is read.
    QTimer::singleShot(50, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        // The frame geometry counts the window's borders and title bar, so the width limit and the
        // centring apply to the whole window.
        frame = box->frameGeometry();
        // Leaves out panels and taskbars, so half the width and the centre are measured on the
        // usable area.
        area = box->screen()->availableGeometry();
        auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        // The label lies inside the box, tall enough for all its lines at its width.
        labelInside = box->rect().contains(label->geometry());
        // heightForWidth() gives the height the wrapped text needs at the label's present width; a
        // larger value than the real height would mean lines cut off.
        textFits = label->heightForWidth(label->width()) <= label->height();
        shown = box->text();
        box->defaultButton()->click();
    });
    MessageBoxes().showError(text);

    QVERIFY2(frame.width() <= area.width() / 2, qPrintable(QString::number(frame.width())));
    QVERIFY(labelInside);
    QVERIFY(textFits);
    // The text is all there, only free to break inside its long words.
    QCOMPARE(QString(shown).remove(QChar(0x200B)), text);
    // The frame's centre is the screen's.
    QVERIFY2(qAbs(frame.center().x() - area.center().x()) <= 1 && qAbs(frame.center().y() - area.center().y()) <= 1,
             qPrintable(QString("%1,%2").arg(frame.center().x()).arg(frame.center().y())));
}

void TestMessageBoxes::titles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("applicationTitle");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("plain") << "/usr/bin/zorvan"
                           << "zorvan"
                           << "zorvan";
    // The first letter is kept as it is and the rest lowered, so ZORVAN gives Zorvan, while the
    // row above keeps its small z. The directory's spelling plays no part.
    QTest::newRow("capitals lowered but the first") << "/opt/ZorVan/ZORVAN.EXE"
                                                    << "Zorvan"
                                                    << "ZORVAN.EXE";
    QTest::newRow("only the last extension goes") << "/home/u/zorvan.1.05.exe"
                                                  << "zorvan.1.05"
                                                  << "zorvan.1.05.exe";
}

void TestMessageBoxes::titles()
{
    QFETCH(QString, path);
    QFETCH(QString, applicationTitle);
    QFETCH(QString, fileName);
    // The leading :: is needed because the fetched variable of the same name hides the function.
    QCOMPARE(::applicationTitle(path), applicationTitle);
    QCOMPARE(programFileName(path), fileName);
}

void TestMessageBoxes::qtTextsAreJapanese()
{
    QTranslator translator;
    QVERIFY(loadJapaneseQtTexts(translator));
    QApplication::installTranslator(&translator);
    QLineEdit field;
    // Made after the translator is installed, since the entries get their texts when the menu is
    // created. The menu is the caller's to delete, hence the scoped pointer.
    QScopedPointer<QMenu> menu(field.createStandardContextMenu());
    QStringList entries;
    for (const QAction *action : menu->actions())
        entries << action->text();
    // The texts are already copied, so the translator can go before the check, and a failure there
    // does not leave it installed.
    QApplication::removeTranslator(&translator);
    QVERIFY2(entries.join('|').contains("貼り付け"), qPrintable(entries.join('|')));
}

void TestMessageBoxes::unsavedQuestion_data()
{
    QTest::addColumn<int>("button"); // none for Esc
    QTest::addColumn<UnsavedAnswer>("answer");

    QTest::newRow("save") << int(QMessageBox::Save) << UnsavedAnswer::Save;
    QTest::newRow("discard") << int(QMessageBox::Discard) << UnsavedAnswer::Discard;
    QTest::newRow("cancel stays") << int(QMessageBox::Cancel) << UnsavedAnswer::Stay;
    // NoButton stands for no click at all: the test presses Esc instead and expects the same
    // answer as Cancel.
    QTest::newRow("Esc stays") << int(QMessageBox::NoButton) << UnsavedAnswer::Stay;
}

void TestMessageBoxes::unsavedQuestion()
{
    QFETCH(int, button);
    QFETCH(UnsavedAnswer, answer);

    bool staysByDefault = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        // Cancel must be both the default and the escape button, so that neither Enter nor Esc,
        // pressed in haste, saves or discards anything.
        staysByDefault = box->defaultButton() == box->button(QMessageBox::Cancel)
                         && box->escapeButton() == box->button(QMessageBox::Cancel);
        if (button == QMessageBox::NoButton)
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->button(QMessageBox::StandardButton(button))->click();
    });
    MessageBoxes boxes;
    // The call returns when the timer's click or key closes the box, so staysByDefault is filled
    // in by the time it is checked.
    QCOMPARE(boxes.askUnsaved(QStringLiteral("保存されていません")), answer);
    QVERIFY(staysByDefault);
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
