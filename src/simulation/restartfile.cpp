// CRestartFile: the byte layouts of the simulation and complete restart files
// and their whole-file checks.
#include "simulation/restartfile.h"

#include "core/checkedsave.h"
#include "core/filerefusal.h"
#include "core/storedstream.h"
#include "io/cgnsfilecheck.h"
#include "simulation/camera.h"
#include "simulation/filters/datafiltermanager.h"
#include "simulation/layoutbytes.h"
#include "simulation/simulationfile.h"

#include <QFile>

#include <cmath>
#include <mutex>

namespace
{

// A byte array takes at least its 32-bit length.
constexpr qint64 kByteArrayLength = 4;

// Guards g_itemBlockCheck: setAnalyzeItemBlockCheck replaces it and itemBlockPasses copies it,
// both under this lock.
std::mutex g_checkMutex;
CRestartFile::BlockCheck g_itemBlockCheck;

// Reads one value and tells whether the stream is still sound.
template <typename T>
bool take(QDataStream& stream, T& value)
{
    // QDataStream keeps its first error, so once one read fails the later ones fail too, and
    // callers can chain takes with ||.
    stream >> value;
    return stream.status() == QDataStream::Ok;
}

// The bytes the stream has not read yet.
qint64 bytesLeft(const QDataStream& stream)
{
    const QIODevice* device = stream.device();
    // Without a device nothing is left, so a count above zero is refused.
    return device ? device->size() - device->pos() : 0;
}

// A count read from the stream that the bytes left can hold, each element
// taking at least `least` bytes.
bool takeCount(QDataStream& stream, qint64 least, qint64& count)
{
    if (!take(stream, count))
        return false;
    // Dividing the bytes left, instead of multiplying the count, keeps a huge damaged count from
    // overflowing. With 40 bytes left and records of at least 16, a count of 2 passes and 3 is
    // refused before any loop starts.
    return count >= 0 && count <= bytesLeft(stream) / least;
}

// Records of a count, then per record one 64-bit number and two byte arrays:
// the shape of the view bytes and of the analysis item block.
bool checkNumberAndTwoArrays(const QByteArray& bytes)
{
    CStoredStream stream(bytes);
    qint64 count = 0;
    // The smallest record takes 16 bytes: the number and two arrays holding nothing but their
    // lengths. Empty input already fails here, for it lacks the 8 bytes of the count; a lone count
    // of 0 passes.
    if (!takeCount(stream, 8 + 2 * kByteArrayLength, count))
        return false;
    for (qint64 n = 0; n < count; ++n) {
        qint64 number = 0;
        QByteArray first;
        QByteArray second;
        if (!take(stream, number) || !take(stream, first) || !take(stream, second))
            return false;
    }
    return stream.atEnd();
}

bool paneBytesUsable(const QByteArray& bytes)
{
    // The decoded camera and pivot are thrown away; what counts is whether the bytes decode.
    SCamera camera;
    DVector3D pivot;
    return readViewerPaneBytes(bytes, camera, pivot);
}

bool itemBlockPasses(const QByteArray& bytes)
{
    CRestartFile::BlockCheck check;
    {
        // The function is copied under the lock and called after its release, so a long check
        // holds up no other thread and may itself call setAnalyzeItemBlockCheck without deadlock.
        std::lock_guard<std::mutex> lock(g_checkMutex);
        check = g_itemBlockCheck;
    }
    return check ? check(bytes) : CRestartFile::checkAnalyzeItemBlock(bytes);
}

// The version heads both kinds: a finite number, newer ones refused silently.
bool takeVersion(QDataStream& stream, double& version, CRestartFile::ReadResult_e& result)
{
    // Finiteness comes first: NaN compares false with everything and would slip past the test
    // below, and an infinity would pass for a newer file.
    if (!take(stream, version) || !std::isfinite(version)) {
        result = CRestartFile::READ_DAMAGED;
        return false;
    }
    if (version > CRestartFile::Version) {
        result = CRestartFile::READ_NEWER;
        return false;
    }
    return true;
}

} // namespace

QByteArray CRestartFile::writeSimulation(const SSimulationRestart& contents)
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // The constant Version is written and contents.version is ignored. The order must match
    // readSimulation, and headRefusal too relies on the module type and then the first block's
    // length following the version.
    stream << Version << contents.moduleType << contents.identification << contents.display << contents.pane;
    return bytes;
}

