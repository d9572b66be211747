// The flux list download over Qt Network.
#include "fetch/fluxdownload.h"

#include "fetch/webaddress.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

const QString kTooLarge = QStringLiteral("1 MiB を超えています");

QString reasonFor(QNetworkReply::NetworkError error, int status, const QString &qtText)
{
    switch (error) {
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("サーバーが見つかりません（ネットワークにつながっていますか）");
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("サーバーに接続を拒否されました");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("サーバーが接続を切りました");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("サーバーが応答しません");
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
        return QStringLiteral("ネットワークにつながりません");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("安全な接続を確かめられません");
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        return QStringLiteral("安全でないアドレスへ転送されました");
    case QNetworkReply::ProtocolUnknownError:
        // Only a redirect can lead here: the request itself is http or https.
        return QStringLiteral("http でも https でもないアドレスへ転送されました");
    case QNetworkReply::ContentNotFoundError:
        return QStringLiteral("ファイルが見つかりません（HTTP 404）");
    default:
        break;
    }
    if (status >= 400)
        return QStringLiteral("サーバーがエラーを返しました（HTTP %1）").arg(status);
    return qtText;
}

} // namespace

FluxDownload::FluxDownload(QObject *parent, int timeoutMs)
    : QObject(parent), network_(new QNetworkAccessManager(this)), timeoutMs_(timeoutMs)
{
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, [this] { stop(Stop::TimedOut); });
}

void FluxDownload::start(const QString &address)
{
    cancel();
    const std::optional<QUrl> url = webAddress(address);
    if (!url) {
        emit failed(QStringLiteral("http か https のアドレスではありません"));
        return;
    }
    QNetworkRequest request(*url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    body_.clear();
    stopped_ = Stop::None;
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::metaDataChanged, this, [this] {
        if (reply_->header(QNetworkRequest::ContentLengthHeader).toLongLong() > kDownloadCap)
            stop(Stop::TooLarge);
    });
    connect(reply_, &QNetworkReply::readyRead, this, [this] {
        body_ += reply_->readAll();
        if (body_.size() > kDownloadCap)
            stop(Stop::TooLarge);
    });
    connect(reply_, &QNetworkReply::downloadProgress, this, &FluxDownload::progress);
    connect(reply_, &QNetworkReply::finished, this, &FluxDownload::onFinished);
    timer_.start(timeoutMs_);
}

void FluxDownload::cancel()
{
    stop(Stop::Cancelled);
}

void FluxDownload::stop(Stop why)
{
    if (!reply_ || stopped_ != Stop::None)
        return;
    stopped_ = why;
    reply_->abort();
}

void FluxDownload::onFinished()
{
    QNetworkReply *reply = reply_;
    reply_.clear();
    timer_.stop();
    reply->deleteLater();
    const Stop why = stopped_;
    stopped_ = Stop::None;
    switch (why) {
    case Stop::Cancelled:
        return;
    case Stop::TimedOut:
        emit failed(QStringLiteral("%1 秒たっても届きません").arg((timeoutMs_ + 999) / 1000));
        return;
    case Stop::TooLarge:
        emit failed(kTooLarge);
        return;
    case Stop::None:
        break;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError) {
        emit failed(reasonFor(reply->error(), status, reply->errorString()));
        return;
    }
    body_ += reply->readAll();
    if (body_.size() > kDownloadCap) {
        emit failed(kTooLarge);
        return;
    }
    emit finished(body_);
}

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
    // A failure found before any network work has already been told.
    if (download.running())
        loop.exec();
    return result;
}
