// Downloads on libcurl from a server the test runs on 127.0.0.1, a well-behaved one and a
// broken or hostile one: every download ends by its deadline with its own reason and leaves no
// socket or thread behind; a cancel ends it at once; a proxy of the environment is used; and
// the flux falls back to its kept copy when no source answers.
#include "fetch/download.h"
#include "fetch/fluxfetch.h"
#include "fetch/keptcopy.h"
#include "processresources.h"
#include "testhttpserver.h"
#include "testsupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <future>

#include <zlib.h>

namespace {

// Reads the file again on each call, so a caller may cut or compare its copy freely. readFixture
// stops the whole program when the file is missing.
QByteArray fixture()
{
    return readFixture(QStringLiteral("solar_radio_flux-2025-02-22.txt"));
}

// The bytes as gzip makes them.
QByteArray gzipped(const QByteArray &bytes)
{
    // Zeroed so that zlib finds null allocators and takes its own; deflateInit2 reads those
    // fields.
    z_stream stream{};
    // 15 is the largest window, and the 16 added to it asks for gzip's header and trailer in place
    // of zlib's, to match the Content-Encoding the routes announce.
    if (deflateInit2(&stream, 9, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("no deflate");
    // deflateBound gives the worst case for this stream's settings, so it has to come after
    // deflateInit2. With that much room one deflate call with Z_FINISH can take the whole input.
    QByteArray out(qsizetype(deflateBound(&stream, uLong(bytes.size()))), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(bytes.constData()));
    stream.avail_in = uInt(bytes.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    // The buffer was sized for the worst case; without the trim its unused zeros would follow the
    // gzip trailer as part of the body.
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out;
}

// The body in HTTP's chunked coding: each piece has its length in hex before it, and a chunk of
// length 0 ends the body. A piece of 700 bytes begins with "2bc". `size` must be above zero, or
// the loop would not move on.
QByteArray chunked(const QByteArray &body, int size)
{
    QByteArray out;
    for (qsizetype at = 0; at < body.size(); at += size) {
        const QByteArray part = body.mid(at, size);
        // The length is the piece's own, not `size`: the last piece is shorter when the body is no
        // multiple of it.
        out += QByteArray::number(part.size(), 16) + "\r\n" + part + "\r\n";
    }
    return out + "0\r\n\r\n";
}

// The head of a 200 answer, to be followed directly by the body. Each field in `fields` must bring
// its own line end, because the one added here makes the blank line that closes the head.
QByteArray head(const QByteArray &fields)
{
    return "HTTP/1.1 200 OK\r\nConnection: close\r\n" + fields + "\r\n";
}

// The expected texts that say "1 秒" and the time windows in answers() both rest on this value, so
// a change here needs the texts changed too.
constexpr int kTimeoutMs = 1000;

// Shortens the deadline alone. The limits on size, header and redirects that the expected messages
// name stay at the defaults of DownloadLimits.
DownloadLimits limits()
{
    DownloadLimits limits;
    limits.deadline = std::chrono::milliseconds(kTimeoutMs);
    return limits;
}

// The download on a thread of its own, while this one's event loop serves the test server.
template <typename Work> auto whileServing(Work work)
{
    // The async policy is needed: a deferred task would not start until get(), wait_for would keep
    // answering "deferred", and the loop below would not end.
    auto running = std::async(std::launch::async, std::move(work));
    // Asks without waiting, then handles what events there are, for about 5 ms at most. The end of
    // the work is thus noticed quickly, which the time checks of the callers count on.
    while (running.wait_for(std::chrono::milliseconds(0)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Hands on the result, or throws here what the work threw on its thread.
    return running.get();
}

} // namespace

// The tests share one server, which lives on the main thread and answers only while that thread's
// event loop runs. A download from it therefore goes through whileServing; a blocking call on the
// main thread would leave the server mute.
class TestFluxDownload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void aCancelEndsItAtOnce();
    void throughTheProxyOfTheEnvironment();
    void theKeptCopyWhenNothingAnswers();
    void aDownloadThatCannotBeKeptIsSaid();
    void theNewestKeptCopyAndItsAge_data();
    void theNewestKeptCopyAndItsAge();

private:
    // Listens from its construction on, so its port is known when the routes and the rows build
    // their addresses.
    TestHttpServer server_;
};

// Qt Test runs this once before the other tests and their data functions. A path without a route
// gets the server's 404, which the "not found" row uses with /nothing.
void TestFluxDownload::initTestCase()
{
    using A = TestHttpServer::Answer;
    const QByteArray list = fixture();
    server_.route("/7day_rad.txt", {A::Body, list, true, {}});
    // Without a Content-Length the close of the connection is what ends the body.
    server_.route("/unsized.txt", {A::Body, list, false, {}});
    server_.route("/silent", {A::Silent, {}, true, {}});
    // 1.5 MiB against a limit of 1 MiB. Here the length is announced, so the download can refuse
    // it from the header; the next route leaves the length out, so the bytes must be counted as
    // they come.
    server_.route("/huge", {A::Body, QByteArray(1536 * 1024, 'x'), true, {}});
    server_.route("/huge-unsized", {A::Body, QByteArray(1536 * 1024, 'x'), false, {}});
    server_.route("/page.html", {A::Body, "<html><body>Moved</body></html>", true, {}});
    server_.route("/moved", {A::Redirect, {}, true, server_.url("/7day_rad.txt").toLatin1()});
    server_.route("/moved-relative", {A::Redirect, {}, true, "/7day_rad.txt"});
    // The target is a scheme libcurl itself can read, so the download has to refuse it, not merely
    // fail to connect.
    server_.route("/to-a-file", {A::Redirect, {}, true, "file:///etc/passwd"});
    server_.route("/loop", {A::Redirect, {}, true, "/loop"});
    // A chain of redirects, /chain6 to /chain5 and on to the list at /chain0.
    server_.route("/chain0", {A::Body, list, true, {}});
    // /chainN takes N redirects to reach the list, so /chain5 and /chain6 stand on either side of
    // the limit of five.
    for (int i = 1; i <= 6; ++i)
        server_.route("/chain" + QByteArray::number(i), {A::Redirect, {}, true, "/chain" + QByteArray::number(i - 1)});
    server_.route("/no-location", {A::Raw, "HTTP/1.1 302 Found\r\nContent-Length: 0\r\n\r\n", true, {}});
    server_.route("/endless-header", {A::EndlessHeader, {}, true, {}});
    server_.route("/header-trickle", {A::HeaderTrickle, {}, true, {}});
    // One header line far over the limit, written in one go, where /endless-header sends many
    // lines one after another.
    server_.route("/huge-header", {A::Raw, head("X-Filler: " + QByteArray(20 * 1024 * 1024, 'x') + "\r\n"), true, {}});
    // Half the list with no length: the client cannot tell this from a complete body. The next
    // route sends the same half but announces the full length, so there the cut shows.
    server_.route("/cut-unsized", {A::Body, list.left(list.size() / 2), false, {}});
    server_.route("/cut-sized", {A::Raw, head("Content-Length: " + QByteArray::number(list.size()) + "\r\n")
                                              + list.left(list.size() / 2), true, {}});
    server_.route("/gzip", {A::Raw, head("Content-Encoding: gzip\r\n") + gzipped(list), true, {}});
    // Zeros shrink about a thousandfold, so 64 MiB travel as some 65 KB, well under the limit of 1
    // MiB. The row passes only if the limit counts the unpacked bytes.
    server_.route("/gzip-bomb", {A::Raw, head("Content-Encoding: gzip\r\n") + gzipped(QByteArray(64 * 1024 * 1024, '\0')),
                                 true, {}});
    server_.route("/gzip-broken", {A::Raw, head("Content-Encoding: gzip\r\n") + "not gzip at all", true, {}});
    // The cut applies to the compressed bytes alone; the head before them stays whole.
    server_.route("/gzip-cut", {A::Raw, head("Content-Encoding: gzip\r\n") + gzipped(list).left(500), true, {}});
    server_.route("/unknown-coding", {A::Raw, head("Content-Encoding: x-zorvan\r\n") + list, true, {}});
    server_.route("/chunked", {A::Raw, head("Transfer-Encoding: chunked\r\n") + chunked(list, 700), true, {}});
    // A full chunk of 700 bytes takes 5 + 700 + 2 = 707 bytes, so four of them fill 2828 and the
    // cut at 3000 falls inside the fifth. The closing chunk of length 0 is missing.
    server_.route("/chunked-cut", {A::Raw, head("Transfer-Encoding: chunked\r\n") + chunked(list, 700).left(3000), true, {}});
    // An interim head comes first; the download must skip it and take status and body from the
    // second one.
    server_.route("/continue", {A::Raw, "HTTP/1.1 100 Continue\r\n\r\n" + head("Content-Length: 2\r\n") + "ok", true, {}});
    server_.route("/server-error", {A::Raw, "HTTP/1.1 503 Busy\r\nContent-Length: 0\r\n\r\n", true, {}});
    server_.route("/not-http", {A::Raw, "SSH-2.0-OpenSSH_9.2\r\n\r\n", true, {}});
    // Nothing is written before the close, unlike /silent, where the connection stays open and the
    // deadline has to end the wait.
    server_.route("/closes", {A::Raw, {}, true, {}});
}

// An empty `failure` means the download succeeds with `body`. In the rows that fail, `body` is
// left empty and answers() does not compare it.
void TestFluxDownload::answers_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("byDeadline"); // ends at the deadline, not before it

    const QByteArray list = fixture();
    QTest::newRow("the list") << server_.url("/7day_rad.txt") << list << "" << false;
    QTest::newRow("without its length") << server_.url("/unsized.txt") << list << "" << false;
    QTest::newRow("a redirect on the same server") << server_.url("/moved") << list << "" << false;
    QTest::newRow("a relative redirect") << server_.url("/moved-relative") << list << "" << false;
    QTest::newRow("gzip") << server_.url("/gzip") << list << "" << false;
    QTest::newRow("chunked") << server_.url("/chunked") << list << "" << false;
    QTest::newRow("after 100 Continue") << server_.url("/continue") << QByteArray("ok") << "" << false;
    // Any text the server sends comes back; whether it is a list is for the reader to say,
    // and so is a list cut short by a close that no length announced.
    QTest::newRow("a web page") << server_.url("/page.html") << QByteArray("<html><body>Moved</body></html>") << "" << false;
    QTest::newRow("cut short, unsized") << server_.url("/cut-unsized") << list.left(list.size() / 2) << "" << false;

    QTest::newRow("a redirect to a file") << server_.url("/to-a-file") << QByteArray()
                                          << "http でも https でもないアドレスへ転送されました" << false;
    QTest::newRow("a redirect loop") << server_.url("/loop") << QByteArray() << "転送が多すぎます（5 回まで）" << false;
    // The limit itself must still pass; with the next row this pins it from both sides.
    QTest::newRow("five redirects, the limit") << server_.url("/chain5") << list << "" << false;
    QTest::newRow("six redirects") << server_.url("/chain6") << QByteArray() << "転送が多すぎます（5 回まで）" << false;
    QTest::newRow("a redirect without a location") << server_.url("/no-location") << QByteArray()
                                                   << "転送先のアドレスがありません（HTTP 302）" << false;
    QTest::newRow("not found") << server_.url("/nothing") << QByteArray() << "ファイルが見つかりません（HTTP 404）" << false;
    QTest::newRow("a server error") << server_.url("/server-error") << QByteArray()
                                    << "サーバーがエラーを返しました（HTTP 503）" << false;
    QTest::newRow("no answer") << server_.url("/silent") << QByteArray() << "1 秒たっても届きません" << true;
    // Each filler line is 16396 bytes, so the fourth passes 64 KiB, about 40 ms after the start at
    // one line every 10 ms. The row must thus end long before the deadline.
    QTest::newRow("a header without end") << server_.url("/endless-header") << QByteArray()
                                          << "応答のヘッダーが大きすぎます（64 KiB まで）" << false;
    QTest::newRow("a header of 20 MB") << server_.url("/huge-header") << QByteArray()
                                       << "応答のヘッダーが大きすぎます（64 KiB まで）" << false;
    // At a byte every 100 ms only about ten arrive within the second, far from the header limit,
    // yet the connection is not idle. It takes a deadline over the whole download to end this.
    QTest::newRow("a header a byte at a time") << server_.url("/header-trickle") << QByteArray()
                                               << "1 秒たっても届きません" << true;
    QTest::newRow("too large, said in advance") << server_.url("/huge") << QByteArray() << "1 MiB を超えています" << false;
    QTest::newRow("too large as it comes") << server_.url("/huge-unsized") << QByteArray() << "1 MiB を超えています" << false;
    QTest::newRow("a gzip bomb") << server_.url("/gzip-bomb") << QByteArray() << "1 MiB を超えています" << false;
    QTest::newRow("gzip that is not") << server_.url("/gzip-broken") << QByteArray() << "圧縮された応答を展開できません"
                                      << false;
    // Cut by a close that no length announced, a compressed body is what came: a part, never
    // the whole, which the list's reader refuses as it refuses any list cut short.
    QTest::newRow("gzip cut short") << server_.url("/gzip-cut") << QByteArray("a part") << "" << false;
    QTest::newRow("an unknown compression") << server_.url("/unknown-coding") << QByteArray()
                                            << "応答の圧縮形式（x-zorvan）を読めません" << false;
    QTest::newRow("cut short, sized") << server_.url("/cut-sized") << QByteArray() << "サーバーが途中で接続を切りました"
                                      << false;
    QTest::newRow("chunks cut short") << server_.url("/chunked-cut") << QByteArray() << "サーバーが途中で接続を切りました"
                                      << false;
    QTest::newRow("not HTTP") << server_.url("/not-http") << QByteArray() << "サーバーの応答を HTTP として読めません" << false;
    QTest::newRow("closed without a word") << server_.url("/closes") << QByteArray() << "サーバーが接続を切りました" << false;
    // Bypasses the test server: port 1 of the loopback address is expected to have no listener, so
    // the system refuses the connection at once.
    QTest::newRow("refused") << "http://127.0.0.1:1/7day_rad.txt" << QByteArray() << "サーバーに接続を拒否されました" << false;
    QTest::newRow("not a web address") << "file:///etc/passwd" << QByteArray() << "http か https のアドレスではありません"
                                       << false;
}

void TestFluxDownload::answers()
{
    QFETCH(QString, address);
    QFETCH(QByteArray, body);
    QFETCH(QString, failure);
    QFETCH(bool, byDeadline);

    // Counted before the download, so the listening server is part of both baselines and what
    // remains above them at the end was left by this row.
    const int threads = threadCount();
    const int sockets = socketCount();
    QElapsedTimer clock;
    clock.start();
    const DownloadResult result = whileServing([&] { return download(str(address), limits()); });
    const qint64 took = clock.elapsed();
    // Compared before the body, so that an unexpected failure shows its own message and not just a
    // differing body.
    QCOMPARE(QString::fromStdString(result.failure), failure);
    // "a part" is a mark from answers_data(), not an expected body. How much a cut gzip stream
    // yields is left open, so the check is that it begins like the list and is shorter.
    if (body == "a part")
        QVERIFY(fixture().startsWith(QByteArray::fromStdString(result.body)) && result.body.size() < std::size_t(fixture().size()));
    else if (failure.isEmpty())
        QCOMPARE(QByteArray::fromStdString(result.body), body);
    // With a deadline of 1000 ms these rows must take 1000 to 1100 ms. The others must end within
    // 500 ms, which shows that the reason given, and not the deadline, ended them.
    if (byDeadline)
        QVERIFY2(took >= kTimeoutMs && took <= kTimeoutMs * 11 / 10, qPrintable(QString::number(took)));
    else
        QVERIFY2(took < kTimeoutMs / 2, qPrintable(QString::number(took)));
    // The server's end of the connection closes once it sees the client go; nothing is left running.
    QTRY_COMPARE_WITH_TIMEOUT(socketCount(), sockets, 500);
    // QTRY keeps the event loop running while it waits, so the server's sockets can close and be
    // deleted meanwhile.
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), threads, 500);
}

// Takes one server that sends nothing and one that keeps sending single bytes, since a download
// could notice a cancel in one of these states and miss it in the other.
void TestFluxDownload::aCancelEndsItAtOnce()
{
    const int sockets = socketCount();
    for (const QByteArray path : {"/silent", "/header-trickle"}) {
        // A new one for each path, so that the second download does not start with a control
        // already cancelled.
        DownloadControl control;
        QElapsedTimer clock;
        const DownloadResult result = whileServing([&] {
            std::thread cancel([&] {
                // Long enough for the download to be waiting on the server, and far enough from
                // the deadline of 1000 ms that a timeout cannot pass for the cancel.
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                // Started just before the cancel, so the time checked below leaves out the 200 ms
                // of waiting.
                clock.start();
                control.cancel();
            });
            const DownloadResult ended = download(str(server_.url(path)), limits(), {}, &control);
            // The thread uses `clock` and `control` by reference, and destroying a std::thread
            // that was not joined ends the program.
            cancel.join();
            return ended;
        });
        // A cancel is reported by its flag and leaves the failure text empty, so a caller can tell
        // it from an error.
        QVERIFY(result.cancelled);
        QVERIFY(result.failure.empty());
        QVERIFY2(clock.elapsed() < 100, qPrintable(QString::number(clock.elapsed())));
    }
    QTRY_COMPARE_WITH_TIMEOUT(socketCount(), sockets, 500);
}

void TestFluxDownload::throughTheProxyOfTheEnvironment()
{
    // A proxy on 127.0.0.1 that answers for a host no resolver knows: the list arrives only
    // if it went through the proxy.
    QTcpServer proxy;
    QVERIFY(proxy.listen(QHostAddress::LocalHost));
    QByteArray asked;
    const QByteArray list = fixture();
    QObject::connect(&proxy, &QTcpServer::newConnection, &proxy, [&] {
        QTcpSocket *socket = proxy.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::readyRead, socket, [&, socket] {
            // The request may come in several pieces, so they are gathered until the blank line
            // that ends its head.
            asked += socket->readAll();
            if (!asked.contains("\r\n\r\n"))
                return;
            socket->write(head("Content-Length: " + QByteArray::number(list.size()) + "\r\n") + list);
            socket->disconnectFromHost();
        });
    });
    const QByteArray before = qgetenv("http_proxy");
    // libcurl reads this variable in lower case for http addresses. It is set before the worker
    // starts and put back after it has ended, as the environment belongs to the whole process.
    qputenv("http_proxy", "http://127.0.0.1:" + QByteArray::number(proxy.serverPort()));
    // An entry in either could exempt the host from the proxy.
    for (const char *name : {"no_proxy", "NO_PROXY"})
        qunsetenv(name);
    const DownloadResult result = whileServing([] { return download("http://flux.invalid/7day_rad.txt", limits()); });
    // Put back before the checks, because a failed QCOMPARE returns from the test at once.
    qputenv("http_proxy", before);
    QCOMPARE(QString::fromStdString(result.failure), QString());
    QCOMPARE(QByteArray::fromStdString(result.body), list);
    // A client names the whole address in the request line to a proxy, and just the path to the
    // server itself.
    QVERIFY2(asked.startsWith("GET http://flux.invalid/7day_rad.txt HTTP/1.1\r\n"), asked.left(80).constData());
}

