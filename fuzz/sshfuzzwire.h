// Keyless connection-layer messages for the SSH fuzzers: frames built from
// a payload and routed to a channel manager as the connection's dispatch
// table routes them.
#pragma once

#include "libs/ssh/sshchannelmanager.h"
#include "libs/ssh/sshincomingpacket.h"

#include <QByteArray>

namespace SshFuzzWire {

// Most significant byte first, the order SSH uses for its integers: 258 gives the bytes 0, 0, 1,
// 2.
inline QByteArray u32(quint32 v)
{
    QByteArray b(4, 0);
    b[0] = char(v >> 24);
    b[1] = char(v >> 16);
    b[2] = char(v >> 8);
    b[3] = char(v);
    return b;
}

inline QByteArray frame(const QByteArray &payload)
{
    // The four length bytes, the padding-length byte, payload and padding must together fill a
    // multiple of 8, with at least 4 bytes of padding. A payload of 10 gives 8 - 15 % 8 = 1, too
    // few, so 9: 4 + 1 + 10 + 9 = 24.
    int padding = 8 - (5 + payload.size()) % 8;
    if (padding < 4)
        padding += 8;
    // The length field leaves itself out but counts the padding-length byte: 1 + 10 + 9 = 20 for
    // that payload.
    return u32(quint32(1 + payload.size() + padding)) + char(padding) + payload + QByteArray(padding, 0);
}

inline void route(Ssh::Internal::SshChannelManager &m, quint8 type, const QByteArray &fields)
{
    // The type is the payload's first byte, ahead of its fields. A packet that is still
    // incomplete, or whose type has no case below, reaches no handler.
    QByteArray buffer = frame(char(type) + fields);
    using namespace Ssh::Internal;
    SshIncomingPacket p;
    p.consumeData(buffer);
    if (!p.isComplete())
        return;
    switch (type) {
    case SSH_MSG_REQUEST_SUCCESS: m.handleRequestSuccess(p); break;
    case SSH_MSG_REQUEST_FAILURE: m.handleRequestFailure(p); break;
    case SSH_MSG_CHANNEL_OPEN: m.handleChannelOpen(p); break;
    case SSH_MSG_CHANNEL_OPEN_CONFIRMATION: m.handleChannelOpenConfirmation(p); break;
    case SSH_MSG_CHANNEL_OPEN_FAILURE: m.handleChannelOpenFailure(p); break;
    case SSH_MSG_CHANNEL_WINDOW_ADJUST: m.handleChannelWindowAdjust(p); break;
    case SSH_MSG_CHANNEL_DATA: m.handleChannelData(p); break;
    case SSH_MSG_CHANNEL_EXTENDED_DATA: m.handleChannelExtendedData(p); break;
    case SSH_MSG_CHANNEL_EOF: m.handleChannelEof(p); break;
    case SSH_MSG_CHANNEL_CLOSE: m.handleChannelClose(p); break;
    case SSH_MSG_CHANNEL_REQUEST: m.handleChannelRequest(p); break;
    case SSH_MSG_CHANNEL_SUCCESS: m.handleChannelSuccess(p); break;
    case SSH_MSG_CHANNEL_FAILURE: m.handleChannelFailure(p); break;
    default: break;
    }
}

} // namespace SshFuzzWire
