// CReadCache serves the CGNS library's reads of the files it opens in the
// check program from blocks kept in memory: the library reads an ADF file's
// tree a node header or a table of children at a time, each a seek and a read
// of a few hundred bytes (some 12,000 system calls for a file of 200 zones,
// a third of the check's time), where one read of a block serves the many
// that fall in it. Each read returns what the system's read returns at the
// descriptor's offset: the same bytes, the same short count at the end of the
// file, the same error; seeks move that offset as the system's would. Only
// regular files opened for reading alone are served so; every other
// descriptor is left to the system. Where the libraries are linked in
// statically, their calls to open, close, read and lseek come here (linked
// with --wrap, src/CMakeLists.txt). Nothing of it lies in the heap: the
// blocks and their table are mappings and static memory of their own, so that
// the library's heap, and where an overrun of it lands, is as without them.
// The blocks take a bounded amount of memory: beyond it, reads go to the
// file.
#pragma once

#include <cstddef>
#include <sys/types.h>

class CReadCache
{
public:
    // The bytes of a block, and the most all blocks kept may take.
    static constexpr size_t kBlockBytes = 64 * 1024;
    static constexpr size_t kMostBytes = 64 * 1024 * 1024;

    // The descriptor was opened with these flags: served from now on when
    // it is a regular file open for reading alone.
    static void opened(int fd, int flags);
    // The descriptor is closed: its blocks go.
    static void closed(int fd);
    // Whether the descriptor is served; then 'result' is what read or lseek
    // returns (with errno set as they set it).
    static bool read(int fd, void* data, size_t bytes, ssize_t& result);
    static bool seek(int fd, off_t offset, int whence, off_t& result);
};
