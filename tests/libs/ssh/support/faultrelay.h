// A TCP relay between the client under test and a real SSH server that can
// break the byte streams on purpose: cut them at an offset of either side's
// stream, stall the server's, flip one byte of the first encrypted packet or
// at an offset of either stream, hand the server's over one byte per
// segment, put junk lines before it, or send something else entirely. It can
// also hold every chunk for a fixed delay in each direction (a network's
// latency, in order, without a limit on the rate).
#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

class FaultRelay : public QObject
{
public:
    enum Mode {
        Pass,             // forward everything
        CutAt,            // close both sides once 'offset' server bytes went through
        StallAt,          // forward 'offset' server bytes, then nothing more
        FlipAfterNewKeys, // flip byte 'offset' of the first packet after NEWKEYS
        OneByteSegments,  // server bytes one per write, 1 ms apart
        Prefix,           // 'prefix' first, then the server's bytes
        Replace,          // 'prefix' instead of the server's bytes
        CutClientAt,      // close both sides once 'offset' client bytes went through
        StallClientAt,    // forward 'offset' client bytes, then hold the rest
        FlipServerAt,     // flip byte 'offset' of the server's stream
        FlipClientAt      // flip byte 'offset' of the client's stream
    };

    explicit FaultRelay(quint16 targetPort) : m_targetPort(targetPort)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        m_trickle.setInterval(1);
        connect(&m_trickle, &QTimer::timeout, this, [this] { trickle(); });
        m_clock.start();
        for (Pipe *pipe : {&m_toClient, &m_toServer}) {
            pipe->timer.setSingleShot(true);
            pipe->timer.setTimerType(Qt::PreciseTimer);
            connect(&pipe->timer, &QTimer::timeout, this, [this, pipe] { deliver(*pipe); });
        }
    }
    ~FaultRelay() override
    {
        for (QTcpSocket *s : {m_client.data(), m_upstream.data()}) {
            if (s)
                s->abort();
        }
    }

    quint16 port() const { return m_server.serverPort(); }

    Mode mode = Pass;
    qint64 offset = 0;
    QByteArray prefix;
    int delayMs = 0;           // held this long in each direction
    int connections = 0;
    bool cut = false;          // the last connection was cut
    QByteArray serverStream;   // every server byte seen on the last connection
    qint64 clientBytes = 0;    // client bytes seen on the last connection
    qint64 newKeysEnd = -1;    // where the server's NEWKEYS packet ended

