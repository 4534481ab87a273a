// The local file a download writes: the bytes go to a temporary file beside
// the target, which replaces the target only when the transfer has ended
// well (commit), so that a failed or cancelled download leaves neither a
// partial file nor a changed target. Data reach the disk before the rename
// only when an existing file is replaced, whose old contents a crash must
// not cost; a new file has none, and a sync per file would make copying many
// small files several times slower.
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

    const QString m_targetPath;
    bool m_replaces = false;
};

} // namespace Internal
} // namespace Ssh
