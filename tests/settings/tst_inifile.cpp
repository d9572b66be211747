// The INI file on real files: reading, writing one key, keeping the rest, failing safely.
#include "runtime/exceptions.h"
#include "settings/inifile.h"
#include "settings/settingslocation.h"
#include "settings/stationsettings.h"
#include "filetargets.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Runs the INI file class against real files in a temporary folder: what it reads, what bytes it
// leaves after writing one key, and what happens when the file or folder cannot be used. init
// gives each row an empty folder, which the slots reach through path(). The small helpers read and
// write raw bytes without the class under test, so fixtures and results do not depend on it.
// Failed writes must throw and leave no temporary file, while failed reads fall back to the
// caller's default. The last slot checks how the environment decides the settings path.
const std::string kDefault = "https://default.example/list.txt";

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives a marker text, so it does not pass for an empty file in a
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void writeAll(const QString &path, const QByteArray &content)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write the fixture %s", qPrintable(path));
}

ino_t inodeOf(const QString &path)
{
    struct stat status {};
    // stat follows links, so this is the inode of the file a link leads to; 0 stands for a
    // failure.
    return ::stat(qPrintable(path), &status) == 0 ? status.st_ino : 0;
}

} // namespace

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readingAMissingFileTouchesNothing();
    void reading_data();
    void reading();
    void badFilesGiveTheDefault_data();
    void badFilesGiveTheDefault();
    void writing_data();
    void writing();
    void writtenValueReadsBack_data();
    void writtenValueReadsBack();
    void aStationFieldClearedStaysClear();
    void failedWriteKeepsTheFile_data();
    void failedWriteKeepsTheFile();
    void unwritableFolder();
    void failedRenameKeepsTheFile();
    void targets_data();
    void targets();
    void byteOrderMark();
    void location_data();
    void location();

private:
    QString path() const { return dir_->filePath("Quenlo.ini"); }

    std::unique_ptr<QTemporaryDir> dir_;
};

void TestIniFile::init()
{
    // Qt Test calls init before each slot and each data row, so no row sees another's files.
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
}

void TestIniFile::readingAMissingFileTouchesNothing()
{
    const IniFile file(str(path()));
    QCOMPARE(file.readString("URL", "SOLAR_FLUX", kDefault), kDefault);
    QVERIFY(QDir(dir_->path()).isEmpty());
}

void TestIniFile::reading_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("value");

    const QString d = QString::fromStdString(kDefault);
    QTest::newRow("as written") << QByteArray("[URL]\r\nSOLAR_FLUX=http://a/b\r\n") << "http://a/b";
    QTest::newRow("other letter case") << QByteArray("[url]\r\nsolar_flux=http://a\r\n") << "http://a";
    QTest::newRow("blanks around the names") << QByteArray(" [ URL ] \r\n SOLAR_FLUX =http://a\r\n") << "http://a";
    // Blanks are dropped around section and key names, but a value starts right after the = sign
    // and keeps its own.
    QTest::newRow("value kept as written") << QByteArray("[URL]\r\nSOLAR_FLUX=  http://a b  \r\n") << "  http://a b  ";
    QTest::newRow("empty value is no default") << QByteArray("[URL]\r\nSOLAR_FLUX=\r\n") << "";
    QTest::newRow("LF line ends, no last line end") << QByteArray("[URL]\nSOLAR_FLUX=http://a") << "http://a";
    QTest::newRow("other sections around") << QByteArray("[A]\r\nSOLAR_FLUX=no\r\n[URL]\r\nX=1\r\nSOLAR_FLUX=yes\r\n[B]\r\n")
                                           << "yes";
    QTest::newRow("key in another section") << QByteArray("[A]\r\nSOLAR_FLUX=no\r\n[URL]\r\n") << d;
    QTest::newRow("comment is no key") << QByteArray("[URL]\r\n;SOLAR_FLUX=no\r\n") << d;
    QTest::newRow("section missing") << QByteArray("SOLAR_FLUX=no\r\n") << d;
    QTest::newRow("first key wins") << QByteArray("[URL]\r\nSOLAR_FLUX=1\r\nSOLAR_FLUX=2\r\n") << "1";
    QTest::newRow("cut to 2047 characters") << "[URL]\r\nSOLAR_FLUX=" + QByteArray(3000, 'x') + "\r\n"
                                            << QString(2047, 'x');
    // The limit counts characters: this letter takes two bytes, so 2047 of them are 4094 bytes.
    QTest::newRow("cut between characters, not inside one")
        << "[URL]\r\nSOLAR_FLUX=" + QString(2100, QChar(0x0436)).toUtf8() + "\r\n" << QString(2047, QChar(0x0436));
}

void TestIniFile::reading()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, value);
    writeAll(path(), content);
    QCOMPARE(QString::fromStdString(IniFile(str(path())).readString("URL", "SOLAR_FLUX", kDefault)), value);
}

