// CExtremePointSelectable marks where a scalar reaches its minimum and its
// maximum over a set of other selectables (its subjects): each subject
// answers its own extreme, this class keeps one record per subject and
// places two point markers at the overall minimum and maximum.
#pragma once

#include "selectables/selectable.h"
#include "simulation/scalarextreme.h"

#include <QColor>
#include <QJsonObject>

class CPointDrawable;

// 0 the minimum, 1 the maximum; any other value finds nothing.
enum Extreme_e : qint32
{
    EXTREME_MINIMUM = 0,
    EXTREME_MAXIMUM = 1
};

class CExtremePointSelectable : public CSelectable
{
    Q_OBJECT

public:
    CExtremePointSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool addToManager);
    ~CExtremePointSelectable() override;

    QByteArray saveDispToByteArray() const override;
    bool loadDispFromByteArray(QByteArray bytes, double version) override;
    // "%1 %2": the texts of columns 0 and 1.
    QString getStatusbarString() const override;
    // "MIN+MAX(variable)" or "Not Set"; "minimum / maximum" ("-" for none).
    QString getColumnText(qint64 column) const override;
    // A registered copy in another view (item id -1) with the same subjects,
    // variable and display switches.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
    void setVisible(bool visible, bool withAttached) override;

    virtual qint64 getPointCount() const { return 2; }
    // A new variable makes every record stale and recomputes them.
    virtual void setExtremeVariable(qint64 variableId);
    virtual qint64 getExtremeVariable() const { return m_nExtremeVariable; }
    // Stored and persisted only: nothing is recomputed.
    virtual void setExtremeOperator(Extreme_e op);
    virtual Extreme_e getExtremeOperator() const { return m_extremeOperator; }

    // Subjects. An extreme-point selectable (this one included) is never
    // taken: its extremes are those of its own subjects, and taking one
    // would let two of them update each other without end.
    void addSubjectId(qint64 id);
    void removeSubjectId(qint64 id);
    void removeSubjectIdList(const QVector<qint64>& ids);
    // Replaces the subjects (a repeated id stays repeated) and recomputes.
    void setSubjectIdList(const QVector<qint64>& ids);
    const QVector<qint64>& getSubjectIdList() const { return m_subjectIdList; }

    void setPointSize(double size);
    double getPointSize() const { return m_dPointSize; }
    void setMinPointColor(const QColor& color);
    QColor getMinPointColor() const { return m_minColor; }
    void setMaxPointColor(const QColor& color);
    QColor getMaxPointColor() const { return m_maxColor; }
    void setShowLabel(bool show);
    bool getShowLabel() const { return m_bShowLabel; }
    void setShowMin(bool show);
    bool getShowMin() const { return m_bShowMin; }
    void setShowMax(bool show);
    bool getShowMax() const { return m_bShowMax; }
    // The visibility last given to setVisible, for the view's labels.
    bool getVisibleFlag() const { return m_bVisible; }

    // The subject index holding the overall minimum (0) or maximum (1);
    // -1 when no subject has data. Ties keep the earlier subject.
    qint64 getExtremeIndexForOp(qint64 op) const;
    double getExtremeValue(qint64 op) const;
    DVector3D getExtremeXYZ(qint64 op) const;
    IVector3D getExtremeIJK(qint64 op) const;
    // The selectable that holds the minimum (0) or maximum (1) in the
    // deciding subject's record; -1 when no subject has data.
    qint64 getExtremeSubjectId(qint64 op) const;

    // Drawables, subjects (by mask and item name or index), variable name,
    // operator, size, colours and switches.
    QJsonObject saveDispToJson() const;
    bool loadDispFromJson(const QJsonObject& object, double version);

    // Recomputes one subject's record / every stale record.
    void updateExtremeData(qint64 id);
    void updateAllExtremeData();
    // Places (or hides) the markers and tells the selectable manager.
    void updateCoordinate();

    CPointDrawable* getMinDrawable() const { return m_pMinDrawable; }
    CPointDrawable* getMaxDrawable() const { return m_pMaxDrawable; }
    const QVector<SScalarExtreme>& getExtremeList() const { return m_extremeList; }

public slots:
    void SlotSelectableDeleted(ISelectable* selectable);
    void SlotSelectableChanged(ISelectable* selectable);

private:
    bool isAcceptedSubject(qint64 id) const;
    const SScalarExtreme& recordForOp(qint64 op) const;
    void applyMarkerSettings();

    CPointDrawable* m_pMinDrawable = nullptr;
    CPointDrawable* m_pMaxDrawable = nullptr;
    QVector<qint64> m_subjectIdList;
    qint64 m_nExtremeVariable = -1;
    Extreme_e m_extremeOperator = EXTREME_MINIMUM;
    QVector<bool> m_currentList;
    QVector<SScalarExtreme> m_extremeList;
    double m_dPointSize = -1.0;
    QColor m_minColor = QColor(Qt::red);
    QColor m_maxColor = QColor(Qt::blue);
    bool m_bShowLabel = true;
    bool m_bShowMin = true;
    bool m_bShowMax = true;
    bool m_bVisible = true;
};
