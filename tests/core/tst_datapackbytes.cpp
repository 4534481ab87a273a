// The pack's byte form against damaged input and an independent decoder:
// truncated or corrupted bytes load as false and leave the pack untouched,
// random bit flips never crash or over-allocate, and a Python struct reader
// agrees with the C++ view of a pack holding every value type.
#include "support/packfixtures.h"

#include <QDataStream>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <atomic>
#include <functional>
#include <cstdlib>

// ---- Watching the largest single allocation -----------------------------------

namespace {
// Constant-initialised to false, so an allocation made before main, while other globals are still
// being built, already finds a valid flag and is ignored. Atomic because the hooks run on
// whichever thread allocates.
std::atomic<bool> g_watching{false};
// The largest single request, not a running total, so many small allocations never add up to a
// failure.
std::atomic<size_t> g_largest{0};

// Runs inside the allocator, so it must not allocate itself: that would call back into the hook
// without end.
void noteAllocation(size_t size)
{
    if (!g_watching.load(std::memory_order_relaxed))
        return;
    size_t seen = g_largest.load(std::memory_order_relaxed);
    // A failed exchange reloads seen, so the loop ends once this size is stored or another thread
    // has noted one at least as large. With seen 100 and size 300, a concurrent store of 500 makes
    // seen 500 and the loop stops without overwriting it.
    while (size > seen && !g_largest.compare_exchange_weak(seen, size))
    {
    }
}
} // namespace

// GCC names a sanitizer build by macro, clang by feature test.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ORVEL_SANITIZER_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(ORVEL_SANITIZER_ALLOCATOR)
// From the sanitizer runtime (GCC ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                         void (*)(const volatile void*));
namespace {
// A sanitizer build has its own malloc, so the sizes are taken from its hook instead of by
// replacing the functions.
void mallocHook(const volatile void*, size_t size)
{
    noteAllocation(size);
}
struct InstallHook
{
    // Runs during static initialisation, before main, so the hook is in place for the first test.
    // Frees are of no interest, hence the null second hook.
    InstallHook() { __sanitizer_install_malloc_and_free_hooks(mallocHook, nullptr); }
} g_installHook;
} // namespace
#else
// Forward to glibc's allocator, noting the sizes asked for.
extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
// A malloc defined in the executable takes the place of glibc's for the shared libraries too, so
// Qt's own allocations are seen here. The memory still comes from glibc's heap, which is why free
// needs no counterpart.
extern "C" void* malloc(size_t size)
{
    noteAllocation(size);
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t n, size_t size)
{
    noteAllocation(n * size);
    return __libc_calloc(n, size);
}
// Notes the whole new size, not the growth: extending a block from 100 to 150 bytes counts as 150.
extern "C" void* realloc(void* p, size_t size)
{
    noteAllocation(size);
    return __libc_realloc(p, size);
}
#endif