void TestIniFile::badFilesGiveTheDefault_data()
{
    // And why, where there is a file that cannot be read; none where there is none.
    QTest::addColumn<QString>("kind");
    // Empty means no complaint is expected: a missing file is normal, and the binary one can be
    // read but holds no such key.
    QTest::addColumn<QString>("unreadable");
    QTest::newRow("none there") << "none" << "";
    QTest::newRow("a folder") << "folder" << "設定ファイル Quenlo.ini を読めません（フォルダーです）";
    QTest::newRow("binary") << "binary" << "";
    QTest::newRow("very large") << "large" << "設定ファイル Quenlo.ini を読めません（1 MiB より大きく、設定ファイルではありません）";
    QTest::newRow("a link in a loop") << "loop" << "設定ファイル Quenlo.ini を読めません（Too many levels of symbolic links）";
    QTest::newRow("a link to nothing") << "dangling" << "設定ファイル Quenlo.ini を読めません（リンクの先がありません）";
}

void TestIniFile::badFilesGiveTheDefault()
{
    QFETCH(QString, kind);
    QFETCH(QString, unreadable);
    if (kind == "folder") {
        QVERIFY(QDir(dir_->path()).mkdir("Quenlo.ini"));
    } else if (kind == "loop") {
        // The link names itself, so resolving it never ends and the system gives up with ELOOP.
        QVERIFY(QFile::link("Quenlo.ini", path()));
    } else if (kind == "dangling") {
        QVERIFY(QFile::link("gone.ini", path()));
    } else if (kind == "none") {
    } else if (kind == "binary") {
        QByteArray junk;
        // 73 is odd, so 256 steps pass through all byte values once and 4096 bytes hold each 16
        // times, NUL and line ends included: 0, 73, 146, 219, 36 and so on.
        for (int i = 0; i < 4096; ++i)
            junk += char((i * 73) & 0xff);
        writeAll(path(), junk);
    } else {
        // A valid key stands at the front, so getting the default shows that the file is refused
        // whole and not read up to a limit.
        writeAll(path(), "[URL]\r\nSOLAR_FLUX=http://a\r\n" + QByteArray(2 * 1024 * 1024, ';'));
    }
    QCOMPARE(IniFile(str(path())).readString("URL", "SOLAR_FLUX", kDefault), kDefault);
    QCOMPARE(QString::fromStdString(IniFile(str(path())).unreadable().value_or("")), unreadable);
}

void TestIniFile::writing_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("new file") << false << QByteArray() << "http://a" << QByteArray("[URL]\r\nSOLAR_FLUX=http://a\r\n");
    QTest::newRow("empty value") << false << QByteArray() << "" << QByteArray("[URL]\r\nSOLAR_FLUX=\r\n");
    // The key line is replaced whole, in the caller's spelling and without the blanks; the [url]
    // header and the lone LF line ends stay.
    QTest::newRow("key replaced, the rest kept")
        << true << QByteArray("; mine\r\n[A]\nx = 1\n[url]\r\n  Solar_Flux = old\r\nY=2\r\n\r\n[B]\r\nz\r\n") << "new"
        << QByteArray("; mine\r\n[A]\nx = 1\n[url]\r\nSOLAR_FLUX=new\r\nY=2\r\n\r\n[B]\r\nz\r\n");
    // The key goes after the section's last filled line, so the blank line before [B] still parts
    // the sections.
    QTest::newRow("key added at the end of its section")
        << true << QByteArray("[URL]\r\nY=2\r\n\r\n[B]\r\nz=3\r\n") << "v"
        << QByteArray("[URL]\r\nY=2\r\nSOLAR_FLUX=v\r\n\r\n[B]\r\nz=3\r\n");
    // The open last line is ended first; otherwise the header would run on as z=3[URL].
    QTest::newRow("section added after an unfinished last line")
        << true << QByteArray("[B]\r\nz=3") << "v" << QByteArray("[B]\r\nz=3\r\n[URL]\r\nSOLAR_FLUX=v\r\n");
    QTest::newRow("key added to an unfinished header")
        << true << QByteArray("[URL]") << "v" << QByteArray("[URL]\r\nSOLAR_FLUX=v\r\n");
    // A CR alone ends no line: the last line is Y=2 with the CR kept, and a full CRLF follows it.
    QTest::newRow("last line ends in a lone CR") << true << QByteArray("[URL]\r\nY=2\r") << "v"
                                                 << QByteArray("[URL]\r\nY=2\r\r\nSOLAR_FLUX=v\r\n");
    // A break inside a value would turn its rest into a section header and a key of their own, so
    // the breaks are dropped and one line remains.
    QTest::newRow("line breaks left out") << false << QByteArray() << "http://a\r\n[EVIL]\nX=1"
                                          << QByteArray("[URL]\r\nSOLAR_FLUX=http://a[EVIL]X=1\r\n");
}

