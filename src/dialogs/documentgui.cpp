// CDocumentGui answers the case document's requests with this folder's dialogs.
#include "dialogs/documentgui.h"

#include "colormap/annotationcolormap.h"
#include "dialogs/choosedialog.h"
#include "dialogs/filebrowser.h"
#include "dialogs/internal/dialogresources.h"
#include "dialogs/listdialog.h"
#include "dialogs/messagebox.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <cstdio>

namespace {

// The lines of a box's text as one line: "Failed to open the selected
// file: /data/case.orvel: No space left on device", so that a script reads
// a refusal and its file in the one line it greps.
QString oneLine(const QString& text)
{
    QString line;
    for (const QString& part : text.split(QLatin1Char('\n'))) {
        const QString piece = part.trimmed();
        // Blank lines are dropped before a separator is chosen, so an empty line between two
        // paragraphs does not produce two separators.
        if (piece.isEmpty())
            continue;
        if (!line.isEmpty()) {
            // The line is not empty here, so it has a last character. After a colon, question mark
            // or full stop a space is enough; otherwise "A" and "B" become "A: B".
            const QChar last = line.at(line.size() - 1);
            line += last == QLatin1Char(':') || last == QLatin1Char('?') || last == QLatin1Char('.')
                        ? QStringLiteral(" ")
                        : QStringLiteral(": ");
        }
        line += piece;
    }
    return line;
}

// The title and text of a box no one can see, and for a question the answer
// taken, on the standard error: a message in one line.
void tellStandardError(const QString& title, const QString& text, const QString& answer = QString())
{
    // An empty answer marks a plain message, which is flattened; a question keeps its line breaks
    // so that its options stay one to a row. Title "T" with text "A" and "B" on two lines prints
    // "T: A: B" as a message, but two lines plus the answer line as a question.
    QString lines = title + QStringLiteral(": ") + (answer.isEmpty() ? oneLine(text) : text) + QLatin1Char('\n');
    if (!answer.isEmpty())
        lines += QStringLiteral("No one can answer: ") + answer + QLatin1Char('\n');
    const QByteArray bytes = lines.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

QMessageBox::Icon boxIcon(IDocumentGui::Icon_e icon)
{
    switch (icon) {
    case IDocumentGui::ICON_WARNING:
        return QMessageBox::Warning;
    case IDocumentGui::ICON_CRITICAL:
        return QMessageBox::Critical;
    case IDocumentGui::ICON_QUESTION:
        return QMessageBox::Question;
    case IDocumentGui::ICON_INFORMATION:
        // Leaves the switch to share the final return, which also covers a value outside the
        // enumeration.
        break;
    }
    return QMessageBox::Information;
}

QString optionLines(const QString& title, const QStringList& options)
{
    return title + QLatin1Char('\n') + options.join(QLatin1Char('\n'));
}

} // namespace

CDocumentGui::CDocumentGui(Audience_e audience) : m_eAudience(audience) {}
CDocumentGui::~CDocumentGui() = default;

// The caller receives a hidden legend and owns it until it is handed to deleteViewLegend, which
// matches this allocation with its delete.
CAnnotationColormap* CDocumentGui::createViewLegend()
{
    auto* legend = new CAnnotationColormap;
    legend->m_bVisible = false;
    legend->setPosition(QPoint(200, 50));
    return legend;
}

void CDocumentGui::deleteViewLegend(CAnnotationColormap* legend)
{
    delete legend;
}

// Decides for the message and question methods whether a box may open. They ask this first,
// because a modal box that no one can see would wait for an answer without end.
bool CDocumentGui::isAttended() const
{
    if (m_eAudience == AUDIENCE_ALWAYS)
        return true;
    // Widgets need a QApplication; a console program's QCoreApplication, or no application at all,
    // fails the cast. The test has to come before the platform name, which would be no sign of a
    // missing screen in such a program.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    // These Qt platforms run a full QApplication but put no window on a screen, so the cast above
    // does not catch them.
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal")
           && platform != QLatin1String("minimalegl");
}

void CDocumentGui::showMessage(Icon_e icon, const QString& title, const QString& text, QObject* parent)
{
    if (!isAttended()) {
        tellStandardError(title, text);
        return;
    }
    // A parent that is null or no widget casts to null, and the box then opens without a parent.
    CMessageBox box(boxIcon(icon), title, text, QMessageBox::Ok, qobject_cast<QWidget*>(parent));
    box.setDefaultButton(QMessageBox::Ok);
    box.exec();
}

void CDocumentGui::showCriticalMessage(const QString& title, const QString& text)
{
    showMessage(ICON_CRITICAL, title, text, nullptr);
}

void CDocumentGui::showWarningMessage(const QString& title, const QString& text)
{
    showMessage(ICON_WARNING, title, text, nullptr);
}

void CDocumentGui::showInformationMessage(const QString& title, const QString& text)
{
    showMessage(ICON_INFORMATION, title, text, nullptr);
}

qint64 CDocumentGui::chooseOption(const QString& windowTitle, const QString& iconPath, const QString& title,
                                  const QStringList& options)
{
    if (!isAttended()) {
        // OK over the first option, which the dialog preselects.
        tellStandardError(windowTitle, optionLines(title, options), options.value(0));
        // The result is a position in options, so -1 stands both for an empty list here and for a
        // cancelled dialog below.
        return options.isEmpty() ? -1 : 0;
    }
    registerDialogResources();
    CChooseDialog dialog(nullptr);
    dialog.setWindowTitle(windowTitle);
    dialog.setWindowIcon(QIcon(iconPath));
    dialog.setTitle(title);
    dialog.setOptionList(options);
    if (dialog.exec() != QDialog::Accepted) {
        return -1;
    }
    return dialog.m_nSelectedIndex;
}

IDocumentGui::CloseAnswer_e CDocumentGui::askCloseSimulation(const QString& simulationName)
{
    // The translation context is CSimulationManager, not this class; under another context the
    // existing translations of these texts would not be found.
    const QString title = QCoreApplication::translate("CSimulationManager", "Close Simulation");
    const QString text =
        QStringLiteral("Would you like to save '%1' display file with a different name?").arg(simulationName);
    if (!isAttended()) {
        // Nobody could name the other file: closed, the display file as it is.
        tellStandardError(title, text, QCoreApplication::translate("CSimulationManager", "Close"));
        return CLOSE_CLOSE;
    }
    QMessageBox box;
    box.setWindowTitle(title);
    box.setText(text);
    box.setIcon(QMessageBox::Question);
    QPushButton* saveAs =
        box.addButton(QCoreApplication::translate("CSimulationManager", "Save As..."), QMessageBox::AcceptRole);
    QPushButton* close =
        box.addButton(QCoreApplication::translate("CSimulationManager", "Close"), QMessageBox::DestructiveRole);
    box.addButton(QMessageBox::Cancel);
    // Escape and the window's close button count as Cancel, so dismissing the box never closes the
    // simulation.
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    // The answer is read from the clicked button because exec does not return a standard button
    // value for buttons added with their own text.
    if (box.clickedButton() == saveAs)
        return CLOSE_SAVE_AS;
    if (box.clickedButton() == close)
        return CLOSE_CLOSE;
    return CLOSE_CANCEL;
}

// Only a click on OK gives true: Cancel is both the default and the escape button, and it is also
// the answer when no one is there.
bool CDocumentGui::confirm(const QString& title, const QString& text)
{
    if (!isAttended()) {
        tellStandardError(title, text, QStringLiteral("Cancel"));
        return false;
    }
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setEscapeButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Ok;
}

IDocumentGui::SaveAnswer_e CDocumentGui::askSaveChanges(const QString& title, const QString& text)
{
    if (!isAttended()) {
        tellStandardError(title, text, QStringLiteral("the edits were discarded"));
        // Without a user the edits are given up rather than saved, and the printed answer says so
        // in words instead of naming a button. A caller that must keep the edits cannot rely on
        // this question.
        return SAVE_DISCARD;
    }
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SAVE_SAVE;
    case QMessageBox::Discard:
        return SAVE_DISCARD;
    // Takes Cancel, and with it Escape and the close button, which are mapped to it above.
    default:
        return SAVE_CANCEL;
    }
}