namespace {

// Loads the bytes into a pack that already holds something; the load must
// either fail and leave it exactly as it was, or succeed.
struct LoadResult
{
    bool loaded = false;
    // Stays true after a successful load, so a test can check it without looking at loaded first.
    bool unchangedOnFailure = true;
    size_t largestAllocation = 0;
};

// The one way the damage tests load bytes. The target holds a number and a text beforehand, so a
// load that clears or half fills it before failing shows up in the comparison.
LoadResult loadInto(const QByteArray& bytes)
{
    CDataPack target;
    target.setParameter("Existing.Value", 42.0, 0.0);
    target.setParameter("Existing.Name", QString("kept"), "");
    const QByteArray before = target.saveToByteArray();

    LoadResult r;
    // Reset before watching starts, and watching stops right after the load, so the figure covers
    // the load alone and not the saves on either side of it.
    g_largest = 0;
    g_watching = true;
    r.loaded = target.loadFromByteArray(bytes, 1.0);
    g_watching = false;
    r.largestAllocation = g_largest;
    // Compares saved bytes rather than single values, so added subjects or a changed order count
    // as a change too.
    if (!r.loaded)
        r.unchangedOnFailure = target.saveToByteArray() == before;
    return r;
}

// Generous: every count and length is bounded by the bytes left, so no single
// allocation needs more than a few times the input.
size_t allocationBound(const QByteArray& bytes)
{
    // The fixed part covers small inputs, whose buffers are not in proportion to their size. For
    // 1000 bytes the bound is 65536 + 8000 = 73536, far below what reserving 0x7FFFFFFF elements
    // would ask for.
    return 64 * 1024 + 8 * size_t(bytes.size());
}

// High byte first, with no length and no terminator, as QDataStream writes the characters of a
// QString by default: "A" becomes 00 41.
QByteArray utf16(const QString& s)
{
    QByteArray out;
    for (QChar c : s) {
        out.append(char(c.unicode() >> 8));
        out.append(char(c.unicode() & 0xff));
    }
    return out;
}

// Offset of the 32-bit length in front of a (unique) text in the bytes.
int lengthOffset(const QByteArray& bytes, const QString& text)
{
    const QByteArray needle = utf16(text);
    const int at = bytes.indexOf(needle);
    // at < 4 covers both a missing text (-1) and one with no room for a length before it. A second
    // occurrence is refused because the patch could then hit the wrong field.
    if (at < 4 || bytes.lastIndexOf(needle) != at)
        qFatal("fixture text %s is missing or not unique", qPrintable(text));
    const int offset = at - 4;
    // The length counts bytes, not characters: "Title" has 10 in front. The check shows that the
    // match really is a stored text and not a chance run of bytes.
    if (qFromBigEndian<quint32>(bytes.constData() + offset) != quint32(needle.size()))
        qFatal("no length in front of %s", qPrintable(text));
    return offset;
}

// A list of names starts with its 32-bit count, directly before the first name's length. The
// caller must therefore pass the first name in its list; for a later one these four bytes belong
// to the name before.
int countBefore(const QByteArray& bytes, const QString& firstName)
{
    return lengthOffset(bytes, firstName) - 4;
}

// Skips the 4-byte length and two bytes per UTF-16 unit: with the length of "Empty" at 100 the
// result is 100 + 4 + 10 = 114. For the last name in a list this is where the value count starts.
int after(const QByteArray& bytes, const QString& lastName)
{
    return lengthOffset(bytes, lastName) + 4 + 2 * lastName.size();
}

// Takes the bytes by value, so the caller's copy stays intact and each row carries one corruption.
// The four bytes are overwritten in place; offset + 4 must not pass the end.
QByteArray patched(QByteArray bytes, int offset, quint32 value)
{
    qToBigEndian(value, bytes.data() + offset);
    return bytes;
}

QByteArray beU32(quint32 v)
{
    QByteArray b(4, '\0');
    qToBigEndian(v, b.data());
    return b;
}

} // namespace

class TestDataPackBytes : public QObject
{
    Q_OBJECT

private slots:
    void independentDecoder();
    void everyTruncationFails();
    void corruptCountsAndLengths_data();
    void corruptCountsAndLengths();
    void nestingDepthIsLimited();
    void randomBitFlips();
    void keptFormFollowsChanges_data();
    void keptFormFollowsChanges();
};

void TestDataPackBytes::independentDecoder()
{
    const QString python = QStringLiteral("/usr/bin/python3");
    QVERIFY2(QFile::exists(python), "Debian's python3 is needed (scripts/setup installs it)");

    CTextPack textPack; // a text-mode pack uses the same form
    // Stored below as the subject "Property", so the decoder meets a text-mode pack nested in an
    // ordinary one.
    textPack.setParameter("P.Value", DVector3D(1, 2, 3), DVector3D());
    CDataPack pack = richPack();
    pack.setDataPack("Property", textPack);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString file = dir.filePath("pack.bin");
    QFile out(file);
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(pack.saveToByteArray());
    // Closed before the decoder starts, since QFile may hold written bytes in its buffer until
    // then.
    out.close();

    QProcess decoder;
    decoder.start(python, {QStringLiteral(ORVEL_SOURCE_DIR "/tests/core/decode_pack.py"), file});
    QVERIFY(decoder.waitForFinished(60000));
    const QByteArray errors = decoder.readAllStandardError();
    QVERIFY2(decoder.exitStatus() == QProcess::NormalExit && decoder.exitCode() == 0, errors.constData());

    const QString decoded = QString::fromUtf8(decoder.readAllStandardOutput());
    const QString dumped = dumpPack(pack);
    if (decoded != dumped) {
        const QStringList a = decoded.split('\n'), b = dumped.split('\n');
        // Reports the first differing line. If one text merely continues where the other ends, the
        // loop finds nothing and the length message below applies.
        for (int i = 0; i < qMin(a.size(), b.size()); ++i)
            if (a[i] != b[i])
                QFAIL(qPrintable(QStringLiteral("line %1\npython: %2\nc++:    %3").arg(i).arg(a[i], b[i])));
        QFAIL("the decoder and the dump differ in length");
    }
    // Keeps the comparison from passing on two empty or nearly empty texts.
    QVERIFY(dumped.count('\n') > 30);
}

