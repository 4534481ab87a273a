// IVariable is a quantity the program can show or compute with: its id,
// simulation, name, position, flags, the variables it is derived from, its
// identification bytes and its cached value ranges. It holds no values.
#pragma once

#include "core/coreenums.h"
#include "core/dvector3d.h"

#include <QByteArray>
#include <QMap>
#include <QPointF>
#include <QString>
#include <QVector>

class IVariable
{
public:
    IVariable(long long simulationId, bool registerIt);
    virtual ~IVariable();

    IVariable(const IVariable&) = delete;
    IVariable& operator=(const IVariable&) = delete;

    // The bytes that name this variable. For a variable of the simulation
    // `ownSimulationId` that simulation's identification is left empty:
    // isMatchIdentification does not compare it, and a drawable of a case
    // of thousands of blocks (whose identification lists them all) kept it
    // in each display snapshot once for every one of its drawables.
    virtual QByteArray saveIdentification(long long ownSimulationId = -1) const;
    // Whether the bytes of saveIdentification() name this variable. The
    // identification of the simulation `ownSimulationId` is not compared:
    // it names the document's file, which a save under another name or a
    // first save of an imported case changes after the bytes were written.
    virtual bool isMatchIdentification(QByteArray bytes, long long ownSimulationId = -1) const;

    virtual long long getId() const { return m_id; }
    virtual void setId(long long id) { m_id = id; }
    virtual long long getSimulationId() const { return m_simulationId; }
    virtual void setSimulationId(long long id) { m_simulationId = id; }
    virtual QString getName() const { return m_name; }
    virtual void setName(QString name) { m_name = name; }
    virtual bool getIsListed() const { return m_listed; }
    virtual void setIsListed(bool value) { m_listed = value; }
    virtual bool getIsUserDefined() const { return m_userDefined; }
    virtual void setIsUserDefined(bool value) { m_userDefined = value; }
    virtual bool getIsAlwaysAvailable() const { return m_alwaysAvailable; }
    virtual void setIsAlwaysAvailable(bool value) { m_alwaysAvailable = value; }
    virtual qint32 getIsGradientVector() const { return m_gradientVector; }
    virtual qint32 getType() const { return m_type; }
    virtual qint32 getPosition() const { return m_position; }
    virtual void setPosition(qint32 position) { m_position = position; }
    virtual bool getIsValid() const { return m_valid; }
    virtual bool getIsNative() const { return m_native; }
    virtual void setIsNative(bool value) { m_native = value; }

    virtual bool getIsConstant() const;

    virtual bool getIsExpression() const { return false; }
    virtual bool getIsComponentVector() const { return false; }
    virtual bool getIsGradientScalar() const { return false; }
    virtual bool getNeedsGradients() const { return getIsGradientScalar(); }

    virtual bool getIsHoleVariable() const { return m_hole; }
    virtual void setIsHoleVariable(bool value) { m_hole = value; }
    virtual bool getIsReserved() const { return m_reserved; }
    // True when the values are ids of items of the simulation.
    virtual bool getIsItemId() const { return m_itemId; }
    virtual void setIsItemId(bool value) { m_itemId = value; }
    virtual void setIsReserved(bool value) { m_reserved = value; }
    virtual QString getWarning() const { return m_warning; }
    virtual void setWarning(QString warning) { m_warning = warning; }
    virtual bool hasWarning() const { return !m_warning.isEmpty(); }

    virtual void updateDrawables();
    virtual void clearDrawableUsage();
    virtual bool getIsCompareTime() const;

    virtual QVector<QPointF> getReferences() const { return m_references; }

    virtual QVector<long long> getParentVariableIdList(bool recursive) const;
    virtual QVector<long long> getSimulationIdList() const;
    virtual void variableIdChanged(long long oldId, long long newId);
    virtual QVector<long long> getChildrenVariableIdList(bool recursive) const;
    virtual bool dependsOn(long long id) const;

    virtual QPointF getRange(long long viewId, long long simulationId, long long itemId);
    virtual void clearRange();

    virtual bool setFormula(QString formula, bool showSimulation, bool showTime);
    virtual QString getFormula(bool showSimulation, bool showTime) const;

    virtual double getScalar();
    virtual double getScalar(const double* inputs, long long count, bool inputsAreTriples);
    virtual void getVec(double* out);
    virtual void getVec(const double* inputs, long long count, bool inputsAreTriples, double* out);
    virtual DVector3D getVec();
    virtual DVector3D getVec(const double* inputs, long long count, bool inputsAreTriples);

    // "<sim@name@time>" text of a reference in a formula; empty for none.
    static QString getFormulaDisplayName(QPointF reference, bool showSimulation, bool showTime);
    // The simulation number shown before a name: the own simulation when the
    // variable depends on fewer than two simulations, else -1.
    static long long formulaSimulationNumber(const IVariable* variable);
    // The variable id held in a reference.
    static long long referenceId(const QPointF& reference) { return static_cast<long long>(reference.x()); }

protected:
    void writeIdentification(QByteArray& bytes, long long ownSimulationId = -1) const;
    // Reads the range of the variable's solutions over the items (all items
    // for -1) of its own simulation, skipping blanked structured points.
    QPointF readRange(long long simulationId, long long itemId, double timeCode) const;

    long long m_id = -1;
    long long m_simulationId = -1;
    QString m_name = QStringLiteral("NONAME");
    bool m_listed = true;
    bool m_userDefined = true;
    bool m_alwaysAvailable = false;
    qint32 m_gradientVector = 0;
    qint32 m_type = 0;
    qint32 m_position = POSITION_NODES;
    bool m_valid = true;
    bool m_native = true;
    bool m_hole = false;
    bool m_reserved = false;
    bool m_itemId = false;
    QString m_warning;
    QVector<QPointF> m_references;
    QMap<QString, QPointF> m_rangeCache;
};
