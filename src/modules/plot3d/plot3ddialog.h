// CPlot3DDialog is the modal "Simulation Files" dialog in which the user
// assembles the grid/Q pairs, function files, FieldView restart set and
// display file of a Plot3D import; every chosen file is probed at once and
// the import reads the probed file-information packs back.
#pragma once

#include "core/datapack.h"
#include "modules/plot3d/fieldviewrestartparser.h"

#include <QDialog>
#include <QPair>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class CCustomDataWidget;
class QCheckBox;
class QTreeWidgetItem;

namespace Ui
{
class CPlot3DDialog;
}

class CPlot3DDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CPlot3DDialog(QWidget* parent);
    ~CPlot3DDialog() override;

    // Single-file form: a one-entry grid list and a one-entry Q list, each
    // left empty when its file name is empty.
    void setData(QString gridFile, QVector<qint64> blockIndices, QString qFile, QStringList functionFiles,
                 QVector<QStringList> variableNames, bool isTransient);
    // Replaces the pairs and function files by probed packs of the files;
    // the block indices belong to the first grid file.
    void setData(QStringList gridFiles, QVector<qint64> blockIndices, QStringList qFiles,
                 QStringList functionFiles, QVector<QStringList> variableNames, bool isTransient);
    // Shows the names of a display file and a FieldView restart file applied
    // earlier; the dialog's own choices do not change.
    void setLoadedFiles(const QString& displayFile, const QString& fieldViewFile);

    void initializeTree();
    void updateTree();
    void updateTransientPoints();
    void addGridQPair(CDataPack gridPack, CDataPack qPack);
    // "%1\t(%2%3)": the path, the grid count and the series length; empty for
    // an invalid pack or one without file name. kind is "Plot3D", "Q" or "Function".
    QString getDisplayText(const CDataPack& pack, QString kind) const;
    qint64 getGridPairIndex(qint64 pairId) const;
    // The top-level item for a negative child index, else its child; null when absent.
    QTreeWidgetItem* getItem(qint64 topIndex, qint64 childIndex) const;
    void setItemLineEdit(qint64 topIndex, qint64 childIndex, QString text) const;
    QString getItemLineEdit(qint64 topIndex, qint64 childIndex) const;

    // The first grid (Q) pack; with two pairs or more it also lists every
    // pair's file under "FileNameList".
    CDataPack getPlot3DInfo() const;
    CDataPack getQInfo() const;
    QVector<CDataPack> getGridInfoList() const { return m_gridInfoList; }
    QVector<CDataPack> getQInfoList() const { return m_qInfoList; }
    QVector<CDataPack> getFunctionInfoList() const { return m_functionInfoList; }
    bool getIsTransient() const { return m_isTransient; }
    bool getIsFieldViewLoaded() const { return m_isFieldViewLoaded; }
    CFieldViewRestartParser getFieldViewParser() const { return m_fieldViewParser; }
    QString getFieldViewFile() const { return m_fieldViewFile; }
    QString getDisplayFile() const { return m_displayFile; }
    bool getIsNoDataRead() const;
    // The box a refresh of the files set with setData gives when one of them
    // no longer reads as its kind or no longer fits its grid (a file cut
    // short, replaced, gone), worded as OK words it: the title in *title
    // and the text, which names the file and the reason; empty when every
    // file reads.
    QString storedFilesRefusal(QString* title) const;

    // How the actions ask for a file: (caption, start folder, filter) to the
    // chosen path, empty when cancelled. Unset, the program's file browser
    // asks the user; tests answer it themselves.
    using FileChooser = std::function<QString(const QString& caption, const QString& directory,
                                              const QString& filter)>;
    static void setFileChooser(FileChooser chooser);

public slots:
    void SlotPushButtonClicked(QPoint address, qint64 button);
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    // The actions of the tree's push buttons.
    void addPair();
    void deletePair(int pair);
    void replaceGridFile(int pair);
    void removeQFile(int pair);
    void replaceQFile(int pair);
    void addFunctionFile();
    void deleteFunctionFile(int function);
    void replaceFunctionFile(int function);
    void readFieldViewRestart();
    void readDisplayFile();

    // A chosen, valid grid file with the blocks picked from it; false when
    // none (cancelled, or refused with a message).
    bool chooseGrid(CDataPack& grid);
    // A chosen, valid function file with its variable names; false when none.
    // With the flag a file already listed is refused.
    bool chooseFunction(CDataPack& function, bool refuseListed);
    // Asks for one file and records its folder as the recent directory;
    // empty when cancelled.
    QString chooseFile(const QString& caption, const QString& filter);
    // The probe of a file with "IsValid" for its kind ("Plot3D", "Q", "Function").
    static CDataPack probe(const QString& path, const QString& kind);
    // The text of a box refusing the probed file for a row of its kind: the
    // message, then the file, what it was taken for and why it does not fit
    // (CFileRefusal): what the file is when it was recognised as another
    // kind, else the readers' reason in the file's terms, a solution file
    // measured against the blocks of the grid it goes with (when known).
    static QString refusalText(const QString& text, const CDataPack& pack, const QString& kind,
                               const QVector<IVector3D>& gridBlocks = QVector<IVector3D>());
    // The box of a refused choice: the file and the reason.
    void refuseChoice(const CDataPack& pack, const QString& kind,
                      const QVector<IVector3D>& gridBlocks = QVector<IVector3D>());
    // The grid row and the Q row of the pair at a position (null when absent).
    QTreeWidgetItem* pairItem(int pair) const;
    QTreeWidgetItem* qItem(int pair) const;
    // A new tree item under the parent (top level for null) showing the row
    // widget, whose push buttons reach SlotPushButtonClicked.
    QTreeWidgetItem* addRow(QTreeWidgetItem* parent, CCustomDataWidget* row);
    // The index of the function file a function row shows; -1 when unknown.
    int functionIndex(qint64 rowId) const;
    void setRowText(QTreeWidgetItem* item, const QString& text) const;
    void showNameRow(qint64 topIndex, const QString& path);
    void critical(const QString& title, const QString& text);
    void warning(const QString& title, const QString& text);
    // The first refusal of the grid/Q pairs that OK gives (title and text);
    // empty when the pairs may be read. Without chosenBlocks a grid file
    // without blocks chosen in the dialog is no refusal.
    QString pairsRefusal(QString* title, bool chosenBlocks) const;

    Ui::CPlot3DDialog* m_pUi = nullptr;
    QVector<CDataPack> m_gridInfoList;
    QVector<CDataPack> m_qInfoList;
    QVector<qint64> m_gridPairIdList;
    QVector<CDataPack> m_functionInfoList;
    // The function files setData was given that no longer read as one.
    QVector<CDataPack> m_refusedFunctionList;
    // Every function row's id with the index of the function file it shows.
    QVector<QPair<qint64, int>> m_functionRowIdList;
    bool m_isTransient = false;
    bool m_isFieldViewLoaded = false;
    CFieldViewRestartParser m_fieldViewParser;
    QCheckBox* m_pNoDataReadCB = nullptr;
    QString m_displayFile;
    QString m_fieldViewFile;
};
