// CFileRefusal: the first failed check of a load and the texts that carry it.
#include "core/filerefusal.h"

#include <QFile>
#include <QFileDevice>
#include <QFileInfo>


namespace {

// Collects the first reason a load failed and words it for the user. The listeners of one thread
// form a stack: each constructor puts its object on top and remembers the one beneath in m_pOuter,
// and t_listening points at the top. note() reaches only that top object, so a check deep in a
// loader needs no refusal passed down to it. The text builders are static and leave this state
// alone.
thread_local CFileRefusal* t_listening = nullptr;

} // namespace

CFileRefusal::CFileRefusal() : m_pOuter(t_listening)
{
    t_listening = this;
}

CFileRefusal::~CFileRefusal()
{
    // Right only when refusals end in the reverse order of their creation, on the thread that made
    // them; otherwise t_listening could be left pointing at a destroyed one. A reason held here is
    // not handed to the outer refusal.
    t_listening = m_pOuter;
}

QString CFileRefusal::reason() const
{
    return m_reason;
}

void CFileRefusal::note(const QString& reason)
{
    // The first reason stays, so a later note cannot replace it. Noting an empty text leaves the
    // place open for the next one.
    if (t_listening && t_listening->m_reason.isEmpty())
        t_listening->m_reason = reason;
}

QString CFileRefusal::endsAfter(const QString& what, qint64 bytes)
{
    return QStringLiteral("the %1 ends after %2 bytes").arg(what).arg(bytes);
}

QString CFileRefusal::damaged(const QString& part)
{
    return QStringLiteral("the %1 is damaged").arg(part);
}

QString CFileRefusal::damagedItem(const QString& kind, qint64 number)
{
    return QStringLiteral("the item block of %1 %2 is damaged").arg(kind.toLower()).arg(number);
}

QString CFileRefusal::systemReason(const QFileDevice& device)
{
    if (device.error() == QFileDevice::NoError)
        return QStringLiteral("not all bytes were written");
    return device.errorString();
}

QString CFileRefusal::describe(const QString& text, const QString& file, const QString& reason)
{
    // One arg() call with all three texts fills the markers in a single pass, so a "%2" or "%3"
    // within the message or file name is not taken for a marker.
    return QStringLiteral("%1\n%2: %3").arg(text, file, reason);
}

QString CFileRefusal::describe(const QString& text, const QString& file, Kind_e kind, const QString& reason)
{
    return QStringLiteral("%1\n%2").arg(text, fileLine(file, kind, reason));
}

QString CFileRefusal::fileLine(const QString& file, Kind_e kind, const QString& reason)
{
    return QStringLiteral("%1 (taken for %2): %3").arg(file, kindText(kind), reason);
}

QString CFileRefusal::kindText(Kind_e kind)
{
    switch (kind) {
    case KIND_PLOT3D_GRID:
        return QStringLiteral("a Plot3D grid file");
    case KIND_PLOT3D_Q:
        return QStringLiteral("a Plot3D Q file");
    case KIND_PLOT3D_FUNCTION:
        return QStringLiteral("a Plot3D function file");
    case KIND_PLOT3D_SOLUTION:
        return QStringLiteral("a Plot3D solution file");
    case KIND_CGNS:
        return QStringLiteral("a CGNS file");
    case KIND_STARCD:
        return QStringLiteral("a STAR CD file");
    case KIND_FIELDVIEW_RESTART:
        return QStringLiteral("a FieldView restart file");
    case KIND_FIELDVIEW_BOUNDARY:
        return QStringLiteral("a FieldView boundary file");
    case KIND_CASE:
        return QStringLiteral("a case file");
    }
    // Reached only by a value outside the enumeration; with no default label, the compiler can
    // warn when a new kind lacks its text.
    return QStringLiteral("a file");
}

QString CFileRefusal::empty()
{
    return QStringLiteral("the file is empty");
}

bool CFileRefusal::isEmptyFile(const QString& path)
{
    const QFileInfo info(path);
    // size() is also 0 for a path that does not exist, so isFile() must hold too.
    return info.isFile() && info.size() == 0;
}

QString CFileRefusal::sizeMismatch(qint64 holds, qint64 needs, const QString& layout)
{
    // Equal sizes would get the wording for a longer file, so this is meant for sizes known to
    // differ.
    if (holds < needs)
        return QStringLiteral("the file is cut short: it holds %1 bytes where %2 needs %3")
            .arg(holds)
            .arg(layout)
            .arg(needs);
    return QStringLiteral("the file holds %1 bytes where %2 needs only %3").arg(holds).arg(layout).arg(needs);
}

QString CFileRefusal::asciiSolution()
{
    return QStringLiteral("ASCII Plot3D solution files are not read");
}

QString CFileRefusal::overflowQ()
{
    return QStringLiteral("OVERFLOW-style Q files (with extra header values) are not read");
}

QString CFileRefusal::otherKind(const QString& kind, const QString& wanted)
{
    return QStringLiteral("it is %1, not %2").arg(kind, wanted);
}

QString CFileRefusal::structuredCgns(const QString& opener)
{
    return QStringLiteral("it is a structured CGNS file, which %1 opens").arg(opener);
}

QString CFileRefusal::missingCompanions(const QStringList& files)
{
    if (files.size() == 1)
        return QStringLiteral("its companion file %1 is missing").arg(files.first());
    // Needs at least one name, as takeLast() does. Names a, b and c come out as "a, b and c".
    QStringList heads = files;
    const QString last = heads.takeLast();
    return QStringLiteral("its companion files %1 and %2 are missing").arg(heads.join(QStringLiteral(", ")), last);
}

namespace {

// Bytes in MB, or in KB below one MB; rounded up when 'up'.
QString sizeText(qint64 bytes, bool up)
{
    // For 1300000 bytes the unit is 1 MB: rounded up this gives 2 MB, to the nearest 1 MB. One
    // byte below 1 MB still counts in KB and reads "1024 KB".
    const qint64 unit = bytes >= (1 << 20) ? (1 << 20) : 1024;
    const qint64 count = up ? (bytes + unit - 1) / unit : (bytes + unit / 2) / unit;
    return QStringLiteral("%1 %2").arg(count).arg(unit == 1024 ? QStringLiteral("KB") : QStringLiteral("MB"));
}

} // namespace

QString CFileRefusal::memoryLimit(const QString& field, qint64 needed, qint64 limit, qint64 used)
{
    // What is needed is rounded up, so that it never reads as fitting.
    return QStringLiteral("%1 needs %2; the memory limit is %3 and %4 are in use.\nRaise the memory limit (File > "
                          "Preferences..., Memory) to load it.")
        .arg(field, sizeText(needed, true), sizeText(limit, false), sizeText(used, false));
}
