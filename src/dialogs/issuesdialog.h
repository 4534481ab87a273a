// CIssuesDialog walks the user through the grid issues of a loaded
// simulation, one grid file at a time, files not found before dimension
// mismatches: browse for another file, adopt the file's dimensions, discard
// the affected items, decide per item, or (where the caller allows it) go on
// without a grid display. Every action changes the items and the dialog
// moves on; with no issue left it accepts itself.
#pragma once

#include "core/ivector3d.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <QVector>

class QCheckBox;
class QCommandLinkButton;
class QLabel;
class QStackedWidget;
class QTableWidget;
class CItem;
class ISimulation;

class CIssuesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CIssuesDialog(QWidget* parent);
    ~CIssuesDialog() override;

    // Examines the simulation's items and fills the dialog (accepting it at
    // once when no item has an issue).
    void setSimulationId(qint64 id);
    void enableDiscardDisplay();
    // The grid files of the items with an issue of the kind (-1: any), in
    // order of first appearance.
    QStringList getIssuedFileList(qint64 kind) const;
    // The same for any registered simulation, without a dialog.
    static QStringList getIssuedFileList(qint64 simulationId, qint64 kind);
    // The ids of the items with exactly that issue kind and grid file.
    QVector<qint64> getIssuedItemIdList(QString file, qint64 kind) const;
    bool hasIssuedFiles() const;

    // Puts the grid issues of a simulation that has just loaded to the user,
    // until none is left; the wait cursor, if any, steps aside meanwhile.
    // Without a main window (a batch command) nobody can answer: each issued
    // file goes to the debug log instead and the items keep their issues.
    static void settleGridIssues(qint64 simulationId, bool allowDiscardDisplay);

    void updateIssueData();
    void updateDetailTable();
    void updateDetailInfo();

    // The form's widgets.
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
    ISimulation* simulation() const;
    // The current items that still exist, each occurrence with the current
    // issue and file.
    QVector<CItem*> currentItems() const;
    // The sizes of the item, and of its block in the current file, as text.
    QString itemSizeText(CItem* item) const;
    QString fileSizeText(CItem* item) const;
    // Gives the item the block's sizes and registers its grid again.
    void adoptBlock(CItem* item, const IVector3D& size);

    qint64 m_nSimulationId = -1;
    qint64 m_nIssueKind = 0;
    QString m_currentFile;
    QVector<qint64> m_currentItemIdList;
    // The block sizes of the current file, read once per fill.
    QVector<IVector3D> m_currentFileBlocks;
    bool m_bDecidePerItem = false;
};
