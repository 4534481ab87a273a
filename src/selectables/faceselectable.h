// CFaceSelectable is the surface selectable of one whole block face (Imin …
// Kmax), named after its face.
#pragma once

#include "selectables/surfaceselectable.h"

class CFaceSelectable : public CSurfaceSelectable
{
    Q_OBJECT

public:
    CFaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, Face_e face,
                    bool addToManager);
    ~CFaceSelectable() override;

    QByteArray saveIdentification() const override;
    bool isMatchIdentification(QByteArray bytes) const override;
    QString getStatusbarString() const override;
    QString getColumnText(qint64 column) const override;
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    // The face's name, empty for -1 or a number past the list.
    QString getFaceName() const;
};