void TestIniFile::writing()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    if (exists)
        writeAll(path(), before);
    IniFile file(str(path()));
    file.writeString("URL", "SOLAR_FLUX", str(value));
    QCOMPARE(readAll(path()), after);
    // No temporary file is left behind.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Quenlo.ini"});
}

void TestIniFile::writtenValueReadsBack_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("address") << "https://services.example/text/solar_radio_flux.txt";
    QTest::newRow("blanks around") << "  http://a  ";
    QTest::newRow("Japanese and Cyrillic") << "http://例え.jp/Солнце";
    QTest::newRow("brackets and equals") << "[URL]=x;y";
}

void TestIniFile::writtenValueReadsBack()
{
    QFETCH(QString, value);
    IniFile file(str(path()));
    file.writeString("URL", "SOLAR_FLUX", "first");
    // The second write has to replace the first one's line, and the read goes through the same
    // object, so it must see its own writes.
    file.writeString("URL", "SOLAR_FLUX", str(value));
    QCOMPARE(QString::fromStdString(file.readString("URL", "SOLAR_FLUX", kDefault)), value);
}

void TestIniFile::aStationFieldClearedStaysClear()
{
    // Filled in, then cleared: the next start reads it empty, not as it was.
    StationSettings station{"KP20le", "3000", "0.6", "0.5", "0.2", "200", "30"};
    {
        IniFile file(str(path()));
        writeStation(file, station);
    }
    station.sunDeg.clear();
    station.coldAzimuth.clear();
    station.dishMm.clear();
    {
        IniFile file(str(path()));
        // The cleared fields must be written as empty; were they skipped, the values of the first
        // write would still stand in the file.
        writeStation(file, station);
    }
    const StationSettings read = readStation(IniFile(str(path())));
    QCOMPARE(read.sunDeg, std::string());
    QCOMPARE(read.coldAzimuth, std::string());
    QCOMPARE(read.dishMm, std::string());
    QCOMPARE(read.noiseFigureDb, std::string("0.5"));
    QCOMPARE(read.coldElevation, std::string("30"));
}

void TestIniFile::failedWriteKeepsTheFile_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("the file is a folder") << "folder";
    QTest::newRow("the folder is a file") << "file";
    QTest::newRow("too large to keep") << "large";
}

void TestIniFile::failedWriteKeepsTheFile()
{
    QFETCH(QString, kind);
    QString target = path();
    QByteArray kept;
    if (kind == "folder") {
        QVERIFY(QDir(dir_->path()).mkdir("Quenlo.ini"));
    } else if (kind == "file") {
        writeAll(dir_->filePath("zorvan"), "not a folder");
        // The path leads through a plain file, so the folder for the settings can neither be
        // opened nor created.
        target = dir_->filePath("zorvan/Quenlo.ini");
    } else {
        // The key to replace is present, so it is the size that stands in the way of the write.
        kept = "[URL]\r\nSOLAR_FLUX=http://a\r\n" + QByteArray(2 * 1024 * 1024, ';');
        writeAll(target, kept);
    }
    try {
        IniFile(str(target)).writeString("URL", "SOLAR_FLUX", "http://b");
        QFAIL("no exception");
    } catch (const Exception &error) {
        QCOMPARE(error.message(), std::string("Quenlo.ini に書き込めません"));
    }
    if (kind == "large")
        QCOMPARE(readAll(target), kept);
    // Just temporary names are looked for, because the "file" row has its own fixture in this
    // folder.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp"), QStringList());
}

void TestIniFile::unwritableFolder()
{
    writeAll(path(), "[URL]\r\nSOLAR_FLUX=http://a\r\n");
    // The rights are taken from the folder and not from the file, since creating a file beside it
    // and renaming over it both need a writable folder.
    QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::ExeOwner);
    const bool ignored = ::access(qPrintable(dir_->path()), W_OK) == 0; // root writes anyway
    if (!ignored) {
        QVERIFY_THROWS_EXCEPTION(Exception, IniFile(str(path())).writeString("URL", "SOLAR_FLUX", "http://b"));
        QCOMPARE(readAll(path()), QByteArray("[URL]\r\nSOLAR_FLUX=http://a\r\n"));
    }
    // Restored before QSKIP leaves the slot, so that the temporary folder can be emptied and
    // removed.
    QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (ignored)
        QSKIP("this user may write into a read-only folder");
}

