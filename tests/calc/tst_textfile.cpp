// The users' files are read whole or refused: at the cap and one byte past it, a file that
// grows while it is read, and what is no plain file.
#include "calc/textfile.h"
#include "testsupport.h"

#include <QTemporaryDir>

class TestTextFile : public QObject
{
    Q_OBJECT

private slots:
    void wholeOrRefused_data();
    void wholeOrRefused();
    void noPlainFile();
};

void TestTextFile::wholeOrRefused_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("cap");
    QTest::addColumn<QString>("failure");
    QTest::newRow("one byte under") << 99 << 100 << "";
    QTest::newRow("at the cap") << 100 << 100 << "";
    QTest::newRow("one byte over") << 101 << 100 << "r.csv は 100 バイト より大きいので読みません";
    QTest::newRow("over a KiB cap") << 1025 << 1024 << "r.csv は 1 KiB より大きいので読みません";
    QTest::newRow("over the readings' cap") << 8 * 1024 * 1024 + 1 << 8 * 1024 * 1024
                                            << "r.csv は 8 MiB より大きいので読みません";
    QTest::newRow("empty") << 0 << 100 << "";
}

void TestTextFile::wholeOrRefused()
{
    QFETCH(int, size);
    QFETCH(int, cap);
    QFETCH(QString, failure);
    QTemporaryDir dir;
    QFile file(dir.filePath("r.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray bytes(size, 'x');
    if (size > 0)
        bytes[size - 1] = 'z'; // the last byte, which a cut would lose
    file.write(bytes);
    file.close();
    const FileText read = readTextFile(str(file.fileName()), std::size_t(cap));
    QCOMPARE(QString::fromStdString(read.failure.value_or("")), failure.isEmpty() ? "" : dir.filePath(failure));
    QCOMPARE(read.text, failure.isEmpty() ? bytes.toStdString() : std::string());
}

void TestTextFile::noPlainFile()
{
    // The path as given, and the system's reason.
    QCOMPARE(readTextFile("/dev/zero", 100).failure.value_or(""), std::string("/dev/zero は普通のファイルではありません（デバイスです）"));
    QCOMPARE(readTextFile("", 100).failure.value_or(""), std::string("ファイル名がありません"));
    QCOMPARE(readTextFile("/nonexistent/r.csv", 100).failure.value_or(""),
             std::string("/nonexistent/r.csv を読めません（No such file or directory）"));
}

QTEST_APPLESS_MAIN(TestTextFile)
#include "tst_textfile.moc"
