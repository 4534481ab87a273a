// Feeds arbitrary text, as the lines of a Nubra global log, to the readers
// of its log definitions and of the items' transformation blocks: those of
// a few fixed items and of every item that a "# Transformations for" line of
// the text names. Besides crashes it stops when a log's column lists differ
// in length, a log file lies outside the run folder, a conversion component
// is neither 0 nor 1, or a transform's last row is not (0, 0, 0, 1).
#include "modules/nubra/solver/globallog.h"

#include <QByteArray>
#include <QDir>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

namespace {

const QString kRun = QStringLiteral("/run/case/");

void checkTransform(const CGlobalLog& log, const QString& kind, const QString& name)
{
    const CTransform transform = log.getItemTransform(kind, name);
    const DMatrix4x4& m = transform.m_matrix;
    if (m(3, 0) != 0.0 || m(3, 1) != 0.0 || m(3, 2) != 0.0 || m(3, 3) != 1.0)
        std::abort();
    if (transform.m_bIdentity != m.isIdentity())
        std::abort();
    const IVector3D convert = log.getItemConvert(kind, name);
    for (int d = 0; d < 3; ++d)
        if (convert[d] != 0 && convert[d] != 1)
            std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    CGlobalLog log;
    log.setLineList(text.split(QLatin1Char('\n')));

    const QVector<QPair<qint64, QString>> imported = {{3, QStringLiteral("wing")}, {4, QString()},
                                                      {5, QStringLiteral("tail")}};
    const QStringList known = {QStringLiteral("ITIME"), QStringLiteral("RESMF"), QStringLiteral("FX")};
    for (const SLogDefinition& definition : log.extractLogDefinitions(kRun, imported, known)) {
        if (definition.scopeIdList.size() != definition.parameterNameList.size())
            std::abort();
        if (!definition.filePath.isEmpty() && !QDir::cleanPath(definition.filePath).startsWith(kRun))
            std::abort();
        if (definition.logEvery < 0 || definition.logEvery > 2)
            std::abort();
    }

    checkTransform(log, QStringLiteral("zone"), QStringLiteral("wing"));
    checkTransform(log, QStringLiteral("body"), QString());
    // The items the text itself names, "# Transformations for kind: name ".
    const QString header = QStringLiteral("# Transformations for ");
    int named = 0;
    for (const QString& line : log.getLineList()) {
        const int at = line.indexOf(header);
        if (at < 0)
            continue;
        const QString rest = line.mid(at + header.size());
        const int colon = rest.indexOf(QStringLiteral(": "));
        const int blank = colon < 0 ? -1 : rest.indexOf(QLatin1Char(' '), colon + 2);
        if (blank < 0)
            continue;
        checkTransform(log, rest.left(colon), rest.mid(colon + 2, blank - colon - 2));
        if (++named == 8)
            break;
    }
    return 0;
}
