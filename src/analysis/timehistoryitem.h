// CTimeHistoryItem is the time-history chart: it shows the series of one
// time-history filter, so it takes the data of one selectable at a time.
#pragma once

#include "analysis/analyzeitem.h"

class CTimeHistoryItem : public CAnalyzeItem
{
    Q_OBJECT

public:
    // Sets the kind and accepted filter kinds, builds the properties and
    // registers with the item manager when asked.
    explicit CTimeHistoryItem(bool registerItem = true);
    ~CTimeHistoryItem() override;

    // The base's properties, then labels, both axes and display settings.
    void initializeProperties() override;
    // The widget of place 0 or 1, made on first request; null elsewhere.
    QWidget* getWidget(qint64 nPlace) override;
    void showMenu() override;
    QPoint getDataCountRange() const override;
    QStringList getDataNameList() const override;
    bool hidesDataSourceTable() const override;
    // Replaces the item's data by a new time history of the first
    // selectable; a steady simulation gets a warning and changes nothing.
    // The kind plays no part.
    void addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e kind) override;
    // Any number of accepted selectables may be dragged; the first counts.
    bool dragEnterEvent(const QMimeData* data) override;
    void dropEvent(const QMimeData* data) override;
    // The dragged selectables of transient simulations that show something
    // (a coordinate surface: a cut that examined a block); Nubra zones are
    // refused.
    QVector<qint64> getDragSelectableIdList(const QMimeData* data) const override;
    void dataSourceCountChanged() override;
    // A source of a time history hides its name and data buttons, shows its
    // markers, and gives its filter the marker colour.
    bool initializeDataSourceProperties(CDataSource& source) override;
    void modifyProperty(QString name) override;
    void propertyParameterChanged(QString name, QString parameter) override;
    // Sources that are not (yet) the item's are ignored.
    void dataSourcePropertyParameterChanged(CDataSource* source, QString name, QString parameter) override;
    void modifyDataSourceProperty(qint64 index, QString name) override;
};