void TestDataPackBytes::everyTruncationFails()
{
    const QByteArray bytes = richPack().saveToByteArray();
    // Starts at 0, the empty input, and stops one byte short of the full form.
    for (int n = 0; n < bytes.size(); ++n) {
        const LoadResult r = loadInto(bytes.left(n));
        if (r.loaded || !r.unchangedOnFailure)
            QFAIL(qPrintable(QStringLiteral("prefix of %1 of %2 bytes").arg(n).arg(bytes.size())));
    }
    // The control: the complete bytes load, so the failures above come from the missing tail
    // alone.
    QVERIFY(loadInto(bytes).loaded);
}

void TestDataPackBytes::corruptCountsAndLengths_data()
{
    QTest::addColumn<QByteArray>("bytes");

    const QByteArray b = richPack().saveToByteArray();
    // The largest signed 32-bit value: it stays positive when read as an int, so a test for
    // negative counts does not catch it.
    const quint32 huge = 0x7fffffff;
    const quint32 pastEnd = 0x7ffffffe; // even, as a text length must be
    auto row = [&](const char* name, int offset, quint32 value) {
        QTest::newRow(name) << patched(b, offset, value);
    };

    row("string name count 0x7FFFFFFF", countBefore(b, "Title"), huge);
    row("string name length past the end", lengthOffset(b, "Title"), pastEnd);
    // Smaller than the whole input would need to be to hold it: bytes already precede the text, so
    // a length equal to the total size cannot fit. It must be checked against the bytes left, not
    // against the total.
    row("string name length just past the end", lengthOffset(b, "Title"), quint32(b.size()));
    row("string name length odd", lengthOffset(b, "Title"), 3);
    row("string value count 0x7FFFFFFF", after(b, "Empty"), huge);
    // The names come before the values as a separate list, so the two counts can disagree and a
    // shorter value list has to be refused.
    row("fewer string values than names", after(b, "Empty"), 1);
    row("string value length past the end", lengthOffset(b, "dot"), pastEnd);
    row("double value count", after(b, "Tiny"), huge);
    row("int value count", after(b, "Ident"), huge);
    row("bool value count", after(b, "Off"), huge);
    row("point value count", after(b, "Span"), huge);
    row("colour value count", after(b, "Colour"), huge);
    QByteArray badSpec = b;
    // Past the 4-byte value count lies the first colour, whose first byte in QDataStream's form is
    // the colour model.
    badSpec[after(b, "Colour") + 4] = char(111);
    QTest::newRow("colour model unknown to Qt") << badSpec;
    row("font value count", after(b, "Font"), huge);
    row("font family length", lengthOffset(b, "Xfamily"), pastEnd);
    row("font style length", lengthOffset(b, "Xstyle"), huge);
    row("font family list count", countBefore(b, "Xfirst"), huge);
    row("int list count", after(b, "IdList"), huge);
    // The extra 4 skips the outer count and lands on the element count of the first inner list.
    row("int list inner count", after(b, "IdList") + 4, huge);
    row("string list count", after(b, "Names"), huge);
    row("string list inner count", countBefore(b, "SL1"), huge);
    row("string list item length", lengthOffset(b, "SL1"), pastEnd);
    row("ivector3d name count (values follow the names)", countBefore(b, "Index"), huge);
    row("dvector3d name count", countBefore(b, "Point"), huge);
    row("matrix name count", countBefore(b, "Matrix"), huge);
    row("transform name count", countBefore(b, "Transform"), huge);
    row("subject name count", countBefore(b, "Flow"), huge);
    const int firstBlock = after(b, "BC") + 4; // behind the last, empty, subject name
    row("subject block length 0x7FFFFFFF", firstBlock, huge);
    row("subject block length past the end", firstBlock, quint32(b.size()));
    // QDataStream writes a null QByteArray as length 0xFFFFFFFF, so this value has a meaning of
    // its own and needs a row apart from the merely oversized lengths.
    row("subject block null", firstBlock, 0xffffffff);
    row("nested subject name length", lengthOffset(b, "Gamma"), pastEnd);
    row("deep ivector3d name count", countBefore(b, "Cells"), huge);
    row("deep string value length", lengthOffset(b, "air"), pastEnd);
}