private:
    // One direction: chunks waiting for their time, then a cut if one is due.
    struct Pipe
    {
        QPointer<QTcpSocket> to;
        struct Item
        {
            qint64 due;
            QByteArray bytes;
            bool close; // the side closes here
        };
        QList<Item> queue;
        QTimer timer;
    };

    void accept()
    {
        QTcpSocket *client = m_server.nextPendingConnection();
        ++connections;
        serverStream.clear();
        clientBytes = 0;
        newKeysEnd = -1;
        cut = false;
        m_forwarded = 0;
        m_pending.clear();
        for (Pipe *pipe : {&m_toClient, &m_toServer}) {
            pipe->queue.clear();
            pipe->timer.stop();
        }
        m_client = client;
        m_toClient.to = client;
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (mode == Prefix || mode == Replace)
            client->write(prefix);
        if (mode == Replace) {
            connect(client, &QTcpSocket::readyRead, client, [client] { client->readAll(); });
            return;
        }
        auto *upstream = new QTcpSocket(client);
        m_upstream = upstream;
        m_toServer.to = upstream;
        upstream->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        upstream->connectToHost(QHostAddress::LocalHost, m_targetPort);
        // Events of an earlier connection's sockets touch those sockets only.
        connect(client, &QTcpSocket::readyRead, upstream, [this, client, upstream] {
            if (client == m_client && upstream->state() == QAbstractSocket::ConnectedState)
                fromClient(client->readAll());
        });
        connect(upstream, &QTcpSocket::connected, upstream, [this, client] {
            if (client == m_client)
                fromClient(client->readAll());
        });
        connect(upstream, &QTcpSocket::readyRead, this, [this, upstream] {
            if (upstream == m_upstream)
                fromServer(upstream->readAll());
        });
        connect(upstream, &QTcpSocket::disconnected, client, [this, client] {
            if (client != m_client)
                client->disconnectFromHost();
            else if (mode != StallAt && m_pending.isEmpty())
                close(m_toClient); // after the bytes before it
        });
        connect(client, &QTcpSocket::disconnected, upstream, [upstream] { upstream->disconnectFromHost(); });
    }

    // Finds the end of the server's plaintext NEWKEYS packet.
    void scanForNewKeys()
    {
        if (newKeysEnd >= 0)
            return;
        int pos = 0;
        while (true) { // identification and lines before it
            const int lf = serverStream.indexOf('\n', pos);
            if (lf < 0)
                return;
            const bool id = serverStream.mid(pos, 4) == "SSH-";
            pos = lf + 1;
            if (id)
                break;
        }
        while (pos + 6 <= serverStream.size()) {
            const quint32 len = quint32(quint8(serverStream[pos])) << 24 | quint32(quint8(serverStream[pos + 1])) << 16
                | quint32(quint8(serverStream[pos + 2])) << 8 | quint32(quint8(serverStream[pos + 3]));
            if (pos + 4 + qint64(len) > serverStream.size())
                return;
            const int type = quint8(serverStream[pos + 5]);
            pos += 4 + int(len);
            if (type == 21) {
                newKeysEnd = pos;
                return;
            }
        }
    }

    static void flipAt(QByteArray &data, qint64 start, qint64 at)
    {
        if (at >= start && at < start + data.size())
            data[int(at - start)] = char(data[int(at - start)] ^ 0x01);
    }

    void fromClient(QByteArray data)
    {
        const qint64 start = clientBytes;
        clientBytes += data.size();
        if (mode == FlipClientAt)
            flipAt(data, start, offset);
        if (mode == CutClientAt && !cut) {
            if (clientBytes >= offset) {
                cut = true;
                send(m_toServer, data.left(int(offset - start)));
                close(m_toServer);
                close(m_toClient);
                return;
            }
        }
        if (mode == StallClientAt) {
            if (start < offset)
                send(m_toServer, data.left(int(std::min<qint64>(data.size(), offset - start))));
            return;
        }
        if (!cut)
            send(m_toServer, data);
    }

    void fromServer(QByteArray data)
    {
        const qint64 start = serverStream.size();
        serverStream += data;
        switch (mode) {
        case Pass:
        case Prefix:
        case CutClientAt:
        case StallClientAt:
        case FlipClientAt:
            if (!cut)
                send(m_toClient, data);
            break;
        case CutAt:
        case StallAt: {
            const qint64 room = offset - m_forwarded;
            if (room > 0) {
                const QByteArray part = data.left(int(room));
                send(m_toClient, part);
                m_forwarded += part.size();
            }
            if (mode == CutAt && m_forwarded >= offset && !cut) {
                cut = true;
                close(m_toClient);
                close(m_toServer);
            }
            break;
        }
        case FlipAfterNewKeys:
            scanForNewKeys();
            if (newKeysEnd >= 0)
                flipAt(data, start, newKeysEnd + offset);
            send(m_toClient, data);
            break;
        case FlipServerAt:
            flipAt(data, start, offset);
            send(m_toClient, data);
            break;
        case OneByteSegments:
            m_pending += data;
            if (!m_trickle.isActive())
                m_trickle.start();
            break;
        case Replace:
            break;
        }
    }

    // Bytes to one side, after the delay.
    void send(Pipe &pipe, const QByteArray &data) { enqueue(pipe, {0, data, false}); }
    // Closes one side once the bytes queued before are out.
    void close(Pipe &pipe) { enqueue(pipe, {0, QByteArray(), true}); }

    void enqueue(Pipe &pipe, Pipe::Item item)
    {
        if (!item.close && item.bytes.isEmpty())
            return;
        if (delayMs <= 0 && pipe.queue.isEmpty()) {
            write(pipe, item);
            return;
        }
        item.due = m_clock.elapsed() + delayMs;
        pipe.queue.append(item);
        if (!pipe.timer.isActive())
            pipe.timer.start(int(qMax<qint64>(0, pipe.queue.first().due - m_clock.elapsed())));
    }

    void deliver(Pipe &pipe)
    {
        while (!pipe.queue.isEmpty() && pipe.queue.first().due <= m_clock.elapsed())
            write(pipe, pipe.queue.takeFirst());
        if (!pipe.queue.isEmpty())
            pipe.timer.start(int(qMax<qint64>(0, pipe.queue.first().due - m_clock.elapsed())));
    }

    void write(Pipe &pipe, const Pipe::Item &item)
    {
        if (!pipe.to)
            return;
        if (!item.close) {
            pipe.to->write(item.bytes);
            return;
        }
        // This side is closed after its bytes; on a cut the other is dropped.
        pipe.to->flush();
        if (&pipe == &m_toClient) {
            pipe.to->disconnectFromHost();
            if (cut && m_upstream)
                m_upstream->abort();
        } else {
            pipe.to->abort();
            if (m_client)
                m_client->disconnectFromHost();
        }
    }

    void trickle()
    {
        if (!m_client || m_pending.isEmpty()) {
            m_trickle.stop();
            return;
        }
        m_client->write(m_pending.left(1));
        m_client->flush();
        m_pending.remove(0, 1);
    }

    QTcpServer m_server;
    quint16 m_targetPort;
    QPointer<QTcpSocket> m_client;
    QPointer<QTcpSocket> m_upstream;
    qint64 m_forwarded = 0;
    QByteArray m_pending;
    QTimer m_trickle;
    QElapsedTimer m_clock;
    Pipe m_toClient;
    Pipe m_toServer;
};
