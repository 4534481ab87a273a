// TCgnsSimulation adds what a CGNS case carries besides grids and solutions
// to a simulation class: the case's reference state, which overrides the
// simulation's gas and free-stream reference values where it holds valid
// ones, and the case's convergence histories, each shown as a
// CCgnsConvergenceItem. The structured CGNS document builds on the Plot3D
// document, the unstructured one on the Selka document; each says where its
// case's reference state and histories are read from.
#pragma once

#include "modules/unstructured/cgns/cgnscommon.h"
#include "modules/unstructured/cgns/cgnsconvergenceitem.h"

#include <QString>
#include <QVector>

template <class TBase>
class TCgnsSimulation : public TBase
{
public:
    TCgnsSimulation(qint64 simulationType, qint64 convergenceItemType, qint64 convergenceCategoryMask)
        : TBase(simulationType), m_nConvergenceItemType(convergenceItemType),
          m_nConvergenceCategoryMask(convergenceCategoryMask)
    {
        this->setName(QStringLiteral("CGNS"));
    }
    ~TCgnsSimulation() override = default;

    // Convergence items of this simulation's convergence type; every other
    // type is the base's. Index -1 is the end of the item list, item id -1 a
    // new id.
    qint64 createItem(qint64 itemType, qint64 parentArgument, bool createSelectable, qint64 index, qint64 itemId,
                      qint64 lastArgument) override
    {
        if (itemType != m_nConvergenceItemType)
            return TBase::createItem(itemType, parentArgument, createSelectable, index, itemId, lastArgument);
        auto* item = new CCgnsConvergenceItem(itemType, m_nConvergenceCategoryMask);
        if (itemId == -1)
            itemId = this->generateItemId();
        item->setItemId(itemId);
        item->setDataKey(lastArgument);
        item->setSimulationId(this->getId());
        if (index < 0 || index > this->m_itemList.size())
            index = this->m_itemList.size();
        this->m_itemList.insert(int(index), item);
        if (createSelectable)
            item->createSelectable(-1);
        return itemId;
    }

    // Convergence items keep the plain item byte form beside the base's items.
    bool checkItemByteArray(const QByteArray& bytes, double version, qint64& itemId, qint64& dataKey,
                            qint64& itemType, qint64& itemKind) const override
    {
        if (TBase::checkItemByteArray(bytes, version, itemId, dataKey, itemType, itemKind))
            return true;
        return CItem::checkByteArray(bytes, version, itemId, dataKey, itemType, itemKind)
               && itemType == m_nConvergenceItemType;
    }

    // Keeps, in their order, the source's histories that have columns and rows.
    void loadConvergenceHistories(const QString& source)
    {
        m_convergenceHistories.clear();
        m_bHasConvergenceHistory = false;
        for (const CgnsCommon::SConvergenceHistory& history : readConvergenceHistorySource(source)) {
            if (!history.columnNames.isEmpty() && !history.rows.isEmpty())
                m_convergenceHistories.append(history);
        }
        m_bHasConvergenceHistory = !m_convergenceHistories.isEmpty();
    }

    // Existing convergence items get the kept history their "HistoryIndex"
    // names (others keep their tables); without any, one item is made per
    // kept history.
    void syncConvergenceItems()
    {
        const QVector<CItem*> existing = this->getItemList(m_nConvergenceItemType);
        if (!existing.isEmpty()) {
            for (CItem* item : existing) {
                auto* convergence = dynamic_cast<CCgnsConvergenceItem*>(item);
                if (!convergence)
                    continue;
                const long long index = convergence->getParameterInt(QStringLiteral("HistoryIndex"), kUnsetIndex);
                if (index >= 0 && index < m_convergenceHistories.size())
                    convergence->setConvergenceHistory(m_convergenceHistories.at(int(index)));
            }
            return;
        }
        for (int i = 0; i < m_convergenceHistories.size(); ++i) {
            const CgnsCommon::SConvergenceHistory& history = m_convergenceHistories.at(i);
            const qint64 id = createItem(m_nConvergenceItemType, -1, false, -1, -1, -1);
            auto* convergence = dynamic_cast<CCgnsConvergenceItem*>(this->getItem(id, -1));
            if (!convergence)
                continue;
            const QString shown = history.getDisplayName();
            convergence->setName(shown, 0);
            convergence->setParameter(QStringLiteral("LogName"), shown, QString());
            convergence->setParameter(QStringLiteral("FileName"), history.fileName, QString());
            convergence->setParameter(QStringLiteral("HistoryIndex"), static_cast<long long>(i), kUnsetIndex);
            convergence->setConvergenceHistory(history);
            convergence->createSelectable(-1);
        }
    }