// Sets or clears the file's immutable flag; false where the file system or the user cannot.
static bool setImmutable(const QString &path, bool on)
{
    const int fd = ::open(qPrintable(path), O_RDONLY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    if (done) {
        // The flags were read first so that only this one bit changes and the others are set back
        // as they were.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    }
    ::close(fd);
    return done;
}

void TestIniFile::failedRenameKeepsTheFile()
{
    // The new content is written in full beside the file, then the rename over it fails, as on
    // a file that may not be replaced: the old file stays byte for byte, no temporary is left.
    const QByteArray old = "; kept\r\n[URL]\r\nSOLAR_FLUX=http://a\r\n";
    writeAll(path(), old);
    if (!setImmutable(path(), true))
        QSKIP("this file system or user cannot make a file immutable");
    // The outcome is only noted here: a failing check would leave the slot while the file is still
    // immutable, and the folder could not be removed.
    bool threw = false;
    try {
        IniFile(str(path())).writeString("URL", "SOLAR_FLUX", "http://b");
    } catch (const Exception &error) {
        threw = error.message() == "Quenlo.ini に書き込めません";
    }
    QVERIFY(setImmutable(path(), false));
    QVERIFY(threw);
    QCOMPARE(readAll(path()), old);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Quenlo.ini"});
}

void TestIniFile::targets_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("written");
    QTest::newRow("a link to a file, written through") << "link to regular" << true;
    QTest::newRow("a read-only file") << "read-only" << false;
    QTest::newRow("a link to nothing") << "dangling link" << false;
    // Opening a FIFO in the ordinary way waits for the other end, so the refusal has to come
    // before that; otherwise the test would hang.
    QTest::newRow("a FIFO") << "FIFO" << false;
    QTest::newRow("a link to a FIFO") << "link to FIFO" << false;
}

void TestIniFile::targets()
{
    QFETCH(QString, kind);
    QFETCH(bool, written);
    const QByteArray old = "; mine\r\n[URL]\r\nSOLAR_FLUX=http://a\r\n";
    FileTargets::make(kind, path(), old);
    // Taken before the write, to tell the old file from a new one with the same content.
    const ino_t inode = inodeOf(path());
    bool threw = false;
    try {
        IniFile(str(path())).writeString("URL", "SOLAR_FLUX", "http://b");
    } catch (const Exception &error) {
        threw = true;
        QCOMPARE(error.message(), std::string("Quenlo.ini に書き込めません"));
    }
    QCOMPARE(threw, !written);
    // A link must still be a link, refused or written: a rename over the link itself would leave a
    // regular file here.
    QCOMPARE(FileTargets::kindAt(path()), kind);
    if (kind == "read-only") {
        QCOMPARE(readAll(path()), old);
        QCOMPARE(inodeOf(path()), inode);
    }
    if (written)
        QCOMPARE(readAll(path()), QByteArray("; mine\r\n[URL]\r\nSOLAR_FLUX=http://b\r\n"));
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden).filter(".tmp"), QStringList());
}

void TestIniFile::byteOrderMark()
{
    const QByteArray bom = "\xEF\xBB\xBF";
    writeAll(path(), bom + "[URL]\r\nSOLAR_FLUX=http://saved\r\n; note\r\n");
    IniFile file(str(path()));
    // Read as part of the first line, the three mark bytes would hide the [URL] header, and the
    // default would come back.
    QCOMPARE(file.readString("URL", "SOLAR_FLUX", kDefault), std::string("http://saved"));
    file.writeString("URL", "SOLAR_FLUX", "http://new");
    QCOMPARE(readAll(path()), bom + "[URL]\r\nSOLAR_FLUX=http://new\r\n; note\r\n");
}

void TestIniFile::location_data()
{
    QTest::addColumn<QByteArray>("configHome");
    QTest::addColumn<QByteArray>("home");
    QTest::addColumn<QString>("path");

    QTest::newRow("XDG_CONFIG_HOME") << QByteArray("/cfg") << QByteArray("/home/u") << "/cfg/zorvan/Quenlo.ini";
    QTest::newRow("default") << QByteArray() << QByteArray("/home/u") << "/home/u/.config/zorvan/Quenlo.ini";
    // A relative path would depend on the working folder, so the default below HOME is used.
    QTest::newRow("relative XDG_CONFIG_HOME is ignored") << QByteArray("cfg") << QByteArray("/home/u")
                                                         << "/home/u/.config/zorvan/Quenlo.ini";
}

void TestIniFile::location()
{
    QFETCH(QByteArray, configHome);
    QFETCH(QByteArray, home);
    QFETCH(QString, path);
    const QByteArray savedConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray savedHome = qgetenv("HOME");
    configHome.isEmpty() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", configHome);
    qputenv("HOME", home);
    const std::string found = settingsFilePath("Quenlo.ini");
    // The environment belongs to the whole process, so it is put back before QCOMPARE, which
    // leaves the slot when it fails.
    qputenv("XDG_CONFIG_HOME", savedConfig);
    qputenv("HOME", savedHome);
    QCOMPARE(QString::fromStdString(found), path);
}

QTEST_APPLESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
