// CDravoSolver: the defaults of a new case and the materials.
#include "modules/unstructured/dravosolver.h"

namespace {
// Stores materials as keys under this prefix, so a material exists as soon as one key carries its
// id. Callers pass positions, which fileId and fileKey turn into stored ids.
const QString kMaterial = QStringLiteral("Material");
}

void CDravoSolver::initializeData()
{
    setMaterialName(addMaterial(), QStringLiteral("Material 1"));
    setOutputFileName(addOutputFile(), QStringLiteral("plot"));
    const qint64 log = addLogFile();
    setLogFileName(log, QStringLiteral("convergence"));
    setLogFileWriteToScreen(log, true);
    setTableFileName(addTableFile(), QStringLiteral("table"));
}

qint64 CDravoSolver::addMaterial()
{
    const qint64 count = getMaterialCount();
    // The new id is one above the id at the last position: after 4 comes 5. The junk entry makes
    // that id exist before a name is set.
    setParameter(QStringLiteral("Material.%1.junk").arg(fileId(kMaterial, count - 1) + 1), QStringLiteral("Junk"),
                 QString());
    // The count taken before the insertion is the position of the new material.
    return count;
}

qint64 CDravoSolver::getMaterialCount() const { return getSubParameterIdList(kMaterial).size(); }
qint64 CDravoSolver::getMaterialId(qint64 index) const { return fileId(kMaterial, index); }

QString CDravoSolver::getMaterialName(qint64 index) const
{
    return getParameterString(fileKey(kMaterial, index, QStringLiteral("Name")), QString());
}

void CDravoSolver::setMaterialName(qint64 index, const QString& name)
{
    setParameter(fileKey(kMaterial, index, QStringLiteral("Name")), name, QString());
}
