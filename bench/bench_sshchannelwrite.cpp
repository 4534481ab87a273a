// Writing one large buffer into a channel, as a program writes a solver's
// input: OpenSSH's server opens the window 2 MiB at a time and takes packets
// of 32 KiB, and every packet goes through the keyless send path. Bytes per
// second must stay flat from 16 MiB to 128 MiB: the channel drops the bytes
// it has sent from its buffer in large steps, instead of moving the rest of
// the write after every packet.
#include "libs/ssh/sshchannel.h"
#include "libs/ssh/sshsendfacility.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

using namespace Ssh::Internal;

namespace {

const quint32 ServerWindow = 2 << 20;
const quint32 ServerPacket = 32 << 10;

class SinkChannel : public AbstractSshChannel
{
public:
    explicit SinkChannel(SshSendFacility &f) : AbstractSshChannel(0, f) {}
    using AbstractSshChannel::openSessionChannel;
    using AbstractSshChannel::sendData;
    void handleChannelSuccess() override {}
    void handleChannelFailure() override {}

private:
    void openSuccessHook() override {}
    void openFailureHook(const QString &) override {}
    void dataHook(const QByteArray &) override {}
    void handleChannelExtendedDataInternal(quint32, const QByteArray &) override {}
    void handleExitStatus(const SshChannelExitStatus &) override {}
    void handleExitSignal(const SshChannelExitSignal &) override {}
    void closedHook() override {}
};

void BM_ChannelWrite(benchmark::State &state)
{
    const QByteArray input(int(state.range(0) << 20), 'x');
    for (auto _ : state) {
        state.PauseTiming();
        // The channel's own copy, as the process's write makes it.
        QByteArray data(input.constData(), input.size());
        SshSendFacility facility(nullptr);
        qint64 framed = 0;
        facility.setPacketTap([&framed](const QByteArray &frame) { framed += frame.size(); });
        SinkChannel channel(facility);
        channel.openSessionChannel();
        channel.handleOpenSuccess(0, ServerWindow, ServerPacket);
        state.ResumeTiming();
        channel.sendData(data);
        data.clear();
        for (qint64 granted = ServerWindow; granted < input.size(); granted += ServerWindow)
            channel.handleWindowAdjust(ServerWindow);
        if (framed < input.size())
            state.SkipWithError("not all data was sent");
        benchmark::DoNotOptimize(framed);
    }
    state.SetBytesProcessed(qint64(state.iterations()) * input.size());
}
BENCHMARK(BM_ChannelWrite)->Arg(16)->Arg(128)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
