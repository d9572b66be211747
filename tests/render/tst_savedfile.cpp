// Saving a file: written whole or not at all, and never over what is no regular file.
#include "filetargets.h"
#include "render/savedfile.h"
#include "runtime/exceptions.h"
#include "testsupport.h"

#include <QIODevice>
#include <QTemporaryDir>

class TestSavedFile : public QObject
{
    Q_OBJECT

private slots:
    void targets_data();
    void targets();
    void failedWriteKeepsTheFile();
};

void TestSavedFile::targets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("written");
    QTest::addColumn<QString>("why"); // the message's reason after the path
    QTest::newRow("a new file") << "new" << true << "";
    QTest::newRow("a file") << "regular" << true << "";
    QTest::newRow("a link to a file, written through") << "link to regular" << true << "";
    QTest::newRow("a read-only file") << "read-only" << false << "書き込みが許されていないファイルです";
    QTest::newRow("a FIFO") << "FIFO" << false << "普通のファイルではありません";
    QTest::newRow("a link to a FIFO") << "link to FIFO" << false << "普通のファイルではありません";
    QTest::newRow("a folder") << "folder" << false << "フォルダーです";
    QTest::newRow("a link to a folder") << "link to folder" << false << "フォルダーです";
    QTest::newRow("a link to nothing") << "dangling link" << false << "リンクの先がありません";
}

void TestSavedFile::targets()
{
    QFETCH(QString, kind);
    QFETCH(bool, written);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath("rib.svg");
    FileTargets::make(kind, path, "mine");
    bool threw = false;
    try {
        saveFile(path, [](QIODevice &file) { return file.write("new") == 3; });
    } catch (const Exception &error) {
        threw = true;
        QCOMPARE(QString::fromStdString(error.message()), path + " に書き込めません（" + why + "）");
    }
    QCOMPARE(threw, !written);
    // A link stays a link, and what was refused stays what it was.
    QCOMPARE(FileTargets::kindAt(path), kind == "new" ? QString("regular") : kind);
    QFile file(path);
    if (written || kind.endsWith("regular") || kind == "read-only") {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), written ? QByteArray("new") : QByteArray("mine"));
    }
}

void TestSavedFile::failedWriteKeepsTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("rib.csv");
    FileTargets::make("regular", path, "mine");
    // Half of the new content is written, then the writer fails, as on a full disk.
    QVERIFY_THROWS_EXCEPTION(Exception, saveFile(path, [](QIODevice &file) {
        file.write("x_mm,y_mm\r\n0.000,");
        return false;
    }));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("mine"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"rib.csv"});
}

QTEST_GUILESS_MAIN(TestSavedFile)
#include "tst_savedfile.moc"
