// A whole file written or nothing: its bytes on the disk before the rename, and a failed sync
// leaving the old file as it was. fsync is this test's own, which counts the calls and can fail.
#include "runtime/filetarget.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace {

int syncs = 0;
bool syncFails = false;

} // namespace

extern "C" int fsync(int descriptor)
{
    ++syncs;
    if (syncFails) {
        errno = EIO;
        return -1;
    }
    return int(::syscall(SYS_fsync, descriptor));
}

class TestFileTarget : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        syncs = 0;
        syncFails = false;
    }
    void syncedBeforeItReplaces();
    void aFailedSyncKeepsTheOldFile();
};

void TestFileTarget::syncedBeforeItReplaces()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("readings.csv");
    QCOMPARE(writeWholeFile(str(path), "sun_db\r\n4.10\r\n"), std::nullopt);
    QVERIFY(syncs >= 1);
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QCOMPARE(written.readAll(), QByteArray("sun_db\r\n4.10\r\n"));
}

void TestFileTarget::aFailedSyncKeepsTheOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("readings.csv");
    QCOMPARE(writeWholeFile(str(path), "old"), std::nullopt);
    syncFails = true;
    QCOMPARE(writeWholeFile(str(path), "new"), std::optional<std::string>(str(path) + " に書き込めません（Input/output error）"));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old"));
    // No temporary file left beside it.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

QTEST_APPLESS_MAIN(TestFileTarget)
#include "tst_filetarget.moc"
