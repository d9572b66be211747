// Downloads the seven-day flux list: http or https only, one deadline for the whole of it,
// limits on the header and the body, and redirects only to addresses at least as safe.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>

class HttpResponse;
class QAbstractSocket;

constexpr int kDownloadTimeoutMs = 15000;
constexpr qint64 kDownloadCap = 1024 * 1024;
constexpr int kMaxRedirects = 5;

// One connection at a time, in the thread that owns the download, with no thread or socket
// of its own left once it has ended, been cancelled or been destroyed.
class FluxDownload : public QObject
{
    Q_OBJECT

public:
    explicit FluxDownload(QObject *parent = nullptr, int timeoutMs = kDownloadTimeoutMs);
    ~FluxDownload() override;

    // Starts fetching the typed address; a text that is no web address fails as well.
    void start(const QString &address);
    void cancel();
    bool running() const { return running_; }

signals:
    void progress(qint64 received, qint64 total);
    void finished(const QByteArray &body);
    // The reason in Japanese, for the message box. Not sent for a cancel.
    void failed(const QString &reason);

private:
    void connectTo(const QUrl &url);
    void sendRequest();
    void onReadyRead();
    void onClosed();
    void onSocketError();
    void onDeadline();
    // Acts on a response whose status is in: follows a redirect or refuses an error.
    bool onStatus();
    void follow(const QByteArray &location);
    void fail(const QString &reason);
    void succeed(const QByteArray &body);
    // Closes the connection at once; the socket object goes once its handler has returned.
    void dropSocket();
    // Tells the outcome once the socket's own handler has returned.
    void tell(std::function<void()> signal);

    std::unique_ptr<QAbstractSocket> socket_;
    std::unique_ptr<QAbstractSocket> retired_; // closed, and kept until it may be deleted
    std::unique_ptr<HttpResponse> response_;
    QUrl url_;
    int redirects_ = 0;
    bool statusSeen_ = false;
    bool running_ = false;
    quint64 attempt_ = 0; // a cancel or a new start outdates what an earlier one still tells
    QTimer deadline_;
    QElapsedTimer clock_;
    int timeoutMs_;
};

// What both faces tell the user of a failed download, with its reason.
QString downloadFailureMessage(const QString &reason);

// Fetches and waits, for the command line: the body, or the reason it failed.
struct DownloadResult
{
    QByteArray body;
    QString failure; // empty on success
};
DownloadResult downloadAndWait(const QString &address, int timeoutMs = kDownloadTimeoutMs);
