// CCgnsNodeFile: arrays read by path through cgio from a checked CGNS file,
// and the handles that batches keep open.
#include "io/cgnsnodefile.h"

#include "io/computationtask.h"
#include "io/gridio.h"
#include "io/taskrun.h"

#include <QHash>

#include <cgns_io.h>
#include <cgnslib.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <new>
#include <vector>

namespace {

// Opens a file only when its admission yields an inventory, then finds a node by path, compares
// the stored shape with the wanted one and reads the array, converting where the stored type
// differs. The CGNS mutex is held from a successful open to close and also guards the table of
// kept handles. Batches and readers count themselves in that table's entries, and whichever leaves
// last closes the handle. The counter below is atomic because opens() reads it without the mutex.
std::atomic<long long> g_opens{0};

// A handle kept open by batches, under the CGNS mutex; 'version' is the
// inventory of the file's version it was opened on.
struct SKept
{
    // An entry lives while either count is above zero. Its cgio stays -1 until a reader first
    // opens the path, since starting a batch opens nothing.
    int batches = 0;
    int borrowers = 0;
    int cgio = -1;
    std::shared_ptr<const CCgnsInventory> version;
};

QHash<QString, SKept>& kept()
{
    static QHash<QString, SKept> table;
    return table;
}

int openFile(const QString& path)
{
    int cgio = -1;
    // Counted before the attempt, so a failed open counts as well.
    g_opens.fetch_add(1, std::memory_order_relaxed);
    if (cgio_open_file(path.toUtf8().constData(), CGIO_MODE_READ, CGIO_FILE_NONE, &cgio) != CGIO_ERR_NONE)
        return -1;
    return cgio;
}

QString cgioError()
{
    char message[CGIO_MAX_ERROR_LENGTH + 1] = {0};
    cgio_error_message(message);
    return QString::fromLocal8Bit(message).trimmed();
}

template <typename From, typename To>
void convert(const std::vector<char>& stored, long long count, To* out)
{
    // The buffer must hold at least count values of type From; an I4 value 3 comes out as 3.0.
    const From* values = reinterpret_cast<const From*>(stored.data());
    for (long long n = 0; n < count; ++n)
        out[n] = To(values[n]);
}

// The bytes one value of a stored data type takes, 0 for a type that holds
// no numbers.
int valueBytes(const char* type)
{
    if (std::strcmp(type, "R8") == 0 || std::strcmp(type, "I8") == 0)
        return 8;
    if (std::strcmp(type, "R4") == 0 || std::strcmp(type, "I4") == 0)
        return 4;
    return 0;
}

} // namespace

CCgnsNodeFile::~CCgnsNodeFile()
{
    close();
}

long long CCgnsNodeFile::opens()
{
    return g_opens.load(std::memory_order_relaxed);
}

bool CCgnsNodeFile::fail(const QString& why)
{
    m_error = why;
    return false;
}

bool CCgnsNodeFile::open(const QString& path)
{
    // The old handle goes back before m_path changes, because close() finds a borrowed handle's
    // entry by m_path.
    close();
    m_lock = std::unique_lock<std::recursive_mutex>(CGridIO::cgnsIOMutex());
    m_path = path;
    m_error.clear();
    m_admission = CCgnsFile::admission(path);
    if (!m_admission.inventory) {
        m_lock.unlock();
        return fail(m_admission.refusal);
    }
    m_inventory = m_admission.inventory;
    const auto batch = kept().find(path);
    if (batch != kept().end()) {
        // A version the batch's handle was not opened on is opened anew
        // once nobody reads through the old handle.
        if (batch->cgio >= 0 && batch->version != m_inventory && batch->borrowers == 0) {
            cgio_close_file(batch->cgio);
            batch->cgio = -1;
        }
        if (batch->cgio < 0) {
            batch->cgio = openFile(path);
            batch->version = m_inventory;
        }
        // While other readers still borrow a handle of an older version, this object does not
        // share it but opens its own below, with m_borrowed left false. Borrowers can overlap only
        // on one thread, as each holds the recursive mutex while open.
        if (batch->cgio >= 0 && batch->version == m_inventory) {
            ++batch->borrowers;
            m_cgio = batch->cgio;
            m_borrowed = true;
            return true;
        }
    }
    // Reached without a batch, with an outdated handle still in use, or after the batch's own open
    // failed; the last case tries once more.
    m_cgio = openFile(path);
    if (m_cgio < 0) {
        // The error text is fetched before unlocking, since another thread's library call could
        // replace it.
        const QString why = cgioError();
        m_lock.unlock();
        return fail(why.isEmpty() ? QStringLiteral("the CGNS library cannot open it") : why);
    }
    return true;
}