    // ---- Reference values: the case's where valid, else the base's ----------
    double getGasGamma() const override
    {
        return validGamma() ? m_referenceState.specificHeatRatio : TBase::getGasGamma();
    }
    double getGasConstant() const override
    {
        return validGasConstant() ? m_referenceState.idealGasConstant : TBase::getGasConstant();
    }
    // Assumed unless the case gives a valid ratio of specific heats.
    bool getIsGasPropertyAssumed() const override { return !validGamma(); }
    double getFreeStreamPressure() const override
    {
        return positive(m_referenceState.hasPressure, m_referenceState.pressure) ? m_referenceState.pressure
                                                                                 : TBase::getFreeStreamPressure();
    }
    // The case's density, else its pressure over the gas constant times its
    // temperature, else the base's.
    double getFreeStreamDensity() const override
    {
        if (positive(m_referenceState.hasDensity, m_referenceState.density))
            return m_referenceState.density;
        if (densityFromState())
            return m_referenceState.pressure / (getGasConstant() * m_referenceState.temperature);
        return TBase::getFreeStreamDensity();
    }
    // The case's free-stream velocity (SReferenceState::getFreeStreamVelocity)
    // when positive, else the base's.
    double getFreeStreamMach() const override
    {
        bool found = false;
        const double velocity = m_referenceState.getFreeStreamVelocity(&found);
        return found && velocity > 0.0 ? velocity : TBase::getFreeStreamMach();
    }
    // Not assumed exactly when the case gives a velocity, a pressure and a
    // density (or what the density follows from).
    bool getIsFreeStreamAssumed() const override
    {
        bool found = false;
        const double velocity = m_referenceState.getFreeStreamVelocity(&found);
        return !(found && velocity > 0.0 && positive(m_referenceState.hasPressure, m_referenceState.pressure)
                 && (positive(m_referenceState.hasDensity, m_referenceState.density) || densityFromState()));
    }

    void setReferenceState(const CgnsCommon::SReferenceState& state) { m_referenceState = state; }
    const CgnsCommon::SReferenceState& getReferenceState() const { return m_referenceState; }
    const QVector<CgnsCommon::SConvergenceHistory>& getConvergenceHistories() const { return m_convergenceHistories; }
    bool getHasConvergenceHistory() const { return m_bHasConvergenceHistory; }
    qint64 getConvergenceItemType() const { return m_nConvergenceItemType; }
    qint64 getConvergenceCategoryMask() const { return m_nConvergenceCategoryMask; }

    // Where the case's reference state and histories come from (a file or a
    // folder, as the document kind reads its case).
    virtual CgnsCommon::SReferenceState readReferenceStateSource(const QString& source) const = 0;
    virtual QVector<CgnsCommon::SConvergenceHistory> readConvergenceHistorySource(const QString& source) const = 0;

protected:
    CgnsCommon::SReferenceState m_referenceState;
    qint64 m_nConvergenceItemType;
    qint64 m_nConvergenceCategoryMask;
    QVector<CgnsCommon::SConvergenceHistory> m_convergenceHistories;
    bool m_bHasConvergenceHistory = false;

private:
    static constexpr long long kUnsetIndex = 999999;

    static bool positive(bool present, double value) { return present && value > 0.0; }
    bool validGamma() const
    {
        return m_referenceState.hasSpecificHeatRatio && m_referenceState.specificHeatRatio > 1.0
               && m_referenceState.specificHeatRatio < 100.0;
    }
    bool validGasConstant() const
    {
        return m_referenceState.hasIdealGasConstant && m_referenceState.idealGasConstant > 0.0
               && m_referenceState.idealGasConstant < 100000.0;
    }
    // The case's pressure and temperature are positive and its gas constant valid.
    bool densityFromState() const
    {
        return positive(m_referenceState.hasPressure, m_referenceState.pressure)
               && positive(m_referenceState.hasTemperature, m_referenceState.temperature) && validGasConstant();
    }
};