QByteArray CRestartFile::writeComplete(const SCompleteRestart& contents)
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    stream << Version << contents.filters << contents.items << contents.nextPaneIndex << contents.layout;
    // This one count serves both lists, as viewBytes gets none of its own, so the caller must
    // supply exactly one entry in viewBytes per id. It is 32 bits wide, unlike the pane and
    // analysis counts below.
    stream << quint32(contents.viewIds.size());
    for (qint64 viewId : contents.viewIds)
        stream << viewId;
    for (const QByteArray& view : contents.viewBytes)
        stream << view;
    // The cast fixes the count at the 64 bits that takeCount reads, whatever integer type size()
    // returns.
    stream << qint64(contents.paneBytes.size());
    for (const QByteArray& pane : contents.paneBytes)
        stream << pane;
    // A null array is streamed with a length marker of its own, distinct from an empty one, so a
    // pane showing no item is still told apart after reading.
    stream << qint64(contents.analysisItems.size());
    for (const QByteArray& identification : contents.analysisItems)
        stream << identification;
    return bytes;
}

CRestartFile::ReadResult_e CRestartFile::readSimulation(const QByteArray& bytes, SSimulationRestart& contents)
{
    CStoredStream stream(bytes);
    // Values gather in a local record, so a refusal at any later step leaves the caller's contents
    // untouched.
    SSimulationRestart read;
    ReadResult_e result = READ_OK;
    if (!takeVersion(stream, read.version, result))
        return result;
    if (!take(stream, read.moduleType) || !take(stream, read.identification) || !take(stream, read.display)
        || !take(stream, read.pane) || !stream.atEnd() || !paneBytesUsable(read.pane))
        return READ_DAMAGED;
    contents = read;
    return READ_OK;
}

CRestartFile::ReadResult_e CRestartFile::readComplete(const QByteArray& bytes, SCompleteRestart& contents)
{
    CStoredStream stream(bytes);
    SCompleteRestart read;
    ReadResult_e result = READ_OK;
    if (!takeVersion(stream, read.version, result))
        return result;
    if (!take(stream, read.filters) || !take(stream, read.items) || !take(stream, read.nextPaneIndex)
        || !take(stream, read.layout))
        return READ_DAMAGED;

    quint32 viewCount = 0;
    // Each view needs at least 12 bytes, 8 for its id and 4 for its array's length, though the two
    // lie in separate runs. With 120 bytes left, at most 10 views pass.
    if (!take(stream, viewCount) || qint64(viewCount) > bytesLeft(stream) / (8 + kByteArrayLength))
        return READ_DAMAGED;
    for (quint32 n = 0; n < viewCount; ++n) {
        qint64 viewId = 0;
        if (!take(stream, viewId))
            return READ_DAMAGED;
        read.viewIds.append(viewId);
    }
    for (quint32 n = 0; n < viewCount; ++n) {
        QByteArray view;
        if (!take(stream, view) || !checkViewBytes(view))
            return READ_DAMAGED;
        read.viewBytes.append(view);
    }
    qint64 paneCount = 0;
    if (!takeCount(stream, kByteArrayLength, paneCount))
        return READ_DAMAGED;
    for (qint64 n = 0; n < paneCount; ++n) {
        QByteArray pane;
        if (!take(stream, pane) || !paneBytesUsable(pane))
            return READ_DAMAGED;
        read.paneBytes.append(pane);
    }
    qint64 analysisCount = 0;
    if (!takeCount(stream, kByteArrayLength, analysisCount))
        return READ_DAMAGED;
    for (qint64 n = 0; n < analysisCount; ++n) {
        QByteArray identification;
        if (!take(stream, identification))
            return READ_DAMAGED;
        read.analysisItems.append(identification);
    }
    if (!stream.atEnd())
        return READ_DAMAGED;

    // The nested blocks, and the rows that repeat what the layout says.
    SLayoutNode layout;
    // The decoded layout is kept for the comparison below; the filter and item blocks are merely
    // checked and stay as bytes.
    if (!CLayoutBytes::read(read.layout, layout) || !CDataFilterManager::checkByteArray(read.filters)
        || !itemBlockPasses(read.items))
        return READ_DAMAGED;
    QVector<qint64> views;
    qint64 panes3D = 0;
    qint64 panesAnalysis = 0;
    // Starting at 0 means nextPaneIndex must be at least 1 whatever indices the panes carry.
    qint64 largestIndex = 0;
    for (const SLayoutLeaf& leaf : CLayoutBytes::panes(layout)) {
        largestIndex = qMax(largestIndex, leaf.viewIndex);
        if (leaf.kind == 0) {
            ++panes3D;
            // Views are gathered in order of first appearance, and the file's list must have the
            // same order. 3D panes showing views 5, 3, 5 give 5, 3: a file listing 3, 5 is
            // refused, and three pane cameras are expected for the two views.
            if (!views.contains(leaf.viewId))
                views.append(leaf.viewId);
        } else {
            ++panesAnalysis;
        }
    }
    // At least one 3D pane is required. The counter must lie above every index in use, so that the
    // next pane gets a fresh one: with 4 the largest, 5 passes and 4 is refused.
    if (panes3D == 0 || views != read.viewIds || paneCount != panes3D || analysisCount != panesAnalysis
        || read.nextPaneIndex <= largestIndex)
        return READ_DAMAGED;
    contents = read;
    return READ_OK;
}