void CCgnsNodeFile::close()
{
    // The lookup releases its node ids through the cgio handle, so it must go before that handle
    // is closed.
    m_lookup.reset();
    if (m_cgio >= 0) {
        if (m_borrowed) {
            const auto batch = kept().find(m_path);
            // With one batch alive, the last borrower leaves the handle open for the next load. If
            // the batch ended during the read, batches is already 0 and this reader closes the
            // handle and removes the entry.
            if (batch != kept().end() && --batch->borrowers == 0 && batch->batches == 0) {
                cgio_close_file(batch->cgio);
                kept().erase(batch);
            }
        } else {
            cgio_close_file(m_cgio);
        }
    }
    m_cgio = -1;
    m_borrowed = false;
    m_inventory.reset();
    // Unlocked last, as the table and the library calls above need the mutex; after a refused or
    // failed open the lock is no longer owned.
    if (m_lock.owns_lock())
        m_lock.unlock();
}

bool CCgnsNodeFile::canHold(long long values, int bytesEach) const
{
    return m_admission.canHold(values, bytesEach);
}

bool CCgnsNodeFile::find(const QByteArray& nodePath, const QVector<int>& places, double& node)
{
    // Made on the first read and kept until close(), so later arrays under the same parents reuse
    // the nodes already found.
    if (!m_lookup) {
        double root = 0.0;
        if (cgio_get_root_id(m_cgio, &root) != CGIO_ERR_NONE)
            return false;
        m_lookup = std::make_unique<CCgnsNodeLookup>(m_cgio, root, m_admission.capacity);
    }
    return m_lookup->find(nodePath.toStdString(), std::vector<int>(places.begin(), places.end()), node);
}

bool CCgnsNodeFile::readDoubles(const QByteArray& nodePath, const QVector<long long>& dimensions, double* out,
                                const QVector<int>& places)
{
    return read(nodePath, places, dimensions, true, out);
}

bool CCgnsNodeFile::readFloats(const QByteArray& nodePath, const QVector<long long>& dimensions, float* out,
                               const QVector<int>& places)
{
    return read(nodePath, places, dimensions, false, out);
}

