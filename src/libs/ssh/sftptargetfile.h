// The local file a download writes: the bytes go to a temporary file beside
// the target, which replaces the target only when the transfer has ended
// well (commit), so that a failed or cancelled download leaves neither a
// partial file nor a changed target. Replacing a file costs what writing a
// new one does: no sync, and the new file is swapped in rather than renamed
// over the old one, which some file systems answer by writing the whole new
// file out before the rename returns.
#pragma once

#include <QFile>

namespace Ssh {
namespace Internal {

class SftpTargetFile : public QFile
{
    Q_OBJECT
public:
    explicit SftpTargetFile(const QString &targetPath);
    ~SftpTargetFile() override;

    using QFile::open;
    // Opens a new temporary file for writing; fileName() names it from then
    // on. Before, and after a failed open, fileName() is the target's.
    bool open(OpenMode mode) override;
    // Closes the temporary file and renames it over the target; false with
    // the reason in errorString() when that fails (the temporary file is
    // then removed).
    bool commit();
    const QString &targetPath() const { return m_targetPath; }

private:
    void discard();
    bool swapIntoPlace(const QString &temporary);

    const QString m_targetPath;
    bool m_replaces = false;
};

} // namespace Internal
} // namespace Ssh
