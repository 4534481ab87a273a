// One opening of a file for a run of Plot3D layout probes.
#pragma once

#include <QString>

#include <cstdio>

// While one lives on a thread, the Plot3D probes of that thread (the layout
// walks of grid and solution files, the ASCII walks) read a file from one
// opening: the first probe of a path opens it, keeps the stream and reads
// its first bytes, and every later probe of the same path rewinds that
// stream and walks the kept bytes, until the outermost scope on the thread
// ends. Type detection and the refusal reasons hold one around their probes,
// so that one detection opens the file once rather than once per candidate
// layout. Scopes nest (the inner ones share the outer one's file); a probe
// of another path replaces the kept file. Without a scope every probe opens
// the file itself.
class CPlot3DProbeScope
{
public:
    CPlot3DProbeScope();
    ~CPlot3DProbeScope();
    CPlot3DProbeScope(const CPlot3DProbeScope&) = delete;
    CPlot3DProbeScope& operator=(const CPlot3DProbeScope&) = delete;

    // A file opened for probing: its stream, its size and its first bytes.
    struct SFile
    {
        FILE* stream = nullptr;
        // Bytes in the file; -1 when it is not a readable regular file.
        long long size = -1;
        // The file's first bytes (up to kHeadBytes), 'held' of them, and the
        // same bytes as a stream of their own (null when the file is empty).
        const char* bytes = nullptr;
        size_t held = 0;
        FILE* head = nullptr;
    };
    static constexpr size_t kHeadBytes = 4096;

    // The file at path for a probe: the scope's (opened at its first probe)
    // while a scope lives on this thread, otherwise opened for this probe
    // alone and closed when it goes. The head stream is at its start; a
    // probe that reads the file's own stream rewinds it first (an earlier
    // probe may have left it anywhere).
    class CFile
    {
    public:
        explicit CFile(const QString& path);
        ~CFile();
        CFile(const CFile&) = delete;
        CFile& operator=(const CFile&) = delete;
        const SFile& get() const { return *m_file; }

        // The opened file behind an SFile (plot3dprobescope.cpp).
        struct SOwned;

    private:
        SOwned* m_own = nullptr;
        const SFile* m_file = nullptr;
    };
};