bool CCgnsNodeFile::read(const QByteArray& nodePath, const QVector<int>& places,
                         const QVector<long long>& dimensions, bool wantDouble, void* out)
{
    if (m_cgio < 0)
        return fail(QStringLiteral("the file is not open"));
    double node = 0.0;
    if (!find(nodePath, places, node))
        return fail(QStringLiteral("no node %1 (%2)").arg(QString::fromUtf8(nodePath), cgioError()));

    char type[CGIO_MAX_DATATYPE_LENGTH + 1] = {0};
    int rank = 0;
    cgsize_t stored[CGIO_MAX_DIMENSIONS] = {0};
    if (cgio_get_data_type(m_cgio, node, type) != CGIO_ERR_NONE
        || cgio_get_dimensions(m_cgio, node, &rank, stored) != CGIO_ERR_NONE)
        return fail(QStringLiteral("%1 cannot be read (%2)").arg(QString::fromUtf8(nodePath), cgioError()));
    // The ranks are compared first, so the loop never indexes past the wanted dimensions. Stored
    // 3x4 against wanted 3x4 gives count 12; stored 4x3 stops at the first dimension.
    bool same = rank == dimensions.size();
    long long count = 1;
    for (int d = 0; same && d < rank; ++d) {
        same = stored[d] == dimensions[d];
        count *= dimensions[d];
    }
    if (!same) {
        QStringList found;
        // The second bound keeps the message from reading past the stored array's fixed size.
        for (int d = 0; d < rank && d < CGIO_MAX_DIMENSIONS; ++d)
            found << QString::number(stored[d]);
        QStringList wanted;
        for (long long d : dimensions)
            wanted << QString::number(d);
        return fail(QStringLiteral("%1 holds %2 values where %3 belong")
                        .arg(QString::fromUtf8(nodePath), found.join(QLatin1Char('x')),
                             wanted.join(QLatin1Char('x'))));
    }
    const int bytes = valueBytes(type);
    if (bytes == 0)
        return fail(QStringLiteral("%1 holds no numbers (data type %2)")
                        .arg(QString::fromUtf8(nodePath), QString::fromLatin1(type)));
    const char* direct = wantDouble ? "R8" : "R4";
    // The library delivers values in their stored type, so the caller's array can be filled
    // directly only when that type is already the wanted one: R8 for doubles, R4 for floats.
    if (std::strcmp(type, direct) == 0) {
        if (cgio_read_all_data(m_cgio, node, out) != CGIO_ERR_NONE)
            return fail(QStringLiteral("%1 cannot be read (%2)").arg(QString::fromUtf8(nodePath), cgioError()));
        return true;
    }
    // Other types pass through a byte buffer: 12 values of I4 take 12 * 4 = 48 bytes.
    std::vector<char> buffer(size_t(count) * size_t(bytes));
    if (cgio_read_all_data(m_cgio, node, buffer.data()) != CGIO_ERR_NONE)
        return fail(QStringLiteral("%1 cannot be read (%2)").arg(QString::fromUtf8(nodePath), cgioError()));
    // The last branch can only be I4, because valueBytes() gave 0 for types other than the four
    // handled here.
    auto into = [&](auto* to) {
        if (std::strcmp(type, "R8") == 0)
            convert<double>(buffer, count, to);
        else if (std::strcmp(type, "R4") == 0)
            convert<float>(buffer, count, to);
        else if (std::strcmp(type, "I8") == 0)
            convert<std::int64_t>(buffer, count, to);
        else
            convert<std::int32_t>(buffer, count, to);
    };
    // The flag restores the pointer type that readDoubles() or readFloats() gave up in passing
    // void*, so the two must agree.
    if (wantDouble)
        into(static_cast<double*>(out));
    else
        into(static_cast<float*>(out));
    return true;
}

CCgnsNodeFile::CBatch::CBatch(const QString& path) : m_path(path)
{
    std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
    // The first batch on a path creates the entry with zero counts; further ones on the same path
    // share it and its handle.
    ++kept()[m_path].batches;
}

void CCgnsNodeFile::CBatch::endOnPool(std::unique_ptr<CBatch> batch, const QString& label, const QString& cancelText)
{
    if (!batch)
        return;
    CTaskRun closing;
    closing.setUserInputWaits(true);
    // The library's close cannot stop halfway; nothing waits for it either:
    // Cancel gives the window back at once and the close ends on the pool.
    closing.setLeavesOnAbort(true);
    // The batch ends with the work, or with the task should it never run.
    closing.run(new CComputationTask(&closing,
                                     [batch = std::shared_ptr<CBatch>(std::move(batch))](const std::atomic<bool>&) mutable {
                                         // Dropping the pointer here runs the batch's destructor
                                         // within the task instead of when the closure is
                                         // destroyed. The shared pointer keeps the lambda
                                         // copyable, which a captured unique_ptr would not.
                                         batch.reset();
                                         return true;
                                     }),
                label, cancelText);
}

CCgnsNodeFile::CBatch::~CBatch()
{
    std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
    const auto batch = kept().find(m_path);
    // The decrement runs only when the entry exists. If a reader still borrows the handle, the
    // entry stays with zero batches and that reader's close() finishes the job.
    if (batch == kept().end() || --batch->batches > 0 || batch->borrowers > 0)
        return;
    // It is still -1 when no reader opened the path during the batch.
    if (batch->cgio >= 0)
        cgio_close_file(batch->cgio);
    kept().erase(batch);
}