bool CRestartFile::checkViewBytes(const QByteArray& bytes)
{
    return checkNumberAndTwoArrays(bytes);
}

bool CRestartFile::checkAnalyzeItemBlock(const QByteArray& bytes)
{
    return checkNumberAndTwoArrays(bytes);
}

void CRestartFile::setAnalyzeItemBlockCheck(BlockCheck check)
{
    // A check already copied by itemBlockPasses runs to its end; the new one applies from the next
    // call.
    std::lock_guard<std::mutex> lock(g_checkMutex);
    g_itemBlockCheck = std::move(check);
}

bool CRestartFile::writeFile(const QString& path, const QByteArray& bytes, QString* reason)
{
    return CCheckedSave::write(path, bytes, reason);
}

QString CRestartFile::kindText(bool complete)
{
    return complete ? QStringLiteral("a complete restart file") : QStringLiteral("a simulation restart file");
}

QString CRestartFile::headRefusal(const QString& path, bool complete)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return CFileRefusal::systemReason(file);
    const qint64 size = file.size();
    if (size == 0)
        return CFileRefusal::empty();
    // Tested before the version is read, so that such a file is named by its kind and its first
    // bytes are not judged as a number.
    if (CCgnsFileCheck::announcesCgns(path))
        return CFileRefusal::otherKind(QStringLiteral("a CGNS file"), kindText(complete));
    // The version, then (a simulation restart) the module type, then the
    // length of the first block of bytes.
    const QByteArray head = file.read(24);
    // The 24 bytes cover the longest head needed, 8 + 8 + 4 for a simulation restart. A shorter
    // file gives a shorter array, and the reads below then fail.
    CStoredStream stream(head);
    double version = 0.0;
    stream >> version;
    if (stream.status() != QDataStream::Ok)
        return CFileRefusal::endsAfter(QStringLiteral("file"), size);
    // Versions above Version pass here; readSimulation and readComplete answer those with
    // READ_NEWER.
    if (!std::isfinite(version) || version <= 0.0) {
        // A case file opens with its module's name.
        if (!CSimulationFile::readModuleName(path).isEmpty())
            return CFileRefusal::otherKind(QStringLiteral("a case file"), kindText(complete));
        return QStringLiteral("its first 8 bytes hold no restart file version");
    }
    // The module type is read just to step over it. Its failure shows in the status test after the
    // length.
    if (!complete) {
        qint64 moduleType = 0;
        stream >> moduleType;
    }
    quint32 length = 0;
    stream >> length;
    if (stream.status() != QDataStream::Ok)
        return CFileRefusal::endsAfter(QStringLiteral("file"), size);
    // The bytes up to the end of the first length: 8 + 4, or 8 + 8 + 4 with the module type.
    const qint64 before = complete ? 12 : 20;
    // 0xFFFFFFFF is the stream's marker for a null array, not a size. Otherwise the block must fit
    // in the rest: in a simulation file of 100 bytes a length of 80 passes and 81 is refused.
    if (length != 0xFFFFFFFFu && qint64(length) > size - before)
        return QStringLiteral("its first block is said to hold %1 bytes, more than the file's %2").arg(length).arg(size);
    return QString();
}

bool CRestartFile::readFile(const QString& path, QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bytes = file.readAll();
    // readAll returns what it got even after an error, so the error state decides. On such a
    // failure bytes may hold part of the file; when opening fails it keeps its old value.
    return file.error() == QFileDevice::NoError;
}