IDocumentGui::LostDisplayAnswer_e CDocumentGui::askLostDisplay(const QString& text, bool quitting)
{
    const QString title = QCoreApplication::translate("CSimulationManager", "Close Simulation");
    // The flag changes only the label of the button; closing and quitting both come back as
    // LOST_QUIT, and the caller has to know which one it asked about.
    const QString quit = quitting ? QCoreApplication::translate("CSimulationManager", "Quit Anyway")
                                  : QCoreApplication::translate("CSimulationManager", "Close Anyway");
    if (!isAttended()) {
        tellStandardError(title, text, quit);
        // Unlike most refusals in this class, the unattended answer here goes ahead, so the close
        // or quit is not held up.
        return LOST_QUIT;
    }
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Cancel);
    QPushButton* elsewhere = box.addButton(QCoreApplication::translate("CSimulationManager", "Save Elsewhere..."),
                                           QMessageBox::AcceptRole);
    QPushButton* anyway = box.addButton(quit, QMessageBox::DestructiveRole);
    // Enter leads to saving elsewhere and Escape to Cancel, so going on without the display file
    // takes a deliberate choice of the other button.
    box.setDefaultButton(elsewhere);
    box.setEscapeButton(QMessageBox::Cancel);
    box.exec();
    if (box.clickedButton() == elsewhere)
        return LOST_SAVE_ELSEWHERE;
    if (box.clickedButton() == anyway)
        return LOST_QUIT;
    return LOST_CANCEL;
}

bool CDocumentGui::ask(const QString& title, const QString& text)
{
    if (!isAttended()) {
        tellStandardError(title, text, QStringLiteral("No"));
        return false;
    }
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No);
    // No is the answer to Enter, to Escape and to an absent user alike.
    box.setDefaultButton(QMessageBox::No);
    box.setEscapeButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

