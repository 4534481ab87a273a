// CIssuesDialog walks the user through the grid files of a simulation's
// items that could not be used when the simulation was loaded: files that
// were not found, then files whose blocks have other dimensions than their
// items, one file at a time. For the file at hand the user can browse for
// another grid file, adopt the file's dimensions, discard the affected items,
// switch between treating the whole file and one item at a time and, where
// the caller allows it, continue without a grid display. The issues live in
// the items (their issue code); the dialog accepts itself when none is left.
#pragma once

#include "core/ivector3d.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class CItem;
class QCheckBox;
class QCommandLinkButton;
class QLabel;
class QStackedWidget;
class QTableWidget;

class CIssuesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CIssuesDialog(QWidget* parent);
    ~CIssuesDialog() override;

    // Examines the simulation's items and fills the dialog.
    void setSimulationId(qint64 id);
    // Offers "Continue without grids display".
    void enableDiscardDisplay();
    // The grid files of the items with an issue of the kind (-1: any), each
    // once, in order of first appearance.
    QStringList getIssuedFileList(qint64 kind) const;
    // The items with exactly that issue and grid file.
    QVector<qint64> getIssuedItemIdList(QString file, qint64 kind) const;
    bool hasIssuedFiles() const;

    // Shows the next (issue, file) pair; accepts the dialog when none is left.
    void updateIssueData();
    void updateDetailTable();
    void updateDetailInfo();

    QLabel* m_pHeadlineT = nullptr;
    QCommandLinkButton* m_pUpdateDimensionsB = nullptr;
    QCommandLinkButton* m_pBrowseB = nullptr;
    QCommandLinkButton* m_pDiscardB = nullptr;
    QCommandLinkButton* m_pDiscardDisplayB = nullptr;
    QCommandLinkButton* m_pDecideB = nullptr;
    QCheckBox* m_pDetailsCB = nullptr;
    QStackedWidget* m_pDetailsStackWidget = nullptr;
    QTableWidget* m_pDetailsTable = nullptr;
    QLabel* m_pDetailFilePathT = nullptr;
    QLabel* m_pDetailFilePathE = nullptr;
    QLabel* m_pDetailDimentionT = nullptr;
    QLabel* m_pDetailDimensionE = nullptr;
    QLabel* m_pDetailFileDimensionT = nullptr;
    QLabel* m_pDetailFileDimensionE = nullptr;

private slots:
    void on_m_pDetailsCB_clicked(bool checked);
    void on_m_pUpdateDimensionsB_clicked();
    void on_m_pBrowseB_clicked();
    void on_m_pDiscardB_clicked();
    void on_m_pDecideB_clicked();
    void on_m_pDiscardDisplayB_clicked();

private:
    void buildForm();
    // The existing items among the current ones.
    QVector<CItem*> currentItems() const;
    // An item's sizes, and those of its block in the current file.
    QString sizeText(CItem* item, bool inFile) const;
    // Takes the block's sizes (file index index), clears the issue and
    // registers the grid again.
    static void adoptBlock(CItem* item, const IVector3D& size, qint64 index);

    qint64 m_nSimulationId = -1;
    qint64 m_nIssueKind = 0;
    QString m_currentFile;
    QVector<qint64> m_currentItemIds;
    bool m_bDecidePerItem = false;
};
