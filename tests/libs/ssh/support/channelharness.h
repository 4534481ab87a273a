// A keyless channel layer for tests: a send facility without a socket whose
// packets are recorded, a channel manager over it, and server messages built
// as keyless frames and routed as the connection routes them.
#pragma once

#include "support/wirebuilder.h"

#include <libs/ssh/sshchannelmanager.h>
#include <libs/ssh/sshincomingpacket.h>
#include <libs/ssh/sshpacketparser.h>
#include <libs/ssh/sshsendfacility.h>

#include <libs/ssh/sshexception.h>

#include <QList>

#include <functional>

// The protocol error a call raises, or "none".
inline QByteArray errorOf(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Ssh::Internal::SshServerException &e) {
        return e.message();
    }
    return "none";
}

class ChannelHarness
{
public:
    ChannelHarness() : facility(nullptr), manager(facility, nullptr)
    {
        facility.setPacketTap([this](const QByteArray &frame) {
            const quint32 length = Ssh::Internal::SshPacketParser::asUint32(frame, 0);
            const int padding = quint8(frame.at(4));
            sent << frame.mid(5, int(length) - 1 - padding);
        });
    }

    // As the connection does when it ends.
    ~ChannelHarness() { manager.closeAllChannels(Ssh::Internal::SshChannelManager::CloseAndReset); }

    // The message numbers sent since the last call, and forgets them.
    QList<int> takeTypes()
    {
        QList<int> types;
        for (const QByteArray &p : qAsConst(sent))
            types << int(quint8(p.at(0)));
        sent.clear();
        return types;
    }

    // Routes one server message as the connection's dispatch table does.
    void feed(quint8 type, const QByteArray &fields)
    {
        using namespace Ssh::Internal;
        QByteArray buffer = WireBuilder::frame(WireBuilder::byte(type) + fields);
        SshIncomingPacket p;
        p.consumeData(buffer);
        switch (type) {
        case SSH_MSG_REQUEST_SUCCESS: manager.handleRequestSuccess(p); break;
        case SSH_MSG_REQUEST_FAILURE: manager.handleRequestFailure(p); break;
        case SSH_MSG_CHANNEL_OPEN: manager.handleChannelOpen(p); break;
        case SSH_MSG_CHANNEL_OPEN_CONFIRMATION: manager.handleChannelOpenConfirmation(p); break;
        case SSH_MSG_CHANNEL_OPEN_FAILURE: manager.handleChannelOpenFailure(p); break;
        case SSH_MSG_CHANNEL_WINDOW_ADJUST: manager.handleChannelWindowAdjust(p); break;
        case SSH_MSG_CHANNEL_DATA: manager.handleChannelData(p); break;
        case SSH_MSG_CHANNEL_EXTENDED_DATA: manager.handleChannelExtendedData(p); break;
        case SSH_MSG_CHANNEL_EOF: manager.handleChannelEof(p); break;
        case SSH_MSG_CHANNEL_CLOSE: manager.handleChannelClose(p); break;
        case SSH_MSG_CHANNEL_REQUEST: manager.handleChannelRequest(p); break;
        case SSH_MSG_CHANNEL_SUCCESS: manager.handleChannelSuccess(p); break;
        case SSH_MSG_CHANNEL_FAILURE: manager.handleChannelFailure(p); break;
        default: break;
        }
    }

    // Server messages by their fields (RFC 4254).
    void confirm(quint32 local, quint32 remote, quint32 window = 0x200000, quint32 maxPacket = 0x8000)
    {
        using namespace WireBuilder;
        feed(91, u32(local) + u32(remote) + u32(window) + u32(maxPacket));
    }
    void data(quint32 local, const QByteArray &bytes)
    {
        feed(94, WireBuilder::u32(local) + WireBuilder::str(bytes));
    }
    void request(quint32 local, const QByteArray &type, bool wantReply, const QByteArray &rest)
    {
        using namespace WireBuilder;
        feed(98, u32(local) + str(type) + boolean(wantReply) + rest);
    }

    QList<QByteArray> sent; // payloads, message number first
    Ssh::Internal::SshSendFacility facility;
    Ssh::Internal::SshChannelManager manager;
};
