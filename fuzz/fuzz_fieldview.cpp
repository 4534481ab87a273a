// Splits arbitrary bytes at record-separator bytes (0x1e) into the six files of a FieldView
// restart set (.dat .map .gvc .crd .cmp .stl), reads the set and builds its
// display document. Besides crashes it stops when a record count exceeds
// what the files could hold.
#include "fuzzscratch.h"

#include "modules/plot3d/fieldviewrestartparser.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString& folder = FuzzScratch::folder();
    static const char* const suffixes[] = {".dat", ".map", ".gvc", ".crd", ".cmp", ".stl"};
    const QByteArray input(reinterpret_cast<const char*>(data), int(size));
    const QList<QByteArray> pieces = input.split('\x1e');   // record separator
    for (int n = 0; n < 6; ++n) {
        const QString path = folder + QStringLiteral("/set") + QLatin1String(suffixes[n]);
        if (n >= pieces.size()) {
            QFile::remove(path);
            continue;
        }
        QFile file(path);
        // Unbuffered: the bytes go straight to the file, without a write buffer
        // allocated and filled per file and input.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered))
            std::abort();
        file.write(pieces[n]);
    }
    CFieldViewRestartParser parser;
    parser.parse(folder + QStringLiteral("/set.dat"));
    // Every record takes at least one line of its file.
    const int lines = input.count('\n') + 1;
    if (parser.coordinateSurfaces.size() > lines || parser.computationalSurfaces.size() > lines + 1
        || parser.streamlineRakes.size() > lines)
        std::abort();
    const QJsonObject document = parser.buildDispJson(1.0, {QStringLiteral("A")});
    (void)QJsonDocument(document).toJson(QJsonDocument::Compact);
    return 0;
}
