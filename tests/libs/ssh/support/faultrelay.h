// A TCP relay between the client under test and a real SSH server that can
// break the server's byte stream on purpose: cut it at an offset, stall it,
// flip one byte of the first encrypted packet, hand it over one byte per
// segment, put junk lines before it, or send something else entirely.
#pragma once

#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

class FaultRelay : public QObject
{
public:
    enum Mode {
        Pass,            // forward everything
        CutAt,           // close both sides once 'offset' server bytes went through
        StallAt,         // forward 'offset' server bytes, then nothing more
        FlipAfterNewKeys, // flip byte 'offset' of the first packet after NEWKEYS
        OneByteSegments, // server bytes one per write, 1 ms apart
        Prefix,          // 'prefix' first, then the server's bytes
        Replace          // 'prefix' instead of the server's bytes
    };

    explicit FaultRelay(quint16 targetPort) : m_targetPort(targetPort)
    {
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
        m_trickle.setInterval(1);
        connect(&m_trickle, &QTimer::timeout, this, [this] { trickle(); });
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
    int connections = 0;
    bool cut = false;          // the last connection was cut
    QByteArray serverStream;   // every server byte seen on the last connection
    qint64 newKeysEnd = -1;    // where the server's NEWKEYS packet ended

private:
    void accept()
    {
        QTcpSocket *client = m_server.nextPendingConnection();
        ++connections;
        serverStream.clear();
        newKeysEnd = -1;
        cut = false;
        m_forwarded = 0;
        m_pending.clear();
        m_client = client;
        client->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        if (mode == Prefix || mode == Replace)
            client->write(prefix);
        if (mode == Replace) {
            connect(client, &QTcpSocket::readyRead, client, [client] { client->readAll(); });
            return;
        }
        auto *upstream = new QTcpSocket(client);
        m_upstream = upstream;
        upstream->connectToHost(QHostAddress::LocalHost, m_targetPort);
        connect(client, &QTcpSocket::readyRead, upstream, [client, upstream] {
            if (upstream->state() == QAbstractSocket::ConnectedState)
                upstream->write(client->readAll());
        });
        connect(upstream, &QTcpSocket::connected, upstream, [client, upstream] {
            upstream->write(client->readAll());
        });
        connect(upstream, &QTcpSocket::readyRead, this, [this, upstream] { fromServer(upstream->readAll()); });
        connect(upstream, &QTcpSocket::disconnected, client, [this, client] {
            if (mode != StallAt && m_pending.isEmpty())
                client->disconnectFromHost();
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

    void fromServer(QByteArray data)
    {
        const qint64 start = serverStream.size();
        serverStream += data;
        switch (mode) {
        case Pass:
        case Prefix:
            m_client->write(data);
            break;
        case CutAt:
        case StallAt: {
            const qint64 room = offset - m_forwarded;
            if (room > 0) {
                const QByteArray part = data.left(int(room));
                m_client->write(part);
                m_forwarded += part.size();
            }
            if (mode == CutAt && m_forwarded >= offset && !cut) {
                cut = true;
                m_client->flush();
                m_client->disconnectFromHost();
                m_upstream->abort();
            }
            break;
        }
        case FlipAfterNewKeys:
            scanForNewKeys();
            if (newKeysEnd >= 0) {
                const qint64 at = newKeysEnd + offset - start;
                if (at >= 0 && at < data.size())
                    data[int(at)] = char(data[int(at)] ^ 0x01);
            }
            m_client->write(data);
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
};
