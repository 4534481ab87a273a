// Taking 32 KiB keyless channel-data packets out of one large receive buffer,
// as a connection does after a big socket read, next to one memcpy of the same
// bytes. Bytes per second must stay flat from 16 MiB to 256 MiB: reception
// keeps an offset into the buffer instead of removing each packet from its
// front.
#include "libs/ssh/sshincomingpacket.h"

#include <benchmark/benchmark.h>

#include <QtEndian>

#include <cstring>
#include <vector>

using namespace Ssh::Internal;

namespace {

QByteArray buildBuffer(qint64 bytes)
{
    const int dataSize = 32 * 1024;
    QByteArray payload(1 + 4 + 4 + dataSize, 'd');
    payload[0] = char(SSH_MSG_CHANNEL_DATA);
    qToBigEndian<quint32>(0, payload.data() + 1);
    qToBigEndian<quint32>(dataSize, payload.data() + 5);
    int padding = 8 - (5 + payload.size()) % 8;
    if (padding < 4)
        padding += 8;
    QByteArray frame(4, 0);
    qToBigEndian<quint32>(quint32(1 + payload.size() + padding), frame.data());
    frame += char(padding);
    frame += payload;
    frame += QByteArray(padding, 'p');
    QByteArray buffer;
    buffer.reserve(int(bytes + frame.size()));
    while (buffer.size() < bytes)
        buffer += frame;
    return buffer;
}

void BM_TakePackets(benchmark::State &state)
{
    const QByteArray buffer = buildBuffer(state.range(0) << 20);
    for (auto _ : state) {
        SshIncomingPacket packet;
        int offset = 0;
        quint64 total = 0;
        while (offset < buffer.size()) {
            packet.consumeData(buffer, &offset);
            total += packet.extractChannelData().data.size();
            packet.clear();
        }
        benchmark::DoNotOptimize(total);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * buffer.size());
}
BENCHMARK(BM_TakePackets)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);

void BM_Memcpy(benchmark::State &state)
{
    const QByteArray buffer = buildBuffer(state.range(0) << 20);
    std::vector<char> target(size_t(buffer.size()));
    for (auto _ : state) {
        std::memcpy(target.data(), buffer.constData(), size_t(buffer.size()));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(qint64(state.iterations()) * buffer.size());
}
BENCHMARK(BM_Memcpy)->Arg(16)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
