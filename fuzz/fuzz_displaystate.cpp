// Feeds arbitrary bytes to the display-state file reader (JSON with the
// hand-edited overrides at its head, or the older binary form) and the JSON
// readers of the states it carries: mirror, periodic mirror and camera.
// Besides crashes, hangs and sanitizer reports it stops on broken promises: a
// refusal without the error text, a JSON file read as binary, or a file built
// from what was read that does not read back.
#include "simulation/camera.h"
#include "simulation/displaystate/displayoverrides.h"
#include "simulation/displaystate/displaystatefile.h"

#include <QByteArray>
#include <QJsonObject>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace
{

// Stops the run with the broken promise's line.
#define check(condition) checkAt(condition, __LINE__)
void checkAt(bool condition, int line)
{
    if (!condition) {
        std::fprintf(stderr, "broken promise at %s:%d\n", __FILE__, line);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    CDisplayStateFile::SContents contents;
    QString error;
    if (!CDisplayStateFile::parse(bytes, QStringLiteral("fuzz.disp"), contents, error)) {
        check(error.startsWith(QLatin1String("Invalid display file format:")));
        return 0;
    }
    if (contents.isBinary)
        return 0;
    mirrorStateFromJson(contents.mirror);
    periodicMirrorStateFromJson(contents.periodic);
    SCamera::fromJson(contents.viewer);
    const QJsonObject overrides = buildUserCustomSettings(contents.display, contents.mirror, contents.periodic);
    QJsonObject display = contents.display;
    QJsonObject mirror = contents.mirror;
    QJsonObject periodic = contents.periodic;
    applyUserCustomSettings(overrides, display, &mirror, &periodic);

    // What was read, written again, reads back.
    const QByteArray built = CDisplayStateFile::build(contents.display, contents.mirror, contents.periodic,
                                                      contents.viewer, contents.version, true);
    CDisplayStateFile::SContents again;
    check(CDisplayStateFile::parse(built, QStringLiteral("fuzz.disp"), again, error));
    check(!again.isBinary);
    return 0;
}
