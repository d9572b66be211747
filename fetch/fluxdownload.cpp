// The flux list download: HTTP/1.1 over a socket of the calling thread, so that a deadline,
// a cancel or the window's closing ends all of it at once.
#include "fetch/fluxdownload.h"

#include "fetch/httpresponse.h"
#include "fetch/webaddress.h"

#include <QEventLoop>
#include <QSslSocket>
#include <QTcpSocket>

namespace {

// RemoteHostClosedError never gets here, because onSocketError sends it to onClosed. The three TLS
// errors share one text, and errors without a case of their own get the general one.
QString socketReason(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::HostNotFoundError:
        return QStringLiteral("サーバーが見つかりません（ネットワークにつながっていますか）");
    case QAbstractSocket::ConnectionRefusedError:
        return QStringLiteral("サーバーに接続を拒否されました");
    case QAbstractSocket::SocketTimeoutError:
        return QStringLiteral("サーバーが応答しません");
    case QAbstractSocket::SslHandshakeFailedError:
    case QAbstractSocket::SslInternalError:
    case QAbstractSocket::SslInvalidUserDataError:
        return QStringLiteral("安全な接続を確かめられません");
    case QAbstractSocket::NetworkError:
    case QAbstractSocket::TemporaryError:
        return QStringLiteral("ネットワークにつながりません");
    default:
        return QStringLiteral("サーバーと通信できません");
    }
}

// The five codes onStatus follows through their Location field. Other 3xx codes, such as 304, are
// refused there as no list.
bool isRedirect(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The path and query are taken fully encoded, so they are plain ASCII and toLatin1 loses nothing.
// An address with no path but the query x=1 gives "/?x=1", since a request line may not have an
// empty target.
QByteArray requestTarget(const QUrl &url)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty())
        target = "/";
    if (url.hasQuery())
        target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    return target;
}

// QUrl gives an IPv6 host without its brackets, and without them its colons would run into the
// port's. The port is added only when it isn't the scheme's own: 8443 is written for https, 443 is
// not, yet 443 under http is.
QByteArray hostField(const QUrl &url)
{
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':'))
        host = '[' + host + ']';
    const bool secure = url.scheme() == QLatin1String("https");
    if (url.port() != -1 && url.port() != (secure ? 443 : 80))
        host += ':' + QByteArray::number(url.port());
    return host;
}

} // namespace

FluxDownload::FluxDownload(QObject *parent, int timeoutMs) : QObject(parent), timeoutMs_(timeoutMs)
{
    deadline_.setSingleShot(true);
    // A coarse timer may fire up to 5 % early.
    deadline_.setTimerType(Qt::PreciseTimer);
    connect(&deadline_, &QTimer::timeout, this, &FluxDownload::onDeadline);
}

FluxDownload::~FluxDownload()
{
    // Disconnects the socket before aborting it, so no handler runs on an object that is being
    // destroyed.
    dropSocket();
}

void FluxDownload::start(const QString &address)
{
    // Raises attempt_ too, so an outcome still queued from an earlier download is not taken for
    // this one's.
    cancel();
    retired_.reset();
    running_ = true;
    redirects_ = 0;
    clock_.start();
    const std::optional<QUrl> url = webAddress(address);
    if (!url) {
        // Even this early failure is queued by tell, so failed is never emitted before start has
        // returned; downloadAndWait relies on that.
        fail(QStringLiteral("http か https のアドレスではありません"));
        return;
    }
    // Started here and not in connectTo, so redirects share the one deadline instead of each
    // getting a new one.
    deadline_.start(timeoutMs_);
    connectTo(*url);
}

// Sends no signal: with attempt_ raised, a tell already queued finds itself outdated and returns
// before emitting.
void FluxDownload::cancel()
{
    ++attempt_;
    running_ = false;
    deadline_.stop();
    dropSocket();
}

