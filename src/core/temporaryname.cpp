// CTemporaryName: ".<target>.orvel~<ten letters or digits>.part", the
// target cut and checksummed where the whole would pass the folder's limit.
#include "core/temporaryname.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace {

const char Mark[] = ".orvel~";
const char Suffix[] = ".part";
// The size of a literal includes its closing zero byte, hence the one taken off: 7 and 5 bytes,
// which makes Overhead 23.
constexpr int MarkBytes = int(sizeof(Mark)) - 1;
constexpr int SuffixBytes = int(sizeof(Suffix)) - 1;
constexpr int RandomBytes = 10;
// The leading dot, the mark, the random letters and the suffix.
constexpr int Overhead = 1 + MarkBytes + RandomBytes + SuffixBytes;
// "#" and eight hexadecimal digits after a cut name.
constexpr int ChecksumBytes = 9;

// Must accept the same characters that make draws from, or names made here would not be
// recognised.
bool isRandomLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// FNV-1a over the name's bytes: the same on every machine and build.
quint32 checksum(const QByteArray& bytes)
{
    quint32 hash = 2166136261u;
    for (const char c : bytes) {
        // Without the cast, a signed char would extend its sign over the upper bits, and names
        // with non-ASCII bytes would hash differently between platforms.
        hash ^= quint8(c);
        hash *= 16777619u;
    }
    return hash;
}

} // namespace

QByteArray CTemporaryName::stem(const QByteArray& targetName)
{
    if (targetName.size() + Overhead <= MaxNameBytes)
        return targetName;
    // The byte at keep is the first one dropped, so a continuation byte there means the cut splits
    // a character, and the loop moves back to that character's start.
    int keep = MaxNameBytes - Overhead - ChecksumBytes;
    // Never half a UTF-8 sequence: back off over continuation bytes.
    while (keep > 0 && (quint8(targetName.at(keep)) & 0xC0) == 0x80)
        --keep;
    // The checksum covers the whole name, so long names with the same beginning still get
    // different stems as a rule. Padding keeps its length fixed: abc becomes #00000abc.
    return targetName.left(keep) + '#' + QByteArray::number(checksum(targetName), 16).rightJustified(8, '0');
}

QByteArray CTemporaryName::make(const QByteArray& targetName)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray name = '.' + stem(targetName) + Mark;
    // The upper bound is exclusive, giving indexes 0 to 35. The name is not checked against the
    // folder.
    for (int n = 0; n < RandomBytes; ++n)
        name += letters[QRandomGenerator::global()->bounded(int(sizeof(letters)) - 1)];
    return name + Suffix;
}

QByteArray CTemporaryName::stemOf(const QByteArray& name)
{
    if (name.size() <= Overhead || name.size() > MaxNameBytes || name.at(0) != '.' || !name.endsWith(Suffix))
        return QByteArray();
    // Measured from the end, since the target itself may contain the mark. In
    // ".a.txt.orvel~0123456789.part", 28 bytes long, the random part starts at 13 and the mark at
    // 6, leaving "a.txt".
    const int randomAt = name.size() - SuffixBytes - RandomBytes;
    const int markAt = randomAt - MarkBytes;
    if (name.mid(markAt, MarkBytes) != Mark)
        return QByteArray();
    for (int n = randomAt; n < randomAt + RandomBytes; ++n) {
        if (!isRandomLetter(name.at(n)))
            return QByteArray();
    }
    return name.mid(1, markAt - 1);
}

QByteArray CTemporaryName::keptName(const QByteArray& temporaryName)
{
    if (stemOf(temporaryName).isEmpty())
        return temporaryName;
    return temporaryName.mid(1, temporaryName.size() - 1 - SuffixBytes);
}

bool CTemporaryName::isFor(const QByteArray& name, const QByteArray& targetName)
{
    // A cut name cannot be restored, so the target is put through the same cut and the stems are
    // compared.
    const QByteArray found = stemOf(name);
    return !found.isEmpty() && !targetName.isEmpty() && found == stem(targetName);
}

QString CTemporaryName::makePath(const QString& targetPath)
{
    const QFileInfo info(targetPath);
    const QString name = QFile::decodeName(make(QFile::encodeName(info.fileName())));
    const QString folder = info.path();
    // QFileInfo gives "." as the path of a bare name too; "a.txt" therefore stays without a
    // folder, while "./a.txt" keeps its prefix.
    return folder == QLatin1String(".") && !targetPath.startsWith(QLatin1String("./")) ? name
                                                                                       : folder + QLatin1Char('/') + name;
}

bool CTemporaryName::isFor(const QString& name, const QString& targetName)
{
    return isFor(QFile::encodeName(name), QFile::encodeName(targetName));
}

QString CTemporaryName::pattern()
{
    // The ten question marks must match RandomBytes. They accept any character, so a match still
    // needs isFor.
    return QStringLiteral(".*") + QLatin1String(Mark) + QStringLiteral("??????????") + QLatin1String(Suffix);
}
