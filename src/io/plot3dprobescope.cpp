// CPlot3DProbeScope: the kept file of a thread's run of Plot3D probes.
#include "io/plot3dprobescope.h"

#include "io/internal/probeutil.h"

#include <sys/stat.h>

#include <algorithm>

// A probe's file: the stream, its size and a copy of its first bytes behind
// a memory stream.
struct CPlot3DProbeScope::CFile::SOwned
{
    QString path;
    FilePtr stream;
    FilePtr head;
    char bytes[kHeadBytes];
    SFile file;

    void open(const QString& at)
    {
        path = at;
        head.reset();
        stream = openFile(at, "rb");
        file = SFile();
        struct stat status = {};
        if (!stream || ::fstat(::fileno(stream.get()), &status) != 0 || !S_ISREG(status.st_mode))
            return;
        file.stream = stream.get();
        file.size = status.st_size;
        file.held = std::fread(bytes, 1, size_t(std::min<long long>(file.size, kHeadBytes)), stream.get());
        file.bytes = bytes;
        if (file.held > 0)
            head.reset(::fmemopen(bytes, file.held, "rb"));
        file.head = head.get();
    }
    // The stream of the file itself is rewound by the probe that reads it
    // (most probes read the head alone: a rewind costs a system call).
    void rewindHead() const
    {
        // Also clears the stream's end and error marks.
        if (file.head)
            std::rewind(file.head);
    }
};

namespace {

struct SThreadScope
{
    int depth = 0;
    CPlot3DProbeScope::CFile::SOwned* kept = nullptr;
};

SThreadScope& threadScope()
{
    thread_local SThreadScope scope;
    return scope;
}

} // namespace

CPlot3DProbeScope::CPlot3DProbeScope()
{
    ++threadScope().depth;
}

CPlot3DProbeScope::~CPlot3DProbeScope()
{
    SThreadScope& scope = threadScope();
    if (--scope.depth == 0) {
        delete scope.kept;
        scope.kept = nullptr;
    }
}

CPlot3DProbeScope::CFile::CFile(const QString& path)
{
    SThreadScope& scope = threadScope();
    if (scope.depth == 0) {
        m_own = new SOwned;
        m_own->open(path);
        m_file = &m_own->file;
        return;
    }
    if (!scope.kept)
        scope.kept = new SOwned;
    if (scope.kept->path != path || !scope.kept->stream)
        scope.kept->open(path);
    else
        scope.kept->rewindHead();
    m_file = &scope.kept->file;
}

CPlot3DProbeScope::CFile::~CFile()
{
    delete m_own;
}
