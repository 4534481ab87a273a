// A slow network between the program and a real server, in the test's own
// process: every connection made to the relay gets a connection of its own
// to the server, as many at once as are opened, and every chunk either side
// sends reaches the other a fixed delay later, in order. A side that closes
// is closed on the other once the chunks sent before its close are out; a
// side that aborts aborts the other. The server's direction can be held,
// as a network that stalls: its chunks wait until it is released, then go
// at their time (at once when that has passed). Header-only.
#pragma once

#include <QElapsedTimer>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class CLatencyRelay : public QObject
{
public:
    CLatencyRelay(quint16 targetPort, int delayMs) : m_targetPort(targetPort), m_delayMs(delayMs)
    {
        m_clock.start();
        m_listener.listen(QHostAddress::LocalHost);
        connect(&m_listener, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* client = m_listener.nextPendingConnection())
                accept(client);
        });
    }
    ~CLatencyRelay() override
    {
        for (const auto& link : m_links) {
            for (QTcpSocket* socket : {link->client.data(), link->server.data()})
                if (socket)
                    socket->abort();
        }
    }

    quint16 port() const { return m_listener.serverPort(); }
    // Connections accepted so far.
    int connections() const { return int(m_links.size()); }
    // Server chunks received but not yet handed to the client, over all connections.
    int serverChunksWaiting() const
    {
        int waiting = 0;
        for (const auto& link : m_links)
            waiting += link->toClient.queue.size();
        return waiting;
    }

    // Server chunks handed to a client since a client chunk last went to
    // the server: 0 while the reply to the last request has not arrived.
    int serverChunksSinceClientChunk() const { return m_serverChunksSinceClientChunk; }

    void holdServer(bool hold)
    {
        m_holdServer = hold;
        if (!hold) {
            for (const auto& link : m_links)
                deliver(link->toClient);
        }
    }

    // Called after each server chunk handed to the client.
    std::function<void()> onServerChunkDelivered;

private:
    struct Pipe
    {
        struct Item
        {
            qint64 due;
            QByteArray bytes;
            bool close; // the sending side closed here
            bool abort; // ... abruptly
        };
        QPointer<QTcpSocket> to;
        bool toServer = false;
        QList<Item> queue;
        QTimer timer;
    };
    struct Link
    {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> server;
        Pipe toServer;
        Pipe toClient;
    };

    void accept(QTcpSocket* client)
    {
        auto link = std::make_unique<Link>();
        Link* l = link.get();
        m_links.push_back(std::move(link));
        auto* server = new QTcpSocket(this);
        client->setParent(this);
        l->client = client;
        l->server = server;
        l->toServer.to = server;
        l->toServer.toServer = true;
        l->toClient.to = client;
        for (Pipe* pipe : {&l->toServer, &l->toClient}) {
            pipe->timer.setSingleShot(true);
            pipe->timer.setTimerType(Qt::PreciseTimer);
            connect(&pipe->timer, &QTimer::timeout, this, [this, pipe] { deliver(*pipe); });
        }
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        server->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        connect(client, &QTcpSocket::readyRead, this, [this, l] { enqueue(l->toServer, l->client->readAll()); });
        connect(server, &QTcpSocket::readyRead, this, [this, l] { enqueue(l->toClient, l->server->readAll()); });
        // The client's bytes wait for the server's socket to be connected.
        connect(server, &QTcpSocket::connected, this, [this, l] { deliver(l->toServer); });
        connect(client, &QTcpSocket::disconnected, this, [this, l] { ended(l->toServer, *l->client); });
        connect(server, &QTcpSocket::disconnected, this, [this, l] { ended(l->toClient, *l->server); });
        connect(client, &QTcpSocket::errorOccurred, this, [this, l](QAbstractSocket::SocketError error) {
            if (error != QAbstractSocket::RemoteHostClosedError)
                ended(l->toServer, *l->client, true);
        });
        connect(server, &QTcpSocket::errorOccurred, this, [this, l](QAbstractSocket::SocketError error) {
            if (error != QAbstractSocket::RemoteHostClosedError)
                ended(l->toClient, *l->server, true);
        });
        server->connectToHost(QHostAddress::LocalHost, m_targetPort);
    }

    // The sending side of the pipe closed (or failed): what it sent before
    // still goes, then the other side is closed too.
    void ended(Pipe& pipe, QTcpSocket& from, bool abort = false)
    {
        enqueue(pipe, from.readAll());
        pipe.queue.append({m_clock.elapsed() + m_delayMs, QByteArray(), true, abort});
        schedule(pipe);
    }

    void enqueue(Pipe& pipe, const QByteArray& bytes)
    {
        if (bytes.isEmpty())
            return;
        pipe.queue.append({m_clock.elapsed() + m_delayMs, bytes, false, false});
        schedule(pipe);
    }

    bool held(const Pipe& pipe) const { return m_holdServer && !pipe.toServer; }

    void schedule(Pipe& pipe)
    {
        if (pipe.queue.isEmpty() || held(pipe) || pipe.timer.isActive())
            return;
        pipe.timer.start(int(qMax<qint64>(0, pipe.queue.first().due - m_clock.elapsed())));
    }

    void deliver(Pipe& pipe)
    {
        pipe.timer.stop();
        while (!pipe.queue.isEmpty() && !held(pipe) && pipe.queue.first().due <= m_clock.elapsed()) {
            QTcpSocket* to = pipe.to;
            if (!to)
                return;
            if (pipe.toServer && to->state() != QAbstractSocket::ConnectedState) {
                if (to->state() == QAbstractSocket::UnconnectedState)
                    pipe.queue.clear(); // the server could not be reached: nothing to deliver
                return;
            }
            const Pipe::Item item = pipe.queue.takeFirst();
            if (item.close) {
                pipe.queue.clear();
                if (item.abort)
                    to->abort();
                else
                    to->disconnectFromHost();
                return;
            }
            to->write(item.bytes);
            to->flush();
            if (pipe.toServer) {
                m_serverChunksSinceClientChunk = 0;
            } else {
                ++m_serverChunksSinceClientChunk;
                if (onServerChunkDelivered)
                    onServerChunkDelivered();
            }
        }
        schedule(pipe);
    }

    QTcpServer m_listener;
    quint16 m_targetPort;
    int m_delayMs;
    bool m_holdServer = false;
    int m_serverChunksSinceClientChunk = 0;
    QElapsedTimer m_clock;
    std::vector<std::unique_ptr<Link>> m_links;
};
