// Manual-page text that groff can set: escaped, and breakable inside Japanese.
#include "runtime/manualpage.h"
#include "testsupport.h"

// Each row pairs UTF-8 input with the exact roff source that roffText must return: characters
// special to groff are escaped, and the break point \: is put between wide characters. Both
// columns are byte arrays so that broken UTF-8 can be passed in and compared unchanged.
class TestManualPage : public QObject
{
    Q_OBJECT

private slots:
    void roffText_data();
    void roffText();
};

void TestManualPage::roffText_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("roff");

    QTest::newRow("dashes and backslashes") << QByteArray("--fd a\\b") << QByteArray("\\-\\-fd a\\eb");
    // groff takes a dot or apostrophe at the start of a line as a request. The zero-width \&
    // shields it, and this is needed after every newline, not just at the start of the text.
    QTest::newRow("a control character first") << QByteArray(".ini\n'x") << QByteArray("\\&.ini\n\\&'x");
    QTest::newRow("a dot within the line") << QByteArray("Quenlo.ini") << QByteArray("Quenlo.ini");
    // The last character gets no break, so three characters have two.
    QTest::newRow("a break after each wide character") << QByteArray("設定は") << QByteArray("設\\:定\\:は");
    QTest::newRow("none before closing punctuation")
        << QByteArray("設定、記録。") << QByteArray("設\\:定、\\:記\\:録。");
    QTest::newRow("none after opening punctuation") << QByteArray("（初期値）") << QByteArray("（初\\:期\\:値）");
    QTest::newRow("none before a file's extension")
        << QByteArray("ファイル.csv]") << QByteArray("フ\\:ァ\\:イ\\:ル.csv]");
    QTest::newRow("Cyrillic breaks at spaces only") << QByteArray("Серия измерений") << QByteArray("Серия измерений");
    QTest::newRow("a wide character then Latin") << QByteArray("値 MHz") << QByteArray("値\\: MHz");
    // The two trailing bytes begin a three-byte character that never ends; they are passed on as
    // they are.
    QTest::newRow("a sequence cut short") << QByteArray("設\xe5\xae") << QByteArray("設\\:\xe5\xae");
}

void TestManualPage::roffText()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, roff);
    QCOMPARE(QByteArray::fromStdString(::roffText(text.toStdString())), roff);
}

QTEST_APPLESS_MAIN(TestManualPage)
#include "tst_manualpage.moc"
