// Opens a remote folder in the remote file browser, as a run dialog does: logs
// in with a key file, then times the listing, sorting and filling of the list
// (bench/compare_remotebrowse.py). Prints the seconds of the login and of
// each of --repeat list updates, and the number of entries shown.
//   orvel_remotebrowse HOST PORT USER KEYFILE FOLDER REPEAT
#include "core/preferences.h"
#include "dialogs/remotebrowser.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>

#include <cstdio>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc != 7) {
        std::fprintf(stderr, "usage: orvel_remotebrowse HOST PORT USER KEYFILE FOLDER REPEAT\n");
        return 2;
    }
    const qint64 id = Preferences()->addRemoteServer(QStringLiteral("bench"), QString::fromLocal8Bit(argv[1]),
                                                     QByteArray(argv[2]).toLongLong(), QString::fromLocal8Bit(argv[3]),
                                                     1, QString(), QString::fromLocal8Bit(argv[4]));
    CRemoteBrowser browser;
    browser.m_nRemoteComputerId = id;
    QElapsedTimer timer;
    timer.start();
    if (!browser.initializeData())
        return 1;
    std::printf("login %.3f s\n", timer.nsecsElapsed() * 1e-9);
    auto* path = browser.findChild<QLineEdit*>(QStringLiteral("m_pPathE"));
    path->setText(QString::fromLocal8Bit(argv[5]));
    timer.restart();
    browser.on_m_pChangePathB_clicked(); // one look-up of the folder, then the update
    std::printf("open %.3f s\n", timer.nsecsElapsed() * 1e-9);
    const int repeat = QByteArray(argv[6]).toInt();
    for (int i = 0; i < repeat; ++i) {
        timer.restart();
        browser.updateList();
        std::printf("update %.3f s\n", timer.nsecsElapsed() * 1e-9);
    }
    std::printf("%d entries\n", browser.findChild<QListWidget*>(QStringLiteral("m_pList"))->count());
    return 0;
}
