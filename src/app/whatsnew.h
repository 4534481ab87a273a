// CWhatsNew shows the program's release notes in two tabs, new features and
// bug fixes, one block per release with the newest release first.
#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

class QGridLayout;
class QPushButton;
class QTabWidget;
class QTextEdit;

class CWhatsNew : public QDialog
{
    Q_OBJECT

public:
    explicit CWhatsNew(QWidget* parent = nullptr);
    ~CWhatsNew() override;

    // Fills both tabs from the release notes and shows the newest at the top.
    void InitializeData();
    // Appends one release: the first line is the release's heading, later
    // lines ending in ':' are section headings, the others list items at the
    // depth of their indentation (none, two or four blanks).
    void AddText(QTextEdit* edit, QStringList& lines);

    // The release notes, newest release first; the newest is headed with
    // the application's version.
    static QVector<QStringList> featureNotes();
    static QVector<QStringList> bugFixNotes();

    QTabWidget* m_pStack = nullptr;
    QWidget* m_pFeaturesP = nullptr;
    QTextEdit* m_pFeaturesT = nullptr;
    QWidget* m_pBugP = nullptr;
    QTextEdit* m_pBugsT = nullptr;
    QPushButton* m_pCloseB = nullptr;

private slots:
    void on_m_pCloseB_clicked();

private:
    void fill(QTextEdit* edit, const QVector<QStringList>& releases);
};
