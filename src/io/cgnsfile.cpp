// CCgnsFile: a CGNS file handle that closes itself, and the gate every
// library open passes.
//
// libcgns 3.4 keeps a file open when cg_open fails after it began to read
// the file (a damaged node, a bad zone size): the library's file entry, its
// ADF or HDF5 file and a descriptor. cg_close on the number cg_open gave
// releases them. When an HDF5 file's root group cannot be read, cg_close
// cannot find the file again and HDF5 keeps it open, and the library's table
// of HDF5 files fills up for good after about 128 such files. Such files, and
// every file the library refuses, are found out by the check program and
// never opened here; should an open here still fail (the file changed after
// its check), any HDF5 file it leaves behind is closed through HDF5 itself.
#include "io/cgnsfile.h"

#include "core/debugger.h"
#include "core/fileidentity.h"
#include "io/cgnscheck.h"
#include "io/cgnsfilecheck.h"
#include "io/cgnsinventory.h"
#include "io/gridio.h"

#include <QHash>

#include <cgns_io.h>
#include <cgnslib.h>
#include <hdf5.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace {

// The verdict on one version of a file: refused before the library (with
// the reason), refused by the library's open (with its reason), and the
// library's word on whether it is CGNS;
// for a file the library opened, what its check read of it.
struct SVerdict
{
    SFileIdentity identity;
    CCgnsFileCheck::Storage_e storage = CCgnsFileCheck::STORAGE_NONE;
    // Its name or first bytes announce a CGNS file (a refusal then words it
    // as a damaged one).
    bool announced = false;
    QString checkFault;
    bool openRefused = false;
    QString openFault;
    // The bytes of the file and of the files its links lead to.
    long long capacity = 0;
    int cgnsAnswer = -1;  // cg_is_cgns: -1 not asked, 0 no, 1 yes
    // The library opened this version before: its opens are not traced.
    bool openedBefore = false;
    // A check stopped after its time-out: the seconds it had. Another
    // time-out for the file (the preference changed) checks it again.
    int timedOutAfter = 0;
    // What the check read; dropped again (and read by a new check when
    // asked for) when the inventories of many files would take too much
    // memory.
    std::shared_ptr<const CCgnsInventory> inventory;
    // When the verdict was last asked for (the least recently asked give up
    // their inventories first).
    long long asked = 0;
};

// Verdicts per path, under CGridIO::cgnsIOMutex(). Forgotten all at once when
// there are this many.
constexpr int kMaxVerdicts = 1024;
// The memory the inventories of all files may take.
constexpr long long kMaxInventoryBytes = 256LL * 1024 * 1024;

QHash<QString, SVerdict>& verdicts()
{
    static QHash<QString, SVerdict> table;
    return table;
}

long long g_inventoryBytes = 0;
long long g_asked = 0;

long long inventoryBytes(const SVerdict& verdict)
{
    return verdict.inventory ? verdict.inventory->footprint() : 0;
}

// Gives up the inventories of the verdicts asked for least recently until
// all fit.
void trimInventories()
{
    QHash<QString, SVerdict>& table = verdicts();
    while (g_inventoryBytes > kMaxInventoryBytes) {
        SVerdict* oldest = nullptr;
        for (SVerdict& verdict : table)
            if (verdict.inventory && (!oldest || verdict.asked < oldest->asked))
                oldest = &verdict;
        if (!oldest)
            break;
        g_inventoryBytes -= inventoryBytes(*oldest);
        oldest->inventory.reset();
    }
}

void remember(const QString& path, SVerdict verdict)
{
    QHash<QString, SVerdict>& table = verdicts();
    if (table.size() >= kMaxVerdicts && !table.contains(path)) {
        table.clear();
        g_inventoryBytes = 0;
    }
    verdict.asked = ++g_asked;
    const auto known = table.constFind(path);
    if (known != table.constEnd())
        g_inventoryBytes -= inventoryBytes(*known);
    g_inventoryBytes += inventoryBytes(verdict);
    table.insert(path, verdict);
    trimInventories();
}

