// Downloads the seven-day flux list: http or https only, a time-out, a size cap, and
// redirects only to addresses at least as safe.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;

constexpr int kDownloadTimeoutMs = 15000;
constexpr qint64 kDownloadCap = 1024 * 1024;

class FluxDownload : public QObject
{
    Q_OBJECT

public:
    explicit FluxDownload(QObject *parent = nullptr, int timeoutMs = kDownloadTimeoutMs);

    // Starts fetching the typed address; a text that is no web address fails at once.
    void start(const QString &address);
    void cancel();
    bool running() const { return !reply_.isNull(); }

signals:
    void progress(qint64 received, qint64 total);
    void finished(const QByteArray &body);
    // The reason in Japanese, for the message box. Not sent for a cancel.
    void failed(const QString &reason);

private:
    enum class Stop { None, Cancelled, TimedOut, TooLarge };

    void stop(Stop why);
    void onFinished();

    QNetworkAccessManager *network_;
    QPointer<QNetworkReply> reply_;
    QTimer timer_;
    QByteArray body_;
    Stop stopped_ = Stop::None;
    int timeoutMs_;
};

// Fetches and waits, for the command line: the body, or the reason it failed.
struct DownloadResult
{
    QByteArray body;
    QString failure; // empty on success
};
DownloadResult downloadAndWait(const QString &address, int timeoutMs = kDownloadTimeoutMs);