// One story told in steps on the same folder, so their order matters: nothing kept, a copy made,
// the copy used at different ages, the copy damaged. `settings.now` is the clock of the story,
// moved by hand so that the ages come out exact.
void TestFluxDownload::theKeptCopyWhenNothingAnswers()
{
    QTemporaryDir dir;
    // The test's idea of a list: the fixture has this word and /page.html does not.
    const auto isList = [](const std::string &text) { return text.find("Learmonth") != std::string::npos; };
    FluxFetchSettings settings{limits(), str(dir.path()), false, 1740200000};
    // Nothing kept yet, and nothing answers.
    const std::string refused = "http://127.0.0.1:1/7day_rad.txt";
    FluxFetch fetched = whileServing([&] { return fetchFlux({refused}, isList, settings); });
    QCOMPARE(QString::fromStdString(fetched.failure),
             "一覧をダウンロードできませんでした: " + QString::fromStdString(refused)
                 + " はサーバーに接続を拒否されました。保存してある一覧もありません");
    // The first that answers with a list is taken, named and kept; a page that is no list is passed over.
    fetched = whileServing(
        [&] { return fetchFlux({str(server_.url("/page.html")), str(server_.url("/7day_rad.txt"))}, isList, settings); });
    QCOMPARE(QByteArray::fromStdString(fetched.text), fixture());
    QCOMPARE(QString::fromStdString(fetched.source), server_.url("/7day_rad.txt"));
    QVERIFY(fetched.warning.empty());
    const std::optional<KeptCopy> kept = newestKeptCopy(settings.keptFolder);
    QVERIFY(kept);
    // The copy carries the time from the settings, not the system's clock.
    QCOMPARE(kept->fetched, settings.now);
    // Hidden files count too, so this also shows that no temporary file was left beside the copy.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
    // Three hours later the service is down: the copy, and how old it is.
    settings.now += 3 * 3600;
    fetched = whileServing([&] { return fetchFlux({refused}, isList, settings); });
    QCOMPARE(QByteArray::fromStdString(fetched.text), fixture());
    // The address in the warning is the one the copy came from, not the one that was just refused.
    QCOMPARE(QString::fromStdString(fetched.warning),
             "ダウンロードできなかったので、3 時間前に保存した一覧を使います（" + server_.url("/7day_rad.txt") + "）");
    // Offline: the copy without asking the network.
    settings.offline = true;
    // Called straight on this thread, since offline nothing has to be served. An attempt to ask
    // /silent would change the warning's wording.
    fetched = fetchFlux({str(server_.url("/silent"))}, isList, settings);
    QCOMPARE(QString::fromStdString(fetched.warning),
             "ネットワークを使わず、3 時間前に保存した一覧を使います（" + server_.url("/7day_rad.txt") + "）");
    // A clock set back since: the copy is from its future, and said so.
    settings.now -= 5 * 3600;
    // Three hours forward and five back put the clock two hours before the copy was kept.
    fetched = fetchFlux({}, isList, settings);
    QCOMPARE(QString::fromStdString(fetched.warning),
             "ネットワークを使わず、この時計より 2 時間先の日時に保存された一覧を使います（" + server_.url("/7day_rad.txt")
                 + "）。時計を確かめてください");
    // A copy that no longer reads is damaged, not missing.
    const QString copy = dir.filePath(QDir(dir.path()).entryList(QDir::Files).first());
    // Opening for writing empties the file, so nothing of the good copy remains behind the new
    // text.
    QFile damaged(copy);
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    damaged.write("half a header");
    damaged.close();
    QCOMPARE(QString::fromStdString(fetchFlux({}, isList, settings).failure), "保存してある一覧は壊れています");
}