std::atomic<long long> g_libraryOpens{0};

// Refusals that say nothing about the file (the library's tables or the
// process's descriptors ran out) are not remembered.
bool isTransient(const QString& reason)
{
    return reason.contains(QLatin1String("Too many"), Qt::CaseInsensitive);
}

// ---- What a refused open leaves behind ---------------------------------------

// The process's descriptors open on the file that are not close-on-exec:
// those the CGNS and HDF5 libraries open (Orvel's own readers and Qt open
// theirs close-on-exec).
std::vector<int> libraryDescriptorsOf(const SFileIdentity& identity)
{
    std::vector<int> found;
    DIR* folder = ::opendir("/proc/self/fd");
    if (!folder)
        return found;
    const int own = ::dirfd(folder);
    while (const dirent* entry = ::readdir(folder)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        if (end == entry->d_name || *end != '\0' || fd == own)
            continue;
        struct stat status = {};
        if (::fstat(int(fd), &status) == 0 && status.st_dev == identity.device && status.st_ino == identity.inode
            && (::fcntl(int(fd), F_GETFD) & FD_CLOEXEC) == 0)
            found.push_back(int(fd));
    }
    ::closedir(folder);
    return found;
}

// HDF5 prints its error stack on every failed call unless told not to; the
// probes below fail by design on damaged files.
class CQuietHdf5
{
public:
    CQuietHdf5()
    {
        H5Eget_auto2(H5E_DEFAULT, &m_function, &m_data);
        H5Eset_auto2(H5E_DEFAULT, nullptr, nullptr);
    }
    ~CQuietHdf5() { H5Eset_auto2(H5E_DEFAULT, m_function, m_data); }
    CQuietHdf5(const CQuietHdf5&) = delete;
    CQuietHdf5& operator=(const CQuietHdf5&) = delete;

private:
    H5E_auto2_t m_function = nullptr;
    void* m_data = nullptr;
};

// The HDF5 files open in this process on the file.
std::vector<hid_t> hdf5FilesOf(const SFileIdentity& identity)
{
    std::vector<hid_t> found;
    const ssize_t count = H5Fget_obj_count(H5F_OBJ_ALL, H5F_OBJ_FILE);
    if (count <= 0)
        return found;
    std::vector<hid_t> files(size_t(count), -1);
    const ssize_t listed = H5Fget_obj_ids(H5F_OBJ_ALL, H5F_OBJ_FILE, size_t(count), files.data());
    for (ssize_t i = 0; i < listed; ++i) {
        void* handle = nullptr;
        struct stat status = {};
        if (H5Fget_vfd_handle(files[size_t(i)], H5P_DEFAULT, &handle) >= 0 && handle
            && ::fstat(*static_cast<int*>(handle), &status) == 0 && status.st_dev == identity.device
            && status.st_ino == identity.inode)
            found.push_back(files[size_t(i)]);
    }
    return found;
}

// Closes an HDF5 file with every object still open in it.
void closeHdf5File(hid_t file)
{
    const unsigned kinds = H5F_OBJ_DATASET | H5F_OBJ_GROUP | H5F_OBJ_DATATYPE | H5F_OBJ_ATTR | H5F_OBJ_LOCAL;
    const ssize_t count = H5Fget_obj_count(file, kinds);
    if (count > 0) {
        std::vector<hid_t> objects(size_t(count), -1);
        const ssize_t listed = H5Fget_obj_ids(file, kinds, size_t(count), objects.data());
        for (ssize_t i = 0; i < listed; ++i) {
            const hid_t object = objects[size_t(i)];
            if (H5Iget_type(object) == H5I_ATTR)
                H5Aclose(object);
            else
                H5Oclose(object);
        }
    }
    H5Fclose(file);
}

