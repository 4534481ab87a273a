// CBody: data and input-file section of a body of a Nubra case.
#include "modules/nubra/items/body.h"

#include "core/storedstream.h"
#include "modules/nubra/document/nubrasimulation.h"
#include "modules/nubra/solver/inputfiletext.h"
#include "modules/nubra/solver/nubraenums.h"

#include <QIODevice>

namespace {

// Keeps the flags of a body as item parameters and turns them into the declaration that opens the
// body in the input file. Each getter passes the same default as its setter, so an untouched body
// is external, not multi-block and cuts holes. The export writes the body's own lines first and
// only then hands the stream to the base class.
const QString kMultiblock = QStringLiteral("1D.Multiblock");
const QString kExternal = QStringLiteral("1D.External");
const QString kCutZones = QStringLiteral("1D.CutZones");

} // namespace

CBody::CBody()
{
    setItemType(ITEM_TYPE_BODY);
    setItemMask(256);
    setIsContainer(true);
    setDescription(QStringLiteral("0 Item(s)"));
}

bool CBody::copyItemData(CItem* source)
{
    if (!source || source->getItemType() != getItemType())
        return false;
    setIsMultiblock(source->getParameterBool(kMultiblock, false));
    setIsExternal(source->getParameterBool(kExternal, true));
    setName(source->getName(0), 0);
    return true;
}

QByteArray CBody::getItemData() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // A reader has to take the values back in this order. The empty check is needed because
    // first() may not be called on an empty list.
    stream << getIsMultiblock() << getIsExternal() << (m_nameList.isEmpty() ? QString() : m_nameList.first());
    return bytes;
}

bool CBody::exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds)
{
    auto* simulation = dynamic_cast<CNubraSimulation*>(findSimulation());
    if (!simulation)
        return false;
    const QString kind = getIsExternal() ? QStringLiteral("external") : QStringLiteral("internal");
    // The condition groups as (flag or cropped zones), so a body with the flag off is still
    // declared multi-block when this export crops its zones. Otherwise the word is empty and the
    // line just ends after the kind.
    const QString multiblock =
        getIsMultiblock() || hasCroppedZones(excludedIds) ? QStringLiteral("multiblock") : QString();
    // Both values go into a single arg() call, so a body name that contains "%2" is not taken for
    // a placeholder.
    stream << QStringLiteral("# Body: %1 (%2)\n")
                  .arg(nubraLineText(getFullName()), QString::number(simulation->takeInputFileNumber(ITEM_TYPE_BODY)));
    stream << QStringLiteral("-body new %1 %2 %3\n").arg(getNameInFile(-1), kind, multiblock);
    if (!getCutZones())
        stream << "-chimera do.not.cut.holes.in all\n";
    return CNubraItem::exportInputFile(stream, excludedIds);
}

bool CBody::getIsMultiblock() const { return getParameterBool(kMultiblock, false); }
void CBody::setIsMultiblock(bool multiblock) { setParameter(kMultiblock, multiblock, false); }
bool CBody::getIsExternal() const { return getParameterBool(kExternal, true); }
void CBody::setIsExternal(bool external) { setParameter(kExternal, external, true); }
bool CBody::getCutZones() const { return getParameterBool(kCutZones, true); }
void CBody::setCutZones(bool cut) { setParameter(kCutZones, cut, true); }
