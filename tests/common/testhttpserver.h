// A small HTTP server on 127.0.0.1 for download tests: each path answers its own way, some of
// them as a broken or hostile server would.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

class TestHttpServer
{
public:
    enum class Answer {
        Body,
        NotFound,
        Silent,
        Redirect,
        Raw,           // the bytes of `body` as they are, then the close
        EndlessHeader, // header lines, 16 KiB every 10 ms, as long as the client listens
        HeaderTrickle, // a status line, then one byte of a header every 100 ms, as long as the client listens
    };

    struct Route
    {
        Answer answer = Answer::Body;
        QByteArray body;
        bool sendLength = true; // a Content-Length header, or the body until the connection closes
        QByteArray location;    // for a redirect
    };

    TestHttpServer()
    {
        if (!server_.listen(QHostAddress::LocalHost))
            qFatal("the test server cannot listen");
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] {
            while (QTcpSocket *socket = server_.nextPendingConnection()) {
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    void route(const QByteArray &path, Route route) { routes_[path] = std::move(route); }

    QString url(const QByteArray &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(server_.serverPort()) + QString::fromLatin1(path);
    }

private:
    void answer(QTcpSocket *socket)
    {
        QByteArray &request = pending_[socket];
        request += socket->readAll();
        if (!request.contains("\r\n\r\n"))
            return;
        const QByteArray path = request.split(' ').value(1);
        pending_.remove(socket);
        const Route route = routes_.value(path, Route{Answer::NotFound, {}, true, {}});
        switch (route.answer) {
        case Answer::Silent:
            return; // the connection stays open and nothing comes
        case Answer::EndlessHeader:
            socket->write("HTTP/1.1 200 OK\r\n");
            keepWriting(socket, 10, "X-Filler: " + QByteArray(16 * 1024, 'x') + "\r\n");
            return;
        case Answer::HeaderTrickle:
            // A header that starts as HTTP's and never ends.
            socket->write("HTTP/1.1 200 OK\r\nX-Trickle: ");
            keepWriting(socket, 100, "X");
            return;
        case Answer::NotFound:
            socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 9\r\nConnection: close\r\n\r\nnot found");
            break;
        case Answer::Redirect:
            socket->write("HTTP/1.1 302 Found\r\nLocation: " + route.location
                          + "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
            break;
        case Answer::Raw:
            socket->write(route.body);
            break;
        case Answer::Body:
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n");
            if (route.sendLength)
                socket->write("Content-Length: " + QByteArray::number(route.body.size()) + "\r\n");
            socket->write("\r\n");
            socket->write(route.body);
            break;
        }
        socket->disconnectFromHost();
    }

    // Writes the bytes again every interval until the client goes.
    static void keepWriting(QTcpSocket *socket, int intervalMs, const QByteArray &bytes)
    {
        auto *timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, bytes] {
            if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesToWrite() < 1024 * 1024)
                socket->write(bytes);
        });
        timer->start(intervalMs);
    }

    QTcpServer server_;
    QMap<QByteArray, Route> routes_;
    QMap<QTcpSocket *, QByteArray> pending_;
};
