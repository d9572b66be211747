// The real boxes: title, icon, text and one OK button; and the titles from the program's name.
#include "testsupport.h"
#include "ui/applicationtitle.h"
#include "ui/messageboxes.h"
#include "ui/qttexts.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTranslator>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

class TestMessageBoxes : public QObject
{
    Q_OBJECT

private slots:
    void boxes_data();
    void boxes();
    void titles_data();
    void titles();
    void qtTextsAreJapanese();
};

void TestMessageBoxes::boxes_data()
{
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
    int seenIcon = -1;
    int buttons = 0;
    bool defaultIsEscape = false;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        QVERIFY(box);
        seenTitle = box->windowTitle();
        seenText = box->text();
        seenIcon = int(box->icon());
        buttons = int(box->buttons().size());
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
    QCOMPARE(seenTitle, kind == 2 ? programFileName(program) : applicationTitle(program));
    QCOMPARE(seenText, text);
    QCOMPARE(seenIcon, icon);
    QCOMPARE(buttons, 1);
    QVERIFY(defaultIsEscape);
}

void TestMessageBoxes::titles_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("applicationTitle");
    QTest::addColumn<QString>("fileName");

    QTest::newRow("plain") << "/usr/bin/zorvan" << "zorvan" << "zorvan";
    QTest::newRow("capitals lowered but the first") << "/opt/ZorVan/ZORVAN.EXE" << "Zorvan" << "ZORVAN.EXE";
    QTest::newRow("only the last extension goes") << "/home/u/zorvan.1.05.exe" << "zorvan.1.05" << "zorvan.1.05.exe";
}

void TestMessageBoxes::titles()
{
    QFETCH(QString, path);
    QFETCH(QString, applicationTitle);
    QFETCH(QString, fileName);
    QCOMPARE(::applicationTitle(path), applicationTitle);
    QCOMPARE(programFileName(path), fileName);
}

void TestMessageBoxes::qtTextsAreJapanese()
{
    QTranslator translator;
    QVERIFY(loadJapaneseQtTexts(translator));
    QApplication::installTranslator(&translator);
    QLineEdit field;
    QScopedPointer<QMenu> menu(field.createStandardContextMenu());
    QStringList entries;
    for (const QAction *action : menu->actions())
        entries << action->text();
    QApplication::removeTranslator(&translator);
    QVERIFY2(entries.join('|').contains("貼り付け"), qPrintable(entries.join('|')));
}

QTEST_MAIN(TestMessageBoxes)
#include "tst_messageboxes.moc"