template <typename T>
bool contains(const std::vector<T>& values, T value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Whether a known verdict serves for the file's present version: the same
// version, and with the inventory when that is wanted and the library
// opened the file.
bool serves(const SVerdict& known, const SFileIdentity& identity, bool withInventory)
{
    const bool opened = known.checkFault.isEmpty() && !known.openRefused;
    if (known.timedOutAfter > 0
        && CCgnsCheck::timeoutSeconds(identity.size, known.storage) != known.timedOutAfter)
        return false;
    return known.identity == identity && (!withInventory || !opened || known.inventory);
}

// The verdict of a check of the file's present version (identity set),
// found out without the CGNS mutex: the first bytes, then the check
// program. False when it was cancelled (the verdict then says nothing);
// 'lasting' tells whether the verdict is to be kept.
bool check(const QString& path, SVerdict& verdict, bool& lasting, const CCgnsCheck::Progress& progress)
{
    verdict.storage = CCgnsFileCheck::inspect(path, &verdict.checkFault, &verdict.announced);
    lasting = true;
    if (verdict.storage == CCgnsFileCheck::STORAGE_NONE)
        return true;
    const CCgnsCheck::SResult checked = CCgnsCheck::run(path, verdict.storage, progress);
    if (checked.outcome == CCgnsCheck::CHECK_CANCELLED) {
        verdict.checkFault = CCgnsCheck::refusal(path, checked);
        lasting = false;
        return false;
    }
    if (checked.outcome != CCgnsCheck::CHECK_PASSED) {
        verdict.checkFault = CCgnsCheck::refusal(path, checked);
        if (checked.outcome == CCgnsCheck::CHECK_TIMED_OUT)
            verdict.timedOutAfter = checked.timeoutSeconds;
        // A missing or unstartable check program says nothing about the file.
        lasting = checked.outcome != CCgnsCheck::CHECK_MISSING && checked.outcome != CCgnsCheck::CHECK_NOT_STARTED;
    } else if (checked.hdf5Unreadable || checked.hdf5NoRoot || (checked.hdf5Unreleased && !checked.openRefused)
               || (!checked.damage.isEmpty() && !checked.openRefused)) {
        verdict.checkFault = CCgnsCheck::refusal(checked);
        // A file a writer holds locked, say: asked again next time.
        lasting = !checked.hdf5Unreadable;
    } else {
        verdict.cgnsAnswer = checked.isCgns ? 1 : 0;
        verdict.openRefused = checked.openRefused;
        verdict.openFault = checked.openFault;
        verdict.capacity = std::max(checked.bytes, (long long)verdict.identity.size);
        verdict.inventory = checked.inventory;
    }
    return true;
}

// Finds or makes the verdict on the file's present version, under the CGNS
// mutex; false when the file is refused before the library, with the reason
// in checkFault. A file whose bytes can be a CGNS file is checked by the
// check program first.
bool admit(const QString& path, const QByteArray& name, SVerdict& verdict, bool withInventory = false)
{
    if (!SFileIdentity::read(name, verdict.identity)) {
        CCgnsFileCheck::inspect(path, &verdict.checkFault, &verdict.announced);
        return false;
    }
    const auto known = verdicts().find(path);
    if (known != verdicts().end() && serves(*known, verdict.identity, withInventory)) {
        known->asked = ++g_asked;
        verdict = *known;
        return verdict.checkFault.isEmpty();
    }
    bool lasting = true;
    check(path, verdict, lasting, {});
    if (lasting)
        remember(path, verdict);
    return verdict.checkFault.isEmpty();
}

// What the library holds of a file before a call that may fail, so that
// what the call leaves behind can be told and released after it.
class CLibraryTrace
{
public:
    explicit CLibraryTrace(const SVerdict& verdict)
        : m_identity(verdict.identity), m_hdf5(verdict.storage == CCgnsFileCheck::STORAGE_HDF5),
          m_descriptors(libraryDescriptorsOf(verdict.identity))
    {
        if (m_hdf5)
            m_hdf5Files = hdf5FilesOf(m_identity);
    }

    // Closes the HDF5 files of the file that were opened since and are still
    // open; returns how many of the file's descriptors remain open beyond
    // those before. A descriptor that stays with the library, whose tables
    // may still name it, is not closed behind its back: the refusal is then
    // kept, so that the file is not handed to the library again.
    int releaseLeftovers(const QString& path) const
    {
        if (m_hdf5) {
            const CQuietHdf5 quiet;
            for (hid_t left : hdf5FilesOf(m_identity)) {
                if (!contains(m_hdf5Files, left))
                    closeHdf5File(left);
            }
        }
        int kept = 0;
        for (int fd : libraryDescriptorsOf(m_identity))
            kept += contains(m_descriptors, fd) ? 0 : 1;
        if (kept > 0) {
            Debugger()->Debug(QStringLiteral("CGNS library kept %1 descriptor(s) of %2").arg(kept).arg(path),
                              DebugLevelLow, false, false);
        }
        return kept;
    }

private:
    SFileIdentity m_identity;
    bool m_hdf5;
    std::vector<int> m_descriptors;
    std::vector<hid_t> m_hdf5Files;
};

} // namespace

