// Which typed addresses count as web addresses.
#include "fetch/webaddress.h"
#include "testsupport.h"

// Drives webAddress and redirectRefusal from tables. Qt Test runs each _data function first, then
// calls the test of the same name once per row, where QFETCH picks the columns by name. In both
// tables an empty expected string is the quiet outcome: no web address in the first, no refusal in
// the second.
class TestWebAddress : public QObject
{
    Q_OBJECT

private slots:
    void addresses_data();
    void addresses();
    void redirects_data();
    void redirects();
};

void TestWebAddress::addresses_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("address");

    QTest::newRow("https") << "https://services.example/text/solar_radio_flux.txt"
                           << "https://services.example/text/solar_radio_flux.txt";
    QTest::newRow("capital scheme") << "HTTP://example.org/a" << "http://example.org/a";
    QTest::newRow("bare host is http") << "www.example.org/flux.txt" << "http://www.example.org/flux.txt";
    // The text before the colon has the shape of a scheme, yet must be read as a host with its
    // port.
    QTest::newRow("host and port") << "localhost:8080/list" << "http://localhost:8080/list";
    QTest::newRow("blanks around") << "  https://example.org/x  " << "https://example.org/x";
    // Blanks at the ends are dropped, but one inside is kept as %20.
    QTest::newRow("a blank inside") << "https://example.org/search?q=solar flux"
                                    << "https://example.org/search?q=solar%20flux";
    QTest::newRow("file") << "file:///etc/passwd" << "";
    QTest::newRow("program path") << "/usr/bin/xterm" << "";
    // The drive letter and its colon must not pass for a scheme or a host.
    QTest::newRow("Windows program") << "C:\\Windows\\system32\\calc.exe" << "";
    QTest::newRow("javascript") << "javascript:alert(1)" << "";
    QTest::newRow("ftp") << "ftp://example.org/list" << "";
    // With one slash there is a path but no host, so the right scheme alone is not enough.
    QTest::newRow("http without host") << "http:/etc/passwd" << "";
    QTest::newRow("empty") << "" << "";
}

void TestWebAddress::addresses()
{
    QFETCH(QString, text);
    QFETCH(QString, address);
    // An absent address becomes "" here, which is what the refused rows expect.
    const std::optional<std::string> url = webAddress(str(text));
    QCOMPARE(QString::fromStdString(url.value_or("")), address);
}

void TestWebAddress::redirects_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("refusal");
    const QString clear = "安全でないアドレス（https から http）へ転送されました";
    const QString other = "http でも https でもないアドレスへ転送されました";
    QTest::newRow("http to http") << "http://a.example/x" << "http://b.example/y" << "";
    QTest::newRow("http up to https") << "http://a.example/x" << "https://a.example/x" << "";
    QTest::newRow("https to https") << "https://a.example/x" << "https://b.example/y" << "";
    // Only the step from https down to http gets this refusal; http to http passes above.
    QTest::newRow("https down to http") << "https://a.example/x" << "http://a.example/x" << clear;
    QTest::newRow("HTTPS down to HTTP, capitals") << "HTTPS://a.example/x" << "HTTP://a.example/x" << clear;
    QTest::newRow("to a file") << "http://a.example/x" << "file:///etc/passwd" << other;
    QTest::newRow("to ftp") << "https://a.example/x" << "ftp://a.example/x" << other;
}

void TestWebAddress::redirects()
{
    QFETCH(QString, from);
    QFETCH(QString, next);
    QFETCH(QString, refusal);
    QCOMPARE(QString::fromStdString(redirectRefusal(from.toStdString(), next.toStdString())), refusal);
}

QTEST_APPLESS_MAIN(TestWebAddress)
#include "tst_webaddress.moc"
