// An HTTP/1.1 response read as its bytes arrive, within limits on its header and its body.
#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

constexpr int kHttpHeaderCap = 64 * 1024;

class HttpResponse
{
public:
    enum class State { Reading, HeaderDone, Done, Failed };

    // The body, decoded, is refused once it is longer than bodyCap, and so is a header
    // longer than kHttpHeaderCap.
    explicit HttpResponse(qint64 bodyCap);
    ~HttpResponse();
    HttpResponse(const HttpResponse &) = delete;
    HttpResponse &operator=(const HttpResponse &) = delete;

    // Takes the next bytes of the connection. HeaderDone is told once, when the final
    // status and its header are in; the body goes on after it.
    State feed(const QByteArray &bytes);
    // The server closed the connection: a body sent until the close is whole now, any other
    // is cut short.
    State closed();

    State state() const { return state_; }
    int status() const { return status_; }
    // The value of a header field, by its name in any case; empty when it was not sent.
    QByteArray header(const QByteArray &name) const;
    const QByteArray &body() const { return body_; }
    qint64 received() const { return received_; }     // bytes of the body as sent
    qint64 expectedLength() const { return length_; } // -1 when the header does not say
    // Why the response was refused, in Japanese, when the state is Failed.
    const QString &failure() const { return failure_; }

private:
    enum class Framing { None, Length, Chunked, UntilClose };
    enum class Chunk { Size, Data, DataEnd, Trailer };
    class Inflater;

    void readHeader();
    bool takeHeader(const QByteArray &block);
    void readBody();
    void readChunked();
    void deliver(const QByteArray &bytes);
    void finish();
    State fail(const QString &reason);

    qint64 bodyCap_;
    State state_ = State::Reading;
    QByteArray pending_;    // bytes not yet taken
    qsizetype scanned_ = 0; // how much of pending_ is known to hold no header end
    int status_ = 0;
    QList<QPair<QByteArray, QByteArray>> fields_;
    Framing framing_ = Framing::None;
    qint64 length_ = -1;
    qint64 received_ = 0;
    Chunk chunk_ = Chunk::Size;
    qint64 chunkLeft_ = 0;
    std::unique_ptr<Inflater> inflater_;
    QByteArray body_;
    QString failure_;
};
