// CIntegrator asks the Nubra solver to integrate a quantity (force, mass flow
// or heat flux) over zone face ranges during a run. Each range is a subject:
// a zone, a face of it and an IJK range on that face, kept under
// "Subject.<id>" in the item's pack. The integrator writes its own block
// into the input file's "Integrators" section.
#pragma once

#include "core/ivector3d.h"
#include "modules/nubra/items/nubraitem.h"

class CIntegrator : public CNubraItem
{
public:
    CIntegrator();
    ~CIntegrator() override;

    void createSelectable(qint64 viewId) const override;
    // A subject naming the deleted zone names none.
    void itemIdDeleted(qint64 itemId) override;
    // The subjects' zone ids move with the items.
    void applyIdOffset(qint64 offset) override;
    // The type line ("-force <name> noslip ", "-mass.flow <name>", ...), then
    // one tab line per subject; excludedIds is not consulted. False only
    // without a registered simulation.
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) override;

    // 0 force, 1 mass flow, 2 heat flux.
    qint64 getIntegratorType() const;
    void setIntegratorType(qint64 type);
    // Wall treatment of a force integrator: 0 impermeable, 1 noslip, 2 by
    // the solver's equation set.
    qint64 getIntegratorSubType() const;
    void setIntegratorSubType(qint64 subType);

    // ---- Subjects (ids are the numeric names under "Subject") -------------
    QVector<qint64> getSubjectIdList() const;
    // The last id plus one, or 1.
    qint64 createSubject();
    void deleteSubject(qint64 subjectId);
    qint64 getSubjectZoneId(qint64 subjectId) const;
    qint64 getSubjectFace(qint64 subjectId) const;
    IVector3D getSubjectIJKMin(qint64 subjectId) const;
    IVector3D getSubjectIJKMax(qint64 subjectId) const;
    CItem* getSubjectZone(qint64 subjectId) const;
    // Another zone over its whole extent on the subject's face; nothing when
    // the subject names that zone already.
    void setSubjectZoneId(qint64 subjectId, qint64 zoneId);
    void setSubjectZoneId(qint64 subjectId, qint64 zoneId, qint64 face, IVector3D ijkMin, IVector3D ijkMax);
    void setSubjectFace(qint64 subjectId, qint64 face);
    void setSubjectLimit(qint64 subjectId, IVector3D ijkMin, IVector3D ijkMax);
};
