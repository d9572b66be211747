// Clipboard copy and the two link buttons, as far as the clipboard and the browser.
#include "recordingdialogs.h"
#include "testsupport.h"
#include "ui/Main.h"
#include "ui/memotext.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

// Stands in for the browser: keeps every address handed to it.
class AddressRecorder : public QObject
{
    Q_OBJECT

public slots:
    // QDesktopServices calls this slot by its name, so it has to stay a slot that takes one QUrl;
    // renamed, it would record nothing.
    void open(const QUrl &url) { opened << url.toString(); }

public:
    QStringList opened;
};

// init() builds a fresh form for each test function and cleanup() deletes it, so field texts and
// reports do not carry over. The two recorders live as long as the test object, and init() empties
// the browser's list before each run.
class TestWebLinks : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void copyReports();
    void copyEmptyBoxLeavesTheClipboard();
    void openSolarFluxAddress_data();
    void openSolarFluxAddress();
    void openHomePage();

private:
    RecordingDialogs dialogs_;
    AddressRecorder browser_;
    TForm1 *form_ = nullptr;
};

void TestWebLinks::initTestCase()
{
    // Schemes the form must refuse are taken over too: if one got through, it would be recorded
    // and fail the test instead of starting something on the desktop. The home page is expected
    // under "file".
    for (const char *scheme : {"http", "https", "file", "ftp", "javascript"})
        QDesktopServices::setUrlHandler(scheme, &browser_, "open");
}

void TestWebLinks::cleanupTestCase()
{
    // The handlers belong to the whole application and point at browser_, so they go before it
    // does.
    for (const char *scheme : {"http", "https", "file", "ftp", "javascript"})
        QDesktopServices::unsetUrlHandler(scheme);
}

void TestWebLinks::init()
{
    browser_.opened.clear();
    form_ = new TForm1(dialogs_, builtInToolWindows);
    // A fixed clock, because copyReports compares the time printed in the G/T report.
    form_->setClock([] { return *readUtcTime("2025-02-16T10:00Z"); });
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
    // The last line ends in CR LF as well, so 44 pairs mean 44 lines.
    QCOMPARE(copied.count("\r\n"), 44);
    QVERIFY(copied.startsWith("Частота 1296.00 MHz\r\nДиам. 3000.00 mm\r\n"));
    QVERIFY(copied.endsWith("1500.00 , 375.00 \r\nДлина ребра 1560.34 mm\r\n"));
    QCOMPARE(copied, memoText(form_->Memo1));
    // Only the lengths can be compared: selectedText() parts paragraphs with U+2029 where
    // toPlainText() has a newline, one character each.
    QCOMPARE(form_->Memo1->textCursor().selectedText().size(), form_->Memo1->toPlainText().size());

    // Twice in a row: the same text, the report unchanged.
    form_->bCopy->click();
    QCOMPARE(QApplication::clipboard()->text(), copied);
    QCOMPARE(memoText(form_->Memo1), copied);

    form_->bCalc4->click();
    form_->bCopy2->click();
    // No field is filled in here, so flux, frequency and decibels are the values the form starts
    // with.
    QCOMPARE(QApplication::clipboard()->text(),
             QString("Измерение: дата и время 2025-02-16 @ 10:00 UTC\r\nEL=      AZ=    \r\nЧастота= 1296 MHz\r\n"
                     "Solar FLUX = 130\r\nШум Солнца = 4.14 db \r\n \r\nG/T = -1.01  db/k  \r\n"));
    QCOMPARE(dialogs_.shown, QStringList());
}

void TestWebLinks::copyEmptyBoxLeavesTheClipboard()
{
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
    QTest::newRow("bare host is http") << "www.example.org/flux.txt" << "http://www.example.org/flux.txt";
    QTest::newRow("blanks around") << "  https://example.org/x  " << "https://example.org/x";
    QTest::newRow("file address") << "file:///etc/passwd" << "";
    QTest::newRow("program path") << "/usr/bin/xterm" << "";
}

void TestWebLinks::openSolarFluxAddress()
{
    QFETCH(QString, field);
    QFETCH(QString, opened);
    form_->eWebUrl->setText(field);
    form_->bOpenUrl->click();
    // An empty "opened" column means that nothing may reach the browser. Comparing the whole list
    // also catches an address opened twice.
    QCOMPARE(browser_.opened, opened.isEmpty() ? QStringList() : QStringList{opened});
    QCOMPARE(dialogs_.shown, QStringList());
    // The blanks are dropped only from the address opened; the field keeps them.
    QCOMPARE(form_->eWebUrl->text(), field);
}

void TestWebLinks::openHomePage()
{
    form_->bHomePage->click();
    QCOMPARE(browser_.opened.size(), 1);
    const QUrl page(browser_.opened.first());
    QVERIFY(page.isLocalFile());
    QVERIFY2(page.toLocalFile().endsWith("/doc/zorvan/index.html"), qPrintable(page.toString()));
    QFile file(page.toLocalFile());
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The heading has to carry the version this test was built with, so a page left from another
    // version fails.
    QVERIFY(QString::fromUtf8(file.readAll()).contains("<h1>Zorvan " ZORVAN_VERSION "</h1>"));
}

QTEST_MAIN(TestWebLinks)
#include "tst_weblinks.moc"
