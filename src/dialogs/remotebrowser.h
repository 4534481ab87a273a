// CRemoteBrowser is the modal chooser of a file, several files or a folder on
// a remote computer, over a remote connection of its own: callers use the four
// static entry points and get full remote paths back.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

class CBotanConnection;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Navigation is kept as a history of places, each a list of folder names from the root together
// with a computer id. Slots change the history and then call updateList(), which shows its last
// entry.
class CRemoteBrowser : public QDialog
{
    Q_OBJECT

public:
    explicit CRemoteBrowser(QWidget* parent = nullptr);
    ~CRemoteBrowser() override;

    static QString getOpenFileName(qint64 remoteId, QWidget* parent, QString caption, QString dir, QString filter);
    static QStringList getOpenFileNames(qint64 remoteId, QWidget* parent, QString caption, QString dir,
                                        QString filter);
    static QString getSaveFileName(qint64 remoteId, QWidget* parent, QString caption, QString dir, QString filter);
    static QString getExistingDirectory(qint64 remoteId, QWidget* parent, QString caption, QString dir);

    // Creates the connection, connects to a computer and opens the start directory. Set the public
    // options before calling it. Returns whether a computer is connected; the browsing slots rely
    // on the connection made here.
    bool initializeData();
    void setIsMultipleSelection(bool multiple);
    void setSelectButtonText(QString text);
    void setFilterList(QStringList names, QStringList patterns);
    void setFilter(QString filter);
    void applyFilter();
    void updateList();
    QString getCurrentDirectory() const;

    // -1 lets the user pick from the location tree; another value limits the browser to that
    // computer.
    qint64 m_nRemoteComputerId = -1;
    QString m_startDirectory;
    // Full remote paths, meaningful only after the dialog was accepted.
    QStringList m_selectedPaths;
    bool m_bMustExist = true;
    bool m_bConfirmOverwrite = false;
    // Decides which kind of entry fills the File Name edit and, together with m_bMustExist, which
    // kind Select accepts.
    bool m_bDirectoriesOnly = false;

public slots:
    void on_m_pPathE_returnPressed();
    void on_m_pList_itemActivated(QListWidgetItem* item);
    void on_m_pSelectB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pLocationTree_itemClicked(QTreeWidgetItem* item, int column);
    void on_m_pList_itemClicked(QListWidgetItem* item);
    void on_m_pList_itemSelectionChanged();
    void on_m_pBackB_clicked();
    void on_m_pForwardB_clicked();
    void on_m_pUpB_clicked();
    void on_m_pRefreshB_clicked();
    void on_m_pNewB_clicked();
    void on_m_pDeleteB_clicked();
    void on_m_pFileTypeCB_currentIndexChanged(int index);
    void on_m_pChangePathB_clicked();

private:
    // run() translates the mode into the public flags; it is not stored.
    enum Mode { OpenFile, OpenFiles, SaveFile, ExistingDirectory };
    static QStringList run(Mode mode, qint64 remoteId, QWidget* parent, const QString& caption, const QString& dir);
    void buildForm();
    static QString folderText(const QStringList& names);
    // -1 while the history is empty.
    qint64 currentComputerId() const;
    QStringList currentPlace() const;
    // Appends a place on the current computer, clears the forward history.
    void goTo(const QStringList& place);
    bool connectTo(qint64 id);
    static bool isDirectoryItem(const QListWidgetItem* item);

    // Owned by the browser; null until initializeData() creates it, released by the destructor.
    CBotanConnection* m_pConnection = nullptr;
    // Parallel to m_locationIds: the same index means the same computer.
    QVector<QTreeWidgetItem*> m_locationItems;
    QVector<qint64> m_locationIds;
    // The last entry is the current place. Parallel to m_backComputerIds, so add to or remove from
    // both together.
    QVector<QStringList> m_backPaths;
    QVector<qint64> m_backComputerIds;
    // The next place for Forward is the last entry. Parallel to m_forwardComputerIds and emptied
    // whenever a new place is opened.
    QVector<QStringList> m_forwardPaths;
    QVector<qint64> m_forwardComputerIds;
    QStringList m_filterPatterns; // kept, not applied
    // Change it through setIsMultipleSelection(), which keeps the list's selection mode in step.
    bool m_bMultipleSelection = false;

    QPushButton* m_pBackB = nullptr;
    QPushButton* m_pForwardB = nullptr;
    QPushButton* m_pUpB = nullptr;
    QLineEdit* m_pPathE = nullptr;
    QPushButton* m_pChangePathB = nullptr;
    QPushButton* m_pRefreshB = nullptr;
    QPushButton* m_pNewB = nullptr;
    QPushButton* m_pDeleteB = nullptr;
    QTreeWidget* m_pLocationTree = nullptr;
    QListWidget* m_pList = nullptr;
    QLabel* m_pFileNameT = nullptr;
    QLineEdit* m_pFileNameE = nullptr;
    QComboBox* m_pFileTypeCB = nullptr;
    QPushButton* m_pSelectB = nullptr;
    QPushButton* m_pCancelB = nullptr;
};