// The test adds 15 minutes to each count, so the rows also show that the age is rounded down: 30 h
// 15 min gives 30 hours, and 48 h 15 min gives 2 days.
void TestFluxDownload::theNewestKeptCopyAndItsAge_data()
{
    QTest::addColumn<int>("hoursLater"); // after the newer of two copies
    QTest::addColumn<QString>("age");
    QTest::newRow("a quarter of an hour") << 0 << "15 分";
    QTest::newRow("30 hours, not a day") << 30 << "30 時間";
    QTest::newRow("two days") << 48 << "2 日";
}

void TestFluxDownload::theNewestKeptCopyAndItsAge()
{
    // Two copies kept an hour apart, from two addresses: offline, the newer is taken.
    QFETCH(int, hoursLater);
    QFETCH(QString, age);
    QTemporaryDir dir;
    const auto isList = [](const std::string &text) { return text.find("Learmonth") != std::string::npos; };
    FluxFetchSettings settings{limits(), str(dir.path()), false, 1740200000};
    // Both addresses serve the same list, so the text could not show which copy was taken; the
    // address in the warning does.
    QVERIFY(whileServing([&] { return fetchFlux({str(server_.url("/7day_rad.txt"))}, isList, settings); }).failure.empty());
    settings.now += 3600;
    QVERIFY(whileServing([&] { return fetchFlux({str(server_.url("/unsized.txt"))}, isList, settings); }).failure.empty());
    settings.offline = true;
    // Counted from the second copy, as `now` already stands an hour after the first.
    settings.now += hoursLater * 3600 + 15 * 60;
    QCOMPARE(QString::fromStdString(fetchFlux({}, isList, settings).warning),
             "ネットワークを使わず、" + age + "前に保存した一覧を使います（" + server_.url("/unsized.txt") + "）");
}

