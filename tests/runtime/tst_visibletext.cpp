// Texts from outside shown as cat -v shows them, and quoted short in messages.
#include "runtime/visibletext.h"
#include "testsupport.h"

// Checks three functions on byte strings that may hold control characters or broken UTF-8: one
// makes controls visible, one cuts a text to a number of characters, one counts the terminal
// columns it takes. Each _data slot gives rows of raw bytes with the expected result, and several
// of them hold stray bytes or end inside a character.
class TestVisibleText : public QObject
{
    Q_OBJECT

private slots:
    void visibleControls_data();
    void visibleControls();
    void excerpt_data();
    void excerpt();
    void terminalColumns_data();
    void terminalColumns();
};

void TestVisibleText::visibleControls_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("plain, Cyrillic and Japanese") << QByteArray("новый МШУ, 良い") << QByteArray("новый МШУ, 良い");
    // A control byte shows as ^ and the character 64 above it: ESC, 27, gives 91, which is [.
    QTest::newRow("a title and a cleared screen") << QByteArray("\x1b]0;x\x07\x1b[2J") << QByteArray("^[]0;x^G^[[2J");
    // The length is given because the NUL would otherwise end the text.
    QTest::newRow("tab, line break, NUL") << QByteArray("a\tb\nc\0d", 7) << QByteArray("a^Ib^Jc^@d");
    QTest::newRow("DEL") << QByteArray("a\x7f") << QByteArray("a^?");
    // 0xc2 0x9b is U+009B; less 128 it is ESC, hence M-^[. The literal is split because the 1
    // would otherwise join the hex escape.
    QTest::newRow("a C1 CSI") << QByteArray("\xc2\x9b" "1m") << QByteArray("M-^[1m");
    QTest::newRow("no C1: a no-break space") << QByteArray("1\xc2\xa0V") << QByteArray("1\xc2\xa0V");
    QTest::newRow("a lead byte at the end") << QByteArray("a\xc2") << QByteArray("a\xc2");
}

void TestVisibleText::visibleControls()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(::visibleControls(text.toStdString())), shown);
}

void TestVisibleText::excerpt_data()
{
    QTest::addColumn<QByteArray>("text");
    // The limit counts characters, not bytes: 3 keeps six bytes of Cyrillic. With stray bytes the
    // cut comes at four bytes a character, so a limit of 2 keeps 8 bytes.
    QTest::addColumn<int>("most");
    QTest::addColumn<QByteArray>("shown");
    QTest::newRow("short") << QByteArray("12.5x") << 40 << QByteArray("12.5x");
    QTest::newRow("cut") << QByteArray(100000, 'x') << 5 << QByteArray("xxxxx…");
    QTest::newRow("cut between characters") << QByteArray("ппппп") << 3 << QByteArray("ппп…");
    QTest::newRow("controls shown") << QByteArray("\x1b[2J", 4) << 40 << QByteArray("^[[2J");
    // Stray continuation bytes are no character of thousands of bytes.
    QTest::newRow("stray continuation bytes") << "." + QByteArray(3000, '\x98') << 2 << "." + QByteArray(7, '\x98') + "…";
}

void TestVisibleText::excerpt()
{
    QFETCH(QByteArray, text);
    QFETCH(int, most);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(::excerpt(text.toStdString(), std::size_t(most))), shown);
}

void TestVisibleText::terminalColumns_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("columns");
    QTest::newRow("ASCII") << QByteArray("KP20le") << 6;
    QTest::newRow("Cyrillic, one a letter") << QByteArray("Станция") << 7;
    // Three wide characters take 6 columns, the space and LNA 4 more.
    QTest::newRow("Japanese, two a letter") << QByteArray("新しい LNA") << 10;
    QTest::newRow("a full-width digit") << QByteArray("\xef\xbc\x91") << 2;
    QTest::newRow("a combining accent takes none") << QByteArray("e\xcc\x81") << 1;
    QTest::newRow("an emoji beyond the BMP") << QByteArray("\xf0\x9f\x93\xa1") << 2;
    QTest::newRow("a stray continuation byte") << QByteArray("a\x80" "b") << 3;
    // Each byte of the broken character counts as one column: 1 for the a and 2 for the rest.
    QTest::newRow("cut in a character") << QByteArray("a\xe6\x96") << 3;
}

void TestVisibleText::terminalColumns()
{
    QFETCH(QByteArray, text);
    QFETCH(int, columns);
    QCOMPARE(int(::terminalColumns(std::string_view(text.constData(), std::size_t(text.size())))), columns);
}

QTEST_APPLESS_MAIN(TestVisibleText)
#include "tst_visibletext.moc"