namespace {

std::atomic<long long> g_opens{0};
std::atomic<long long> g_admissions{0};

// What the files open in the library can hold: their bytes with those of the
// files their links lead to, by the library's index, and whether they are
// HDF5 files.
struct SCapacity
{
    long long bytes = 0;
    bool hdf5 = false;
};

QHash<int, SCapacity>& capacities()
{
    static QHash<int, SCapacity> table;
    return table;
}

// The most values one byte of a deflated HDF5 array can stand for.
constexpr long long kDeflateRatio = 1032;

} // namespace

CCgnsFile::CCgnsFile(const QString& path)
{
    open(path);
}

CCgnsFile::~CCgnsFile()
{
    close();
}

bool CCgnsFile::open(const QString& path)
{
    close();
    m_reading.emplace(path);
    m_error.clear();
    m_refusedAsCgns = false;
    g_opens.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
    const QByteArray name = path.toUtf8();
    SVerdict verdict;
    if (!admit(path, name, verdict)) {
        m_error = verdict.checkFault;
        m_refusedAsCgns = verdict.announced;
        return false;
    }
    if (verdict.openRefused) {
        m_error = CCgnsCheck::libraryRefusal(verdict.openFault);
        m_refusedAsCgns = true;
        return false;
    }

    // What a refused open leaves behind is told from what was open before
    // it; a version the library opened before is not expected to be refused
    // and its opens (most opens) are spared that listing.
    std::optional<CLibraryTrace> trace;
    if (!verdict.openedBefore)
        trace.emplace(verdict);
    ++g_libraryOpens;
    int file = -1;
    if (cg_open(name.constData(), CG_MODE_READ, &file) == CG_OK) {
        m_file = file;
        capacities().insert(file, {verdict.capacity, verdict.storage == CCgnsFileCheck::STORAGE_HDF5});
        if (!verdict.openedBefore) {
            verdict.openedBefore = true;
            remember(path, verdict);
        }
        return true;
    }
    verdict.openRefused = true;
    verdict.openFault = QString::fromLocal8Bit(cg_get_error());
    // The library may have read far enough to hold the file open: release
    // it. (Its check passed: the file changed since, or the library ran out
    // of something.)
    if (file > 0)
        cg_close(file);
    const int kept = trace ? trace->releaseLeftovers(path) : 0;
    if (!isTransient(verdict.openFault) || kept > 0)
        remember(path, verdict);
    m_error = CCgnsCheck::libraryRefusal(verdict.openFault);
    m_refusedAsCgns = true;
    return false;
}

bool CCgnsFile::isCgns(const QString& path)
{
    std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
    const QByteArray name = path.toUtf8();
    SVerdict verdict;
    return admit(path, name, verdict) && verdict.cgnsAnswer == 1;
}

