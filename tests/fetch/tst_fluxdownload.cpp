// Downloading the flux list from a server the test runs on 127.0.0.1.
#include "fetch/fluxdownload.h"
#include "testhttpserver.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalSpy>

namespace {

QByteArray fixture()
{
    return readFixture(QStringLiteral("solar_radio_flux-2025-02-22.txt"));
}

constexpr int kTimeoutMs = 1000;

} // namespace

class TestFluxDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void cancelTellsNothing();

private:
    TestHttpServer server_;
};

void TestFluxDownload::initTestCase()
{
    using A = TestHttpServer::Answer;
    server_.route("/7day_rad.txt", {A::Body, fixture(), true, {}});
    server_.route("/unsized.txt", {A::Body, fixture(), false, {}});
    server_.route("/silent", {A::Silent, {}, true, {}});
    server_.route("/huge", {A::Body, QByteArray(1536 * 1024, 'x'), true, {}});
    server_.route("/huge-unsized", {A::Body, QByteArray(1536 * 1024, 'x'), false, {}});
    server_.route("/page.html", {A::Body, "<html><body>Moved</body></html>", true, {}});
    server_.route("/moved", {A::Redirect, {}, true, server_.url("/7day_rad.txt").toLatin1()});
    server_.route("/to-a-file", {A::Redirect, {}, true, "file:///etc/passwd"});
}

void TestFluxDownload::answers_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");

    QTest::newRow("the list") << server_.url("/7day_rad.txt") << fixture() << "";
    QTest::newRow("without its length") << server_.url("/unsized.txt") << fixture() << "";
    QTest::newRow("a redirect on the same server") << server_.url("/moved") << fixture() << "";
    QTest::newRow("a redirect to a file") << server_.url("/to-a-file") << QByteArray() << "http でも https でもないアドレスへ転送されました";
    QTest::newRow("not found") << server_.url("/nothing") << QByteArray() << "ファイルが見つかりません（HTTP 404）";
    QTest::newRow("no answer") << server_.url("/silent") << QByteArray() << "1 秒たっても届きません";
    QTest::newRow("too large, said in advance") << server_.url("/huge") << QByteArray() << "1 MiB を超えています";
    QTest::newRow("too large as it comes") << server_.url("/huge-unsized") << QByteArray() << "1 MiB を超えています";
    QTest::newRow("refused") << "http://127.0.0.1:1/7day_rad.txt" << QByteArray() << "サーバーに接続を拒否されました";
    QTest::newRow("not a web address") << "file:///etc/passwd" << QByteArray() << "http か https のアドレスではありません";
    // Any text the server sends comes back; whether it is a list is for the reader to say.
    QTest::newRow("a web page") << server_.url("/page.html") << QByteArray("<html><body>Moved</body></html>") << "";
}

void TestFluxDownload::answers()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);

    FluxDownload download(nullptr, kTimeoutMs);
    QSignalSpy finished(&download, &FluxDownload::finished);
    QSignalSpy failed(&download, &FluxDownload::failed);
    QElapsedTimer clock;
    clock.start();
    download.start(address);
    QTRY_VERIFY_WITH_TIMEOUT(finished.size() + failed.size() == 1, 3 * kTimeoutMs);
    QVERIFY(clock.elapsed() < 2 * kTimeoutMs);
    if (failure.isEmpty()) {
        QCOMPARE(finished.first().first().toByteArray(), body);
    } else {
        QCOMPARE(failed.first().first().toString(), failure);
    }
    QVERIFY(!download.running());
}

void TestFluxDownload::cancelTellsNothing()
{
    FluxDownload download(nullptr, kTimeoutMs);
    QSignalSpy finished(&download, &FluxDownload::finished);
    QSignalSpy failed(&download, &FluxDownload::failed);
    download.start(server_.url("/silent"));
    QTest::qWait(100);
    download.cancel();
    QTest::qWait(kTimeoutMs + 200);
    QCOMPARE(finished.size() + failed.size(), 0);
    QVERIFY(!download.running());
}

QTEST_GUILESS_MAIN(TestFluxDownload)
#include "tst_fluxdownload.moc"
