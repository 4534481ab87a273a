// The face selectable: a whole block face with its own texts, duplicate and
// identification.
#include "selectables/faceselectable.h"

#include "core/namelists.h"
#include "core/storedstream.h"
#include "selectables/itemselectable.h"
#include "selectables/selectablemanager.h"

// Presents one whole block face as a selectable whose texts, duplicate and identification all rest
// on the face number given at construction. The base class is told not to register, so the object
// joins the manager once, as the constructor's last step, when the face number is already set. The
// bytes written by saveIdentification are read back by isMatchIdentification, so the two must keep
// the same field order.
CFaceSelectable::CFaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, Face_e face,
                                 bool addToManager)
    : CSurfaceSelectable(mask, simulationId, viewId, itemId, face, false)
{
    setBaseDataDockMask(0);
    setColumnCount(2);
    m_nFace = qint64(face);
    if (addToManager)
        SelectableManager()->addSelectable(this);
}

CFaceSelectable::~CFaceSelectable() { unregister(); }

QString CFaceSelectable::getFaceName() const
{
    const qint64 face = getFace();
    const QStringList& names = getFaceNameList();
    return face < 0 || face >= names.size() ? QString() : names[int(face)];
}

QString CFaceSelectable::getStatusbarString() const
{
    // Placeholders are filled by number, not by place: the item's text goes into the brackets and
    // the face name after the word. Passing both in one arg call keeps a "%2" inside an item's
    // name from being replaced.
    return QStringLiteral("Face %2 [%1]")
        .arg(CItemSelectable::getItemStatusbarString(getSimulationId(), getItemId()), getFaceName());
}

QString CFaceSelectable::getColumnText(qint64 column) const
{
    if (column == 0)
        return CItemSelectable::getItemColumnText(getSimulationId(), getItemId(), 0, getColumnCount());
    if (column == 1)
        return getFaceName();
    return QStringLiteral(" ");
}

ISelectable* CFaceSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    auto* duplicate = new CFaceSelectable(getMask(), getSimulationId(), viewId, itemId, Face_e(getFace()), true);
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}

QByteArray CFaceSelectable::saveIdentification() const
{
    QByteArray bytes;
    CStoredStream stream(&bytes, QIODevice::WriteOnly);
    // The base identification goes in as one nested byte array, so the matcher can split it off
    // whole and hand it to the base class.
    stream << CSelectable::saveIdentification() << getFace();
    return bytes;
}

bool CFaceSelectable::isMatchIdentification(QByteArray bytes) const
{
    CStoredStream stream(bytes);
    QByteArray base;
    stream >> base;
    if (!CSelectable::isMatchIdentification(base))
        return false;
    qint64 face = -1;
    stream >> face;
    // Without the status check, bytes that end before the face number could match through whatever
    // value the failed read leaves.
    return stream.status() == QDataStream::Ok && face == getFace();
}