// Runs for the first address and again for each redirect. What belongs to one response is made
// anew, while redirects_, deadline_ and attempt_ carry on, as they belong to the whole download.
void FluxDownload::connectTo(const QUrl &url)
{
    dropSocket();
    url_ = url;
    statusSeen_ = false;
    response_ = std::make_unique<HttpResponse>(kDownloadCap);
    const bool secure = url.scheme() == QLatin1String("https");
    if (secure && !QSslSocket::supportsSsl()) {
        fail(QStringLiteral("この環境では https で接続できません"));
        return;
    }
    if (secure) {
        auto *socket = new QSslSocket;
        socket_.reset(socket);
        // The request waits for encrypted, not connected, so nothing of it is sent before the TLS
        // handshake has succeeded.
        connect(socket, &QSslSocket::encrypted, this, &FluxDownload::sendRequest);
        socket->connectToHostEncrypted(url.host(), quint16(url.port(443)));
    } else {
        socket_ = std::make_unique<QTcpSocket>();
        connect(socket_.get(), &QAbstractSocket::connected, this, &FluxDownload::sendRequest);
        socket_->connectToHost(url.host(), quint16(url.port(80)));
    }
    connect(socket_.get(), &QAbstractSocket::readyRead, this, &FluxDownload::onReadyRead);
    connect(socket_.get(), &QAbstractSocket::disconnected, this, &FluxDownload::onClosed);
    connect(socket_.get(), &QAbstractSocket::errorOccurred, this, &FluxDownload::onSocketError);
}

void FluxDownload::sendRequest()
{
    // "Connection: close" lets a body without a length end with the connection, which onClosed
    // handles. The encodings offered are those HttpResponse can decompress; offering another would
    // make takeHeader refuse the answer.
    socket_->write("GET " + requestTarget(url_) + " HTTP/1.1\r\nHost: " + hostField(url_)
                   + "\r\nUser-Agent: Zorvan/" ZORVAN_VERSION "\r\nAccept: text/plain, */*\r\n"
                     "Accept-Encoding: gzip, deflate\r\nConnection: close\r\n\r\n");
}

void FluxDownload::onReadyRead()
{
    const HttpResponse::State state = response_->feed(socket_->readAll());
    if (state == HttpResponse::State::Failed) {
        fail(response_->failure());
        return;
    }
    // The state leaves Reading once the final header is in, so the status is judged once and
    // before the body counts: a redirect whose short body came along in the same read is followed,
    // not delivered as the list.
    if (!statusSeen_ && response_->status() != 0 && state != HttpResponse::State::Reading) {
        statusSeen_ = true;
        if (!onStatus())
            return;
    }
    emit progress(response_->received(), response_->expectedLength());
    // A slot on progress may have called cancel, which empties socket_; a complete body must then
    // not be reported.
    if (socket_ && response_->state() == HttpResponse::State::Done)
        succeed(response_->body());
}

void FluxDownload::onClosed()
{
    if (!socket_)
        return;
    // Bytes can still lie unread in the socket when it closes. They are fed first, or the response
    // would be judged without its end.
    if (socket_->bytesAvailable() > 0) {
        onReadyRead();
        if (!socket_)
            return;
    }
    // Whether a close is a proper end depends on the framing: it completes a body of unknown
    // length, but cuts short one with a length or chunks still to come.
    if (response_->closed() == HttpResponse::State::Failed) {
        fail(response_->failure());
        return;
    }
    if (!statusSeen_) {
        statusSeen_ = true;
        if (!onStatus())
            return;
    }
    succeed(response_->body());
}

void FluxDownload::onSocketError()
{
    if (!socket_)
        return;
    const QAbstractSocket::SocketError error = socket_->error();
    // The server closing is the expected end after "Connection: close", so it is judged by how
    // much of the response is in, not treated as a network failure.
    if (error == QAbstractSocket::RemoteHostClosedError) {
        onClosed();
        return;
    }
    fail(socketReason(error));
}

void FluxDownload::onDeadline()
{
    // The deadline is never told before it has passed in full.
    if (const qint64 left = timeoutMs_ - clock_.elapsed(); left > 0) {
        deadline_.start(int(left));
        return;
    }
    // Rounded up to whole seconds: 15000 ms gives 15, 1500 ms gives 2, and a limit under a second
    // gives 1 rather than 0.
    fail(QStringLiteral("%1 秒たっても届きません").arg((timeoutMs_ + 999) / 1000));
}

