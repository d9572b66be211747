// Clipboard copy and the two link buttons, as far as the clipboard and the browser.
#include "recordingdialogs.h"
#include "testsupport.h"
#include "ui/Main.h"
#include "ui/memotext.h"
#include "ui/weblinks.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

class TestWebLinks : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void copyReports();
    void copyEmptyBoxLeavesTheClipboard();
    void openSolarFluxAddress_data();
    void openSolarFluxAddress();
    void openHomePage();
    void aBrowserThatOpensNothingShowsTheAddress();
    void xdgOpensStatusIsHeard_data();
    void xdgOpensStatusIsHeard();

private:
    RecordingDialogs dialogs_;
    QStringList opened_; // what the browser standing in was handed
    bool browserFails_ = false;
    TForm1 *form_ = nullptr;
};

void TestWebLinks::init()
{
    // One test object serves all the tests, so what an earlier one left in these members has to go
    // before the new form is built.
    opened_.clear();
    browserFails_ = false;
    dialogs_.taken();
    form_ = new TForm1(dialogs_, builtInToolWindows);
    form_->setBrowser([this](const QUrl &address, QObject *, std::function<void()> failed) {
        opened_ << address.toString();
        if (browserFails_)
            failed();
    });
    // The G/T report prints the time of measurement; copyReports expects "2025-02-16 @ 10:00 UTC",
    // which holds because of this fixed moment.
    form_->setClock([] { return *readUtcTime("2025-02-16T10:00Z"); });
    // Showing the form fills the address field from the settings, so tests put their own text into
    // eWebUrl after this.
    form_->show();
}

void TestWebLinks::cleanup()
{
    delete form_;
    form_ = nullptr;
}

void TestWebLinks::copyReports()
{
    form_->bCalc1->click();
    form_->bCopy->click();
    const QString copied = QApplication::clipboard()->text();
    QCOMPARE(copied.count("\r\n"), 44);
    QVERIFY(copied.startsWith("Частота 1296.00 MHz\r\nДиам. 3000.00 mm\r\n"));
    QVERIFY(copied.endsWith("1500.00 , 375.00 \r\nДлина ребра 1560.34 mm\r\n"));
    QCOMPARE(copied, memoText(form_->Memo1));
    // selectedText marks a line break with U+2029 where toPlainText has a newline. Both are one
    // character, so the sizes can be compared though the texts differ.
    QCOMPARE(form_->Memo1->textCursor().selectedText().size(), form_->Memo1->toPlainText().size());

    // Twice in a row: the same text, the report unchanged.
    form_->bCopy->click();
    QCOMPARE(QApplication::clipboard()->text(), copied);
    QCOMPARE(memoText(form_->Memo1), copied);

    form_->bCalc4->click();
    form_->bCopy2->click();
    QCOMPARE(QApplication::clipboard()->text(),
             QString("Измерение: дата и время 2025-02-16 @ 10:00 UTC\r\nEL=      AZ=    \r\nЧастота= 1296 MHz\r\n"
                     "Solar FLUX = 130\r\nШум Солнца = 4.14 db \r\n \r\nG/T = -1.01  db/k  \r\n"));
    QCOMPARE(dialogs_.shown, QStringList());
}

void TestWebLinks::copyEmptyBoxLeavesTheClipboard()
{
    // With text put there first, a clipboard left alone can be told from one overwritten with an
    // empty string.
    QApplication::clipboard()->setText("held before");
    form_->bCopy2->click();
    form_->bCopy->click();
    QCOMPARE(QApplication::clipboard()->text(), QString("held before"));
}

void TestWebLinks::openSolarFluxAddress_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("opened");

    // The rules in full are the web address's own test; these show the button follows them.
    QTest::newRow("https") << "https://services.example/text/solar_radio_flux.txt"
                           << "https://services.example/text/solar_radio_flux.txt";
    QTest::newRow("bare host is http") << "www.example.org/flux.txt"
                                       << "http://www.example.org/flux.txt";
    QTest::newRow("blanks around") << "  https://example.org/x  "
                                   << "https://example.org/x";
    QTest::newRow("file address") << "file:///etc/passwd"
                                  << "";
    QTest::newRow("program path") << "/usr/bin/xterm"
                                  << "";
}

void TestWebLinks::openSolarFluxAddress()
{
    QFETCH(QString, field);
    QFETCH(QString, opened);
    form_->eWebUrl->setText(field);
    form_->bOpenUrl->click();
    // An empty "opened" column means the browser was not called at all, which is an empty list and
    // not a list holding one empty string.
    QCOMPARE(opened_, opened.isEmpty() ? QStringList() : QStringList{opened});
    QCOMPARE(dialogs_.shown, QStringList());
    QCOMPARE(form_->eWebUrl->text(), field);
}

void TestWebLinks::openHomePage()
{
    form_->bHomePage->click();
    // Checked before first(), which must not be called on an empty list.
    QCOMPARE(opened_.size(), 1);
    const QUrl page(opened_.first());
    QVERIFY(page.isLocalFile());
    QVERIFY2(page.toLocalFile().endsWith("/doc/zorvan/index.html"), qPrintable(page.toString()));
    QFile file(page.toLocalFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(file.readAll()).contains("<h1>Zorvan " ZORVAN_VERSION "</h1>"));
}

void TestWebLinks::aBrowserThatOpensNothingShowsTheAddress()
{
    browserFails_ = true;
    form_->eWebUrl->setText("https://services.example/flux.txt");
    form_->bOpenUrl->click();
    QCOMPARE(dialogs_.taken(),
             QStringList{"message: ブラウザーを開けませんでした。このアドレスをコピーしてブラウザーで開いてください:\n"
                         "https://services.example/flux.txt"});
}

void TestWebLinks::xdgOpensStatusIsHeard_data()
{
    QTest::addColumn<QByteArray>("script");
    QTest::addColumn<bool>("failed");
    // xdg-open with no browser behind it says so and ends with 3.
    QTest::newRow("no method available") << QByteArray("echo 'xdg-open: no method available' >&2; exit 3") << true;
    QTest::newRow("a browser started") << QByteArray("exit 0") << false;
}

void TestWebLinks::xdgOpensStatusIsHeard()
{
    QFETCH(QByteArray, script);
    QFETCH(bool, failed);
    QTemporaryDir bin;
    QFile opener(bin.filePath("xdg-open"));
    QVERIFY(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\n" + script + "\n");
    // Closing writes out the buffered text, so the shell finds the whole script when it runs.
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", bin.path().toLocal8Bit() + ":" + path);
    bool said = false;
    QObject context;
    openAddress(QUrl("https://example.org/"), &context, [&said] { said = true; });
    // Put back before the checks, because a failed check returns from the function at once and
    // would leave the changed PATH to the rest of the run.
    qputenv("PATH", path);
    if (failed)
        QTRY_VERIFY(said);
    else {
        // A call that should not come cannot be waited for, so the callback gets half a second in
        // which to prove the test wrong.
        QTest::qWait(500);
        QVERIFY(!said);
    }
}

QTEST_MAIN(TestWebLinks)
#include "tst_weblinks.moc"