void TestDataPackBytes::corruptCountsAndLengths()
{
    QFETCH(QByteArray, bytes);
    const LoadResult r = loadInto(bytes);
    QVERIFY(!r.loaded);
    QVERIFY(r.unchangedOnFailure);
    // The load must fail before it reserves memory for a false count; failing afterwards would
    // still pass the two checks above.
    QVERIFY2(r.largestAllocation <= allocationBound(bytes), qPrintable(QString::number(r.largestAllocation)));
}

void TestDataPackBytes::nestingDepthIsLimited()
{
    // 64 levels of subjects load; 65 do not.
    for (int levels : {64, 65}) {
        // Each "s." adds one level of subjects, so the value "x" sits exactly that many levels
        // down. Saving has no such limit here: the 65-level bytes come from an ordinary save.
        CDataPack deep;
        deep.setParameter(QStringLiteral("s.").repeated(levels) + "x", 1.0, 0.0);
        const QByteArray bytes = deep.saveToByteArray();
        CDataPack loaded;
        QCOMPARE(loaded.loadFromByteArray(bytes, 1.0), levels == 64);
        if (levels == 64)
            QVERIFY(loaded == deep);
        else
            QVERIFY(loaded.isEmpty());
    }

    // A thousand levels, built by hand, fail without exhausting the stack.
    QByteArray bytes(100, '\0');
    // Each round wraps the previous bytes as the only subject "s": 96 zero bytes, subject count 1,
    // name length 2, the name, the block length and the block. That adds 110 bytes, so a thousand
    // rounds turn 100 bytes into 110100.
    for (int i = 0; i < 1000; ++i)
        bytes = QByteArray(96, '\0') + beU32(1) + beU32(2) + utf16("s") + beU32(quint32(bytes.size())) + bytes;
    const LoadResult r = loadInto(bytes);
    QVERIFY(!r.loaded);
    QVERIFY(r.unchangedOnFailure);
}

void TestDataPackBytes::randomBitFlips()
{
    const QByteArray original = richPack().saveToByteArray();
    // A fixed seed repeats the same damage on every run, so the round number in a failure message
    // is enough to find the case again.
    QRandomGenerator random(20240611);
    int loadedCount = 0;
    for (int round = 0; round < 3000; ++round) {
        QByteArray bytes = original;
        const int flips = 1 + int(random.bounded(4));
        for (int f = 0; f < flips; ++f) {
            const int bit = int(random.bounded(bytes.size() * 8));
            // Bit 19 is byte 2, mask 1 << 3. The same bit can be drawn twice, which restores it.
            bytes[bit / 8] = char(bytes[bit / 8] ^ (1 << (bit % 8)));
        }
        // Every fifth round also cuts the tail, so both kinds of damage meet. The + 1 lets the cut
        // leave the full length.
        if (round % 5 == 0)
            bytes.truncate(int(random.bounded(bytes.size() + 1)));

        const LoadResult r = loadInto(bytes);
        const QString where = QStringLiteral("round %1").arg(round);
        QVERIFY2(r.unchangedOnFailure, qPrintable(where));
        QVERIFY2(r.largestAllocation <= allocationBound(bytes),
                 qPrintable(where + QStringLiteral(": %1 bytes").arg(r.largestAllocation)));
        if (!r.loaded)
            continue;
        ++loadedCount;
        // Whatever loaded is a sound pack: it saves and loads again unchanged.
        CDataPack first;
        // Loaded afresh, because loadInto keeps its target to itself.
        QVERIFY(first.loadFromByteArray(bytes, 1.0));
        const QByteArray saved = first.saveToByteArray();
        CDataPack second;
        QVERIFY2(second.loadFromByteArray(saved, 1.0), qPrintable(where));
        // Compared with the first save and not with the flipped input, which may hold bytes that a
        // save writes differently.
        QVERIFY2(second.saveToByteArray() == saved, qPrintable(where));
    }
    // Flips inside values still load; the run must have seen both outcomes.
    QVERIFY(loadedCount > 0);
    QVERIFY(loadedCount < 3000);
}

