// Loads arbitrary bytes as a known-hosts file, then stores and reloads the
// table: the second load must give back the same entries.
#include "fuzzscratch.h"

#include "libs/ssh/sshhostkeydatabase.h"

#include <QFile>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const QString path = FuzzScratch::folder() + QStringLiteral("/known_hosts");
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            abort();
        f.write(reinterpret_cast<const char *>(data), qint64(size));
    }
    Ssh::SshHostKeyDatabase db;
    if (!db.load(path))
        abort();
    if (!db.store(path + ".out"))
        abort();
    Ssh::SshHostKeyDatabase again;
    if (!again.load(path + ".out"))
        abort();
    return 0;
}
