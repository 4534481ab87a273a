// CWhatsNew: the release-notes dialog, its form and the notes themselves.
#include "app/whatsnew.h"

#include "app/internal/appresources.h"
#include "core/preferences.h"
#include "dialogs/fontscaling.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QTabWidget>
#include <QTextEdit>

namespace {

// Builds a dialog of two text tabs and fills them as the last step of its construction. The notes
// come from featureNotes and bugFixNotes as one list of strings per release; fill hands each list
// to AddText, which reads the layout out of the strings themselves: position, leading blanks and a
// closing colon decide between heading, section and list item. The text takes the character format
// the edit holds at that moment, so fonts have to be settled before the filling.
void setPaletteColours(QTextEdit* edit, bool alternate)
{
    QPalette palette = edit->palette();
    // Set for each colour group, so that the grey stays when the window loses the focus or is
    // disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setBrush(group, QPalette::Base, QBrush(QColor(240, 240, 240), Qt::SolidPattern));
        if (alternate)
            palette.setBrush(group, QPalette::AlternateBase, QBrush(QColor(246, 246, 246), Qt::SolidPattern));
    }
    edit->setPalette(palette);
}

// The heading of the newest release: the program's own version.
QString currentRelease()
{
    // Read at each call, so the application's version must be set before the dialog is made.
    // AddText adds the colon after the heading.
    return QStringLiteral("Orvel %1 (December 2026)").arg(QCoreApplication::applicationVersion());
}

} // namespace

CWhatsNew::CWhatsNew(QWidget* parent)
    : QDialog(parent)
{
    // Comes before the window icon, whose ":/" path is looked up among the registered resources.
    registerAppResources();
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CWhatsNew"));
    resize(400, 300);
    setWindowIcon(QIcon(QStringLiteral(":/Icons/whatsnew.png")));
    setWindowTitle(QStringLiteral("Whats New"));

    auto* grid = new QGridLayout(this);
    grid->setObjectName(QStringLiteral("gridLayout"));
    m_pStack = new QTabWidget(this);
    m_pStack->setObjectName(QStringLiteral("m_pStack"));

    // Made without a parent: addTab below puts the page into the tab widget, which owns it from
    // then on.
    m_pFeaturesP = new QWidget();
    m_pFeaturesP->setObjectName(QStringLiteral("m_pFeaturesP"));
    auto* featuresGrid = new QGridLayout(m_pFeaturesP);
    featuresGrid->setObjectName(QStringLiteral("gridLayout_2"));
    featuresGrid->setContentsMargins(0, 0, 0, 0);
    m_pFeaturesT = new QTextEdit(m_pFeaturesP);
    m_pFeaturesT->setObjectName(QStringLiteral("m_pFeaturesT"));
    m_pFeaturesT->setReadOnly(true);
    m_pFeaturesT->setAutoFormatting(QTextEdit::AutoBulletList);
    m_pFeaturesT->setLineWidth(2);
    setPaletteColours(m_pFeaturesT, true);
    m_pFeaturesT->setHtml(QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0//EN\" \"http://www.w3.org/TR/REC-html40/strict.dtd\">"
        "<html><head><meta name=\"qrichtext\" content=\"1\" /></head>"
        "<body style=\" font-family:'MS Shell Dlg 2'; font-size:7.8pt; font-weight:400; font-style:normal;\">"
        "<p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; "
        "margin-right:0px; -qt-block-indent:0; text-indent:0px;\"><br /></p></body></html>"));
    // The empty document's body font is the format the notes are added with.
    QTextCharFormat bodyFormat;
    bodyFormat.setFontFamily(QStringLiteral("MS Shell Dlg 2"));
    bodyFormat.setFontPointSize(7.8);
    bodyFormat.setFontWeight(QFont::Normal);
    m_pFeaturesT->setCurrentCharFormat(bodyFormat);
    featuresGrid->addWidget(m_pFeaturesT, 0, 0);
    m_pStack->addTab(m_pFeaturesP, QStringLiteral("Features"));

    m_pBugP = new QWidget();
    m_pBugP->setObjectName(QStringLiteral("m_pBugP"));
    auto* bugGrid = new QGridLayout(m_pBugP);
    bugGrid->setObjectName(QStringLiteral("gridLayout_3"));
    bugGrid->setContentsMargins(0, 0, 0, 0);
    m_pBugsT = new QTextEdit(m_pBugP);
    m_pBugsT->setObjectName(QStringLiteral("m_pBugsT"));
    m_pBugsT->setReadOnly(false);
    m_pBugsT->setAutoFormatting(QTextEdit::AutoNone);
    m_pBugsT->setLineWidth(2);
    setPaletteColours(m_pBugsT, false);
    bugGrid->addWidget(m_pBugsT, 0, 0);
    m_pStack->addTab(m_pBugP, QStringLiteral("Bug Fixes"));

    // The tabs span both columns; in the row below, the spacer takes the spare width and keeps the
    // Close button at the right.
    grid->addWidget(m_pStack, 0, 0, 1, 2);
    grid->addItem(new QSpacerItem(275, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 0);
    m_pCloseB = new QPushButton(QStringLiteral("Close"), this);
    m_pCloseB->setObjectName(QStringLiteral("m_pCloseB"));
    m_pCloseB->setDefault(true);
    grid->addWidget(m_pCloseB, 1, 1);
    m_pStack->setCurrentIndex(0);
    // Connects by object name: the button named m_pCloseB gets on_m_pCloseB_clicked for its
    // clicked signal. Button and name must exist by now, and a rename has to change both the name
    // and the slot.
    QMetaObject::connectSlotsByName(this);

    // Runs before the notes go in, so that AddText starts from the format this leaves in each
    // edit.
    FontScaling().updateFont(this, false);
    InitializeData();
}

