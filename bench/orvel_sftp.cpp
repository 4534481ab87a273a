// One transfer through Orvel's SFTP client, for the timing of whole commands
// next to OpenSSH's sftp (bench/compare_sftp.py):
//   orvel_sftp HOST PORT USER KEYFILE put|get|putdir|getdir LOCAL REMOTE
// put and get move one file; putdir recreates the local folder under its own
// name inside the remote folder REMOTE, getdir copies the remote folder's
// contents into LOCAL. Exit code 0 when the transfer ended well.
#include <libs/ssh/sftpchannel.h>
#include <libs/ssh/sftpnamecodec.h>
#include <libs/ssh/sshconnection.h>

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using namespace Ssh;

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments();
    // The paths as the bytes they are: a name that is not UTF-8 would come
    // through the locale's decoding with its stray bytes replaced.
    for (int i = 6; i < argc && i < args.size(); ++i)
        args[i] = Ssh::Internal::SftpNameCodec::decode(QByteArray(argv[i]));
    const QStringList ops{"put", "get", "putdir", "getdir"};
    if (args.size() != 8 || !ops.contains(args[5])) {
        std::fprintf(stderr, "usage: orvel_sftp HOST PORT USER KEYFILE put|get|putdir|getdir LOCAL REMOTE\n");
        return 2;
    }
    SshConnectionParameters p;
    p.url.setHost(args[1]);
    p.url.setPort(args[2].toInt());
    p.url.setUserName(args[3]);
    p.privateKeyFile = args[4];
    p.authenticationType = AuthKeyFile;
    p.timeout = 100;
    // As the program connects: no proxy, no Nagle delay of small requests.
    p.options = SshNoProxy | SshLowDelay;
    SshConnection connection(p);
    QSharedPointer<SftpChannel> channel;
    SftpJobId job = SftpInvalidJob;
    int result = 1;
    QObject::connect(&connection, &SshConnection::error, &app, [&] {
        std::fprintf(stderr, "connection: %s\n", qPrintable(connection.errorString()));
        app.exit(1);
    });
    QObject::connect(&connection, &SshConnection::connected, &app, [&] {
        channel = connection.createSftpChannel();
        QObject::connect(channel.data(), &SftpChannel::channelError, &app, [&](const QString &e) {
            std::fprintf(stderr, "channel: %s\n", qPrintable(e));
            app.exit(1);
        });
        QObject::connect(channel.data(), &SftpChannel::initialized, &app, [&] {
            const QString &op = args[5];
            if (op == "put")
                job = channel->uploadFile(args[6], args[7], SftpOverwriteExisting);
            else if (op == "get")
                job = channel->downloadFile(args[7], args[6], SftpOverwriteExisting);
            else if (op == "putdir")
                job = channel->uploadDir(args[6], args[7]);
            else
                job = channel->downloadDir(args[7], args[6], SftpOverwriteExisting);
            if (job == SftpInvalidJob)
                app.exit(1);
        });
        QObject::connect(channel.data(), &SftpChannel::finished, &app,
                         [&](SftpJobId id, SftpError error, const QString &text) {
                             if (id != job)
                                 return;
                             if (error != NoError)
                                 std::fprintf(stderr, "transfer: %s\n", qPrintable(text));
                             result = error == NoError ? 0 : 1;
                             app.exit(result);
                         });
        channel->initialize();
    });
    QTimer::singleShot(0, &connection, [&] { connection.connectToHost(); });
    return app.exec();
}