QString CCgnsFile::refusal(const QString& path)
{
    // The verdict tells, without the library opening the file's tree here.
    std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
    SVerdict verdict;
    if (!admit(path, path.toUtf8(), verdict))
        return verdict.announced ? verdict.checkFault : QString();
    return verdict.openRefused ? CCgnsCheck::libraryRefusal(verdict.openFault) : QString();
}

bool CCgnsFile::canHold(int file, long long values, int bytesEach)
{
    if (values < 0 || bytesEach < 1)
        return false;
    std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
    const auto found = capacities().constFind(file);
    if (found == capacities().constEnd())
        return false;
    const long long most = found->bytes / bytesEach;
    return found->hdf5 ? values / kDeflateRatio <= most : values <= most;
}

int CCgnsFile::release()
{
    const int file = m_file;
    m_file = -1;
    return file;
}

bool CCgnsFile::close()
{
    m_reading.reset();
    if (m_file < 0)
        return true;
    const int file = m_file;
    m_file = -1;
    std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
    if (cg_close(file) != CG_OK) {
        m_error = QString::fromLocal8Bit(cg_get_error());
        return false;
    }
    return true;
}

long long CCgnsFile::libraryOpens()
{
    return g_libraryOpens.load();
}

void CCgnsFile::forgetVerdicts()
{
    std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
    verdicts().clear();
    g_inventoryBytes = 0;
}

bool CCgnsFile::SAdmission::canHold(long long values, int bytesEach) const
{
    if (values < 0 || bytesEach < 1)
        return false;
    const long long most = capacity / bytesEach;
    return hdf5 ? values / kDeflateRatio <= most : values <= most;
}

CCgnsFile::SAdmission CCgnsFile::admission(const QString& path)
{
    g_admissions.fetch_add(1, std::memory_order_relaxed);
    std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
    SAdmission admitted;
    SVerdict verdict;
    if (!admit(path, path.toUtf8(), verdict, true)) {
        admitted.refusal = verdict.checkFault;
        return admitted;
    }
    if (verdict.openRefused) {
        admitted.refusal = CCgnsCheck::libraryRefusal(verdict.openFault);
        return admitted;
    }
    admitted.inventory = verdict.inventory;
    admitted.capacity = verdict.capacity;
    admitted.hdf5 = verdict.storage == CCgnsFileCheck::STORAGE_HDF5;
    if (!admitted.inventory)
        admitted.refusal = QStringLiteral("its check gave no inventory");
    return admitted;
}

std::shared_ptr<const CCgnsInventory> CCgnsFile::inventory(const QString& path, QString* refusal)
{
    SAdmission admitted = admission(path);
    if (refusal)
        *refusal = admitted.refusal;
    return admitted.inventory;
}

bool CCgnsFile::prepare(const QString& path, const CCgnsCheck::Progress& progress)
{
    const QByteArray name = path.toUtf8();
    SVerdict verdict;
    {
        std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
        if (!SFileIdentity::read(name, verdict.identity))
            return true;
        const auto known = verdicts().find(path);
        if (known != verdicts().end() && serves(*known, verdict.identity, true)) {
            known->asked = ++g_asked;
            return true;
        }
    }
    bool lasting = true;
    if (!check(path, verdict, lasting, progress))
        return false;
    std::lock_guard<std::recursive_mutex> lock(CGridIO::cgnsIOMutex());
    // Kept only for the version checked: a file changed meanwhile is
    // checked again when it is opened.
    SFileIdentity now;
    if (lasting && SFileIdentity::read(name, now) && now == verdict.identity)
        remember(path, verdict);
    return true;
}

long long CCgnsFile::openCount()
{
    return g_opens.load(std::memory_order_relaxed);
}

long long CCgnsFile::admissionCount()
{
    return g_admissions.load(std::memory_order_relaxed);
}
