// The solar-flux address in the settings file, through the window: load at start, save.
#include "recordingdialogs.h"
#include "testsupport.h"
#include "ui/Main.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>

// Follows the solar-flux address from the settings file to the page's field and back, by starting
// the window, editing the field and pressing the save button. Each test has its own temporary
// configuration folder, and every call of start() stands for a new run of the program reading that
// folder. Files and folders a test needs must therefore be in place before it calls start().
// Failures are put up as obstacles in the file system, and the recorded boxes show what the user
// was told.
class TestUrlSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void firstStartShowsTheDefault();
    void savedAddressComesBack_data();
    void savedAddressComesBack();
    void otherSettingsAreKept();
    void failedSaveShowsTheBoxAndKeepsGoing();
    void anUnreadableFileIsSaid();

private:
    QString settingsPath() const { return config_->filePath("zorvan/Quenlo.ini"); }
    // A new start of the program: a new window, shown.
    std::unique_ptr<TForm1> start()
    {
        auto form = std::make_unique<TForm1>(dialogs_, builtInToolWindows);
        form->show();
        return form;
    }

    std::unique_ptr<QTemporaryDir> config_;
    RecordingDialogs dialogs_;
};

void TestUrlSettings::init()
{
    config_ = std::make_unique<QTemporaryDir>();
    QVERIFY(config_->isValid());
    // Set before any window is made, since the window looks for its settings when it starts.
    qputenv("XDG_CONFIG_HOME", config_->path().toUtf8());
    dialogs_.shown.clear();
}

void TestUrlSettings::cleanup()
{
    // Destroying the object removes the folder and whatever the test left in it.
    config_.reset();
}

void TestUrlSettings::firstStartShowsTheDefault()
{
    const auto form = start();
    // The address the build was configured with, which a packager may change.
    QCOMPARE(form->eWebUrl->text(), QStringLiteral(ZORVAN_SOLAR_FLUX_URL));
    // A load never creates the file, nor its folder.
    QVERIFY(QDir(config_->path()).isEmpty());
    QCOMPARE(dialogs_.shown, QStringList());
}

void TestUrlSettings::savedAddressComesBack_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("another address") << "https://example.org/7day_rad.txt";
    QTest::newRow("empty, not the default") << "";
    QTest::newRow("blanks kept") << " http://example.org/x ";
}

void TestUrlSettings::savedAddressComesBack()
{
    QFETCH(QString, address);
    {
        // The first window lives only within this block, so it is destroyed before the next start.
        // The text typed after the save checks that closing writes nothing by itself.
        const auto form = start();
        form->eWebUrl->setText(address);
        form->bSaveUrl->click();
        form->eWebUrl->setText("typed, never saved");
    }
    QVERIFY(QFile::exists(settingsPath()));
    // A second run, which can know the address only from the file.
    QCOMPARE(start()->eWebUrl->text(), address);
    QCOMPARE(dialogs_.shown, QStringList());
}

void TestUrlSettings::otherSettingsAreKept()
{
    QVERIFY(QDir(config_->path()).mkpath("zorvan"));
    QFile file(settingsPath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The key is in small letters, the line ends are CR LF and a foreign section comes first, so
    // the save has something to disturb.
    file.write("[Other]\r\nkey=value\r\n[url]\r\nsolar_flux=http://old.example/\r\n");
    file.close();

    const auto form = start();
    QCOMPARE(form->eWebUrl->text(), "http://old.example/");
    form->eWebUrl->setText("http://new.example/");
    form->bSaveUrl->click();
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared byte for byte: the old key is found whatever its case and replaced in place by the
    // one in capitals. A second SOLAR_FLUX line, lost sections or changed line ends would all show
    // here.
    QCOMPARE(file.readAll(), QByteArray("[Other]\r\nkey=value\r\n[url]\r\nSOLAR_FLUX=http://new.example/\r\n"));
}

void TestUrlSettings::failedSaveShowsTheBoxAndKeepsGoing()
{
    // The settings folder cannot be made: a file stands where it would go.
    QFile blocker(config_->filePath("zorvan"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.write("in the way");
    blocker.close();

    const auto form = start();
    form->eWebUrl->setText("http://new.example/");
    form->bSaveUrl->click();
    // taken() empties the list, so the check after the calculation sees new boxes only.
    QCOMPARE(dialogs_.taken(), QStringList{"error: Quenlo.ini に書き込めません."});
    QCOMPARE(form->eWebUrl->text(), "http://new.example/");
    // The failed save must not have replaced or shortened the file that stood in its way.
    QVERIFY(blocker.open(QIODevice::ReadOnly));
    QCOMPARE(blocker.readAll(), QByteArray("in the way"));

    // The window has to stay usable after the error: a calculation runs and brings up no further
    // box.
    form->bCalc1->click();
    QCOMPARE(dialogs_.shown, QStringList());
    QVERIFY(!form->Memo1->toPlainText().isEmpty());
}

void TestUrlSettings::anUnreadableFileIsSaid()
{
    // A folder where the file should be: the default address, and a word of why.
    QVERIFY(QDir(config_->path()).mkpath("zorvan/Quenlo.ini"));
    const auto form = start();
    QCOMPARE(form->eWebUrl->text(), QStringLiteral(ZORVAN_SOLAR_FLUX_URL));
    // Waits, since the message may come only once the event loop runs after the window is shown.
    QTRY_COMPARE(dialogs_.shown, QStringList{"message: 設定ファイル Quenlo.ini を読めません（フォルダーです）。"
                                             "太陽電波フラックスは既定のアドレスから読みます"});
}

QTEST_MAIN(TestUrlSettings)
#include "tst_urlsettings.moc"