void TestFluxDownload::aDownloadThatCannotBeKeptIsSaid()
{
    // A file where the folder of the kept copies would go.
    QTemporaryDir dir;
    // With a plain file named "cache", the folder "cache/zorvan" cannot be created, whatever
    // rights the user has.
    QFile blocker(dir.filePath("cache"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const auto isList = [](const std::string &text) { return text.find("Learmonth") != std::string::npos; };
    const FluxFetchSettings settings{limits(), str(dir.filePath("cache/zorvan")), false, 1740200000};
    const FluxFetch fetched = whileServing([&] { return fetchFlux({str(server_.url("/7day_rad.txt"))}, isList, settings); });
    // The list still reaches the caller: failing to keep it gives a warning and does not fail the
    // fetch.
    QCOMPARE(QByteArray::fromStdString(fetched.text), fixture());
    QCOMPARE(QString::fromStdString(fetched.warning),
             "ダウンロードした一覧を保存できません（フォルダー " + dir.filePath("cache/zorvan")
                 + " を作れません（Not a directory））。サービスに届かないときに使う控えはこの一覧ではありません");
}

// Creates the QCoreApplication before the test object, so the server's sockets have an event loop
// to work with, and needs no display.
QTEST_GUILESS_MAIN(TestFluxDownload)
#include "tst_fluxdownload.moc"