// False means the response has been dealt with, by a redirect or a failure, and the caller must
// not go on to succeed. The tests run from special to general: redirects, then 404 with its own
// text, then other errors, then the remaining 3xx codes.
bool FluxDownload::onStatus()
{
    const int status = response_->status();
    if (isRedirect(status)) {
        follow(response_->header("Location"));
        return false;
    }
    if (status == 404) {
        fail(QStringLiteral("ファイルが見つかりません（HTTP 404）"));
        return false;
    }
    if (status >= 400) {
        fail(QStringLiteral("サーバーがエラーを返しました（HTTP %1）").arg(status));
        return false;
    }
    if (status >= 300) {
        fail(QStringLiteral("サーバーの答えは一覧ではありません（HTTP %1）").arg(status));
        return false;
    }
    return true;
}

void FluxDownload::follow(const QByteArray &location)
{
    const QUrl target = QUrl(QString::fromLatin1(location), QUrl::StrictMode);
    // Location may be relative: "/b.txt" keeps the scheme and host of the address just asked,
    // which is url_ and not the one first typed.
    const QUrl next = url_.resolved(target);
    if (location.isEmpty() || !target.isValid() || !next.isValid()) {
        fail(QStringLiteral("転送先のアドレスがありません（HTTP %1）").arg(response_->status()));
        return;
    }
    const QString scheme = next.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        fail(QStringLiteral("http でも https でもないアドレスへ転送されました"));
        return;
    }
    if (next.host().isEmpty()) {
        fail(QStringLiteral("転送先のアドレスがありません（HTTP %1）").arg(response_->status()));
        return;
    }
    // Only the step down is refused; http to https is allowed. As url_ moves on with each hop, a
    // chain that has once reached https can't leave it.
    if (url_.scheme() == QLatin1String("https") && scheme == QLatin1String("http")) {
        fail(QStringLiteral("安全でないアドレス（https から http）へ転送されました"));
        return;
    }
    // Counted before the comparison, so the fifth redirect is still followed and the sixth fails.
    if (++redirects_ > kMaxRedirects) {
        fail(QStringLiteral("転送が多すぎます（%1 回まで）").arg(kMaxRedirects));
        return;
    }
    connectTo(next);
}

// The socket goes first, so no later signal of it can bring a second outcome. running_ stays true
// until the queued tell runs.
void FluxDownload::fail(const QString &reason)
{
    dropSocket();
    deadline_.stop();
    tell([this, reason] { emit failed(reason); });
}

void FluxDownload::succeed(const QByteArray &body)
{
    dropSocket();
    deadline_.stop();
    tell([this, body] { emit finished(body); });
}

// Aborting can emit disconnected, which would enter onClosed, so the signals are cut first. The
// socket is often the sender of the signal being handled, and deleting it there would pull it from
// under its own code; it is moved to retired_ instead.
void FluxDownload::dropSocket()
{
    if (!socket_)
        return;
    socket_->disconnect(this);
    socket_->abort();
    retired_ = std::move(socket_);
}

void FluxDownload::tell(std::function<void()> signal)
{
    // Queued, so it runs from the event loop after the socket's handler has returned; the owning
    // thread must therefore run one. The attempt number is copied now and compared then.
    QMetaObject::invokeMethod(
        this,
        [this, attempt = attempt_, signal = std::move(signal)] {
            retired_.reset();
            if (attempt != attempt_)
                return;
            // Cleared before the signal, so a slot that calls start again doesn't have its new
            // running_ overwritten.
            running_ = false;
            signal();
        },
        Qt::QueuedConnection);
}

QString downloadFailureMessage(const QString &reason)
{
    return QStringLiteral("一覧をダウンロードできませんでした: ") + reason;
}

// Runs a local event loop, so a Qt application object must exist. The deadline ensures that one of
// the two signals comes, even from a silent server.
DownloadResult downloadAndWait(const QString &address, int timeoutMs)
{
    DownloadResult result;
    FluxDownload download(nullptr, timeoutMs);
    QEventLoop loop;
    QObject::connect(&download, &FluxDownload::finished, &loop, [&](const QByteArray &body) {
        result.body = body;
        loop.quit();
    });
    QObject::connect(&download, &FluxDownload::failed, &loop, [&](const QString &reason) {
        result.failure = reason;
        loop.quit();
    });
    download.start(address);
    // A quit before exec would be lost. None can come, as tell queues even a failure found inside
    // start.
    loop.exec();
    return result;
}