// A pack that keeps its byte form, and its copies, save what a pack of the
// same content without a kept form saves, after every kind of change.
using PackChange = std::function<void(CDataPack&)>;
// Lets a std::function travel through the test table, which stores its columns by meta type.
Q_DECLARE_METATYPE(PackChange)

void TestDataPackBytes::keptFormFollowsChanges_data()
{
    QTest::addColumn<PackChange>("change");
    QTest::newRow("none") << PackChange([](CDataPack&) {});
    QTest::newRow("text") << PackChange([](CDataPack& p) { p.setParameter("Title", QString("new"), ""); });
    QTest::newRow("default removes") << PackChange([](CDataPack& p) { p.setParameter("Mach", 0.0, 0.0); });
    QTest::newRow("subject value")
        << PackChange([](CDataPack& p) { p.setParameter("Flow.Gas.Name", QString("argon"), ""); });
    QTest::newRow("new subject") << PackChange([](CDataPack& p) { p.setParameter("Inlet.Mach", 0.4, 0.0); });
    QTest::newRow("clamp") << PackChange([](CDataPack& p) { p.clampParameter("Flow.Mach", 0.5, 1.0, 0.0); });
    QTest::newRow("clear subject") << PackChange([](CDataPack& p) { p.clearSubParameter("Flow.Gas"); });
    QTest::newRow("offset") << PackChange([](CDataPack& p) { p.applySubParameterOffset("BC.*", 10); });
    QTest::newRow("rename") << PackChange([](CDataPack& p) { p.swapSubParameter("BC.1", "BC.7"); });
    QTest::newRow("reorder") << PackChange([](CDataPack& p) { p.swapSubParameterOrder("BC", 0, 1, true); });
    QTest::newRow("set pack") << PackChange([](CDataPack& p) { p.setDataPack("Flow.Gas", richPack()); });
    QTest::newRow("add subject") << PackChange([](CDataPack& p) { p.addSubject("Extra"); });
    QTest::newRow("assign") << PackChange([](CDataPack& p) {
        CDataPack other;
        other.setParameter("Only", 1LL, 0LL);
        p = other;
    });
    QTest::newRow("load") << PackChange([](CDataPack& p) {
        CDataPack other;
        other.setParameter("Loaded", true, false);
        // Inside the lambda a failing QVERIFY records the failure but returns only from the
        // lambda, so the test body goes on.
        QVERIFY(p.loadFromByteArray(other.saveToByteArray(), 1.7));
    });
}

void TestDataPackBytes::keptFormFollowsChanges()
{
    QFETCH(PackChange, change);
    CDataPack kept = richPack();
    kept.setParameter("Name", QString("kept"), "");
    const QByteArray original = kept.saveToByteArray();
    kept.keepByteForm();
    QCOMPARE(kept.saveToByteArray(), original);
    QCOMPARE(kept.byteFormSize(), qint64(original.size()));

    // Copied after keepByteForm and before the change, so the copy and the source must each follow
    // their own changes afterwards.
    CDataPack copy = kept;
    CDataPack plain;
    // The reference: same content, but keepByteForm is never called on it, so its save shows what
    // the other two must produce.
    QVERIFY(plain.loadFromByteArray(original, 1.7));
    change(kept);
    change(copy);
    change(plain);
    const QByteArray expected = plain.saveToByteArray();
    QCOMPARE(kept.saveToByteArray(), expected);
    QCOMPARE(copy.saveToByteArray(), expected);
    // The reported size has to follow the change as well, not stay at the size from when the form
    // was first kept.
    QCOMPARE(kept.byteFormSize(), qint64(expected.size()));
    // Inside a larger record, after the record's own bytes and the length.
    QByteArray sized("head");
    kept.appendByteForm(sized, true);
    QByteArray streamed("head");
    // Append makes the stream continue behind "head"; WriteOnly alone would empty the array first.
    // Streaming a QByteArray writes a 32-bit length and then the bytes, which is the layout
    // appendByteForm must match when its second argument is true.
    QDataStream out(&streamed, QIODevice::WriteOnly | QIODevice::Append);
    out << expected;
    QCOMPARE(sized, streamed);
}

QTEST_MAIN(TestDataPackBytes)
#include "tst_datapackbytes.moc"