bool CDocumentGui::askQuestion(const SQuestion& question)
{
    // The refusing button is Cancel or No as the question asks; the rest of the method uses this
    // one value for the printed answer, the button set and the default.
    const QMessageBox::StandardButton no = question.cancelButton ? QMessageBox::Cancel : QMessageBox::No;
    if (!isAttended()) {
        // An absent user agrees only when Yes is the stated default. With DEFAULT_NO and
        // cancelButton set, "Cancel" is printed and false returned; a question with no stated
        // default is refused too.
        const bool yes = question.defaultButton == DEFAULT_YES;
        const QString text =
            question.details.isEmpty() ? question.text : question.text + QLatin1Char('\n') + question.details;
        const QString answer = yes                         ? QStringLiteral("Yes")
                               : no == QMessageBox::Cancel ? QStringLiteral("Cancel")
                                                           : QStringLiteral("No");
        tellStandardError(question.title, text, answer);
        return yes;
    }
    QMessageBox box(boxIcon(question.icon), question.title, question.text, QMessageBox::Yes | no,
                    qobject_cast<QWidget*>(question.parent));
    if (!question.details.isEmpty())
        box.setInformativeText(question.details);
    // When neither default is stated none is set, and Qt picks the default button itself.
    if (question.defaultButton == DEFAULT_YES)
        box.setDefaultButton(QMessageBox::Yes);
    else if (question.defaultButton == DEFAULT_NO)
        box.setDefaultButton(no);
    // Cancel and No both come back as false, so the caller cannot tell them apart.
    return box.exec() == QMessageBox::Yes;
}

QString CDocumentGui::askLocateFolder(const QString& title, const QString& text, const QString& startFolder)
{
    if (!isAttended()) {
        tellStandardError(title, text, QStringLiteral("Close"));
        // An empty string means that no folder was chosen, the same result as pressing Close in
        // the box.
        return QString();
    }
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Close);
    QPushButton* locate = box.addButton(QStringLiteral("Locate Folder..."), QMessageBox::AcceptRole);
    box.setDefaultButton(locate);
    box.setEscapeButton(QMessageBox::Close);
    box.exec();
    if (box.clickedButton() != locate)
        return QString();
    // The folder browser opens only after Locate Folder was pressed, starting in the caller's
    // folder.
    return CFileBrowser::getExistingDirectory(nullptr, QStringLiteral("Locate the Folder of the Data Files"),
                                              startFolder, QFileDialog::ShowDirsOnly);
}

QString CDocumentGui::getSaveDisplayFileName(const QString& directory)
{
    if (!isAttended()) {
        tellStandardError(QCoreApplication::translate("CSimulationManager", "Save Display File"), directory,
                          QStringLiteral("Cancel"));
        // Empty like the result of a cancelled file dialog, so callers need a single test for both
        // cases.
        return QString();
    }
    return QFileDialog::getSaveFileName(nullptr, QCoreApplication::translate("CSimulationManager", "Save Display File"),
                                        directory,
                                        QCoreApplication::translate("CSimulationManager", "Display Files (*.disp)"));
}

// Returns a full path, or an empty string when the user skips. With paths a.disp and b.disp and no
// current path, a preferred b.disp is preselected, while a preferred c.disp, not being listed,
// falls back to a.disp. An empty list without a current path gives an empty preselection.
QString CDocumentGui::chooseDisplayFile(const QStringList& paths, const QString& currentPath,
                                        const QString& preferredPath)
{
    // The current display file when there is one, else the preferred one.
    const QString preselected = !currentPath.isEmpty()          ? currentPath
                                : paths.contains(preferredPath) ? preferredPath
                                                                : paths.value(0);
    if (!isAttended()) {
        // OK over the row the dialog preselects.
        tellStandardError(QStringLiteral("Select Display File"), paths.join(QLatin1Char('\n')), preselected);
        // A current path is returned as it is, even if it does not appear in paths.
        return preselected;
    }
    CListDialog dialog(nullptr);
    dialog.setWindowTitle(QStringLiteral("Select Display File"));
    dialog.setHeadline(QStringLiteral("Available Display Files"));
    dialog.setSelectionMode(QAbstractItemView::SingleSelection);
    dialog.setCancelButtonText(QStringLiteral("Skip"));
    QStringList rows = paths;
    QStringList names;
    // One name for each path in the same order, so a row number fits both lists.
    for (const QString& path : paths)
        names.append(QFileInfo(path).fileName());
    dialog.setItemsBoldPinned(rows, names, currentPath);
    // The row is looked up in rows after the list was filled, and the result below reads the same
    // list, so that number and path agree. A preselected path that is not among the rows gives -1,
    // which is raised to row 0.
    dialog.setSelectedItems({qint64(std::max(0, rows.indexOf(preselected)))});
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QVector<qint64> chosen = dialog.getSelectedItems();
    // Accepting with nothing selected counts as skipping, and value returns an empty string for a
    // row number outside the list.
    return chosen.isEmpty() ? QString() : rows.value(int(chosen.first()));
}