CWhatsNew::~CWhatsNew() = default;

void CWhatsNew::InitializeData()
{
    m_pStack->setCurrentIndex(0);
    // fill appends and clears nothing, so it counts on edits that hold no notes yet.
    fill(m_pFeaturesT, featureNotes());
    fill(m_pBugsT, bugFixNotes());
}

void CWhatsNew::fill(QTextEdit* edit, const QVector<QStringList>& releases)
{
    for (int i = 0; i < releases.size(); ++i) {
        // A copy, since AddText takes a list it could change.
        QStringList lines = releases[i];
        AddText(edit, lines);
        // An empty paragraph parts two releases; none follows the last, so three releases get two.
        if (i + 1 < releases.size())
            edit->append(QString());
    }
    // textCursor() returns a copy, so the moved cursor has to be set again. With it at the start,
    // the newest release is in view however far the appending scrolled.
    QTextCursor cursor = edit->textCursor();
    cursor.movePosition(QTextCursor::Start);
    edit->setTextCursor(cursor);
    edit->ensureCursorVisible();
}

void CWhatsNew::AddText(QTextEdit* edit, QStringList& lines)
{
    // Family and size come from the edit; the loop below changes the weight alone.
    QTextCharFormat format = edit->currentCharFormat();
    QFont font = format.font();
    for (int i = 0; i < lines.size(); ++i) {
        const QString& raw = lines[i];
        // A line with four blanks also starts with two, so both flags are true for it and the
        // branch for four must be tested first. Three blanks count as two.
        const bool four = i > 0 && raw.startsWith(QLatin1String("    "));
        const bool two = i > 0 && raw.startsWith(QLatin1String("  "));
        // The blanks go here and each branch puts its own back: "    Mirror planes" becomes "    -
        // Mirror planes", and "  Linked views" becomes "  - Linked views".
        const QString line = raw.trimmed();
        QString text;
        bool bold = false;
        if (i == 0) {
            text = QStringLiteral("%1:").arg(line);
            bold = true;
        } else if (line.endsWith(QLatin1Char(':'))) {
            // A section heading keeps at most two blanks, even when its line has four, and gets no
            // dash.
            text = QStringLiteral("%1%2").arg(two ? QStringLiteral("  ") : QString(), line);
            bold = true;
        } else if (four) {
            text = QStringLiteral("    - %1").arg(line);
        } else if (two) {
            text = QStringLiteral("  - %1").arg(line);
        } else {
            text = QStringLiteral("- %1").arg(line);
        }
        // The font is carried from line to line, so normal weight must be set again after a
        // heading, or the items below it would be bold too.
        font.setWeight(bold ? QFont::Bold : QFont::Normal);
        format.setFont(font);
        // Set before append, which writes the new paragraph in the current format.
        edit->setCurrentCharFormat(format);
        edit->append(text);
    }
}

void CWhatsNew::on_m_pCloseB_clicked()
{
    accept();
}

// A new release goes in front, headed by currentRelease(); the one it follows then needs its own
// version and date as fixed text, or it would take on the new version.
QVector<QStringList> CWhatsNew::featureNotes()
{
    return {
        {currentRelease(),
         QStringLiteral("Views:"),
         QStringLiteral("  Rotation-axis triad shown always, never or only while rotating"),
         QStringLiteral("  Periodic copies about X, Y and Z with a sector count per axis"),
         QStringLiteral("    Mirror planes may be offset from the origin"),
         QStringLiteral("  Demotion to wireframes or boxes while the camera moves"),
         QStringLiteral("Analysis:"),
         QStringLiteral("  Analyze window with tables and charts side by side"),
         QStringLiteral("Remote runs over the built-in SSH client")},
        {QStringLiteral("Orvel 3.1 (June 2026)"),
         QStringLiteral("Import:"),
         QStringLiteral("  CGNS structured and unstructured grids with their solutions"),
         QStringLiteral("  FieldView restart files and boundary files"),
         QStringLiteral("Four camera positions saved and restored with Ctrl and Alt 1 to 4")},
        {QStringLiteral("Orvel 3.0 (January 2026)"),
         QStringLiteral("Threshold toolbar with a range slider"),
         QStringLiteral("Screenshots and videos of the views")},
    };
}

// Same form as featureNotes. The two lists are filled into separate tabs, so a release without
// fixes can simply be left out.
QVector<QStringList> CWhatsNew::bugFixNotes()
{
    return {
        {currentRelease(),
         QStringLiteral("Views:"),
         QStringLiteral("  Linked views no longer drift apart after a zoom to fit"),
         QStringLiteral("Big-endian Plot3D files with many blocks read correctly")},
        {QStringLiteral("Orvel 3.1 (June 2026)"),
         QStringLiteral("Recent files past the tenth no longer hide the menu"),
         QStringLiteral("Closing a tab keeps the next simulation active")},
    };
}
