// The unstructured document's refusal of boundary names in a run no one
// watches: without a GUI application the program's user interface writes it
// to the standard error in one line, and a recording one hears it word for
// word; no box is made (which without a QApplication would end the process).
#include "dialogs/documentgui.h"
#include "modules/unstructured/common/unstructuredsimulation.h"
#include "simulation/support/recordingdocumentgui.h"
#include "support/outputcapture.h"

#include <QSet>
#include <QtTest>

namespace tst_unattendedboxes {

const QSet<QString> kNames{QStringLiteral("inlet"), QStringLiteral("wall_of_the_combustor_liner_inner_side")};
const QString kRefusal = QStringLiteral(
    "The following BC names exceed 32 characters and are not valid:\n\n\u2022 "
    "\"wall_of_the_combustor_liner_inner_side\" (38 characters)\n\nPlease rename these boundary conditions in "
    "Pointwise or your mesh generation tool to be 32 characters or less, then re-import the grid.");

class TestUnattendedBoxes : public QObject
{
    Q_OBJECT

private slots:
    void toTheStandardError()
    {
        QVERIFY(!qobject_cast<QGuiApplication*>(QCoreApplication::instance()));
        CDocumentGui gui;
        IDocumentGui::install(&gui);
        QVERIFY(!gui.isAttended());
        COutputCapture err(2);
        QVERIFY(err.isCapturing());
        const bool valid = CUnstructuredSimulation::validateBCNames(kNames);
        const QByteArray text = err.text();
        IDocumentGui::install(nullptr);
        QVERIFY(!valid);
        // One line: the empty lines left out, a line after one that ends a
        // sentence or a colon joined with a blank, after any other with ": ".
        const QString said = QStringLiteral(
            "Invalid BC Names: The following BC names exceed 32 characters and are not valid: \u2022 "
            "\"wall_of_the_combustor_liner_inner_side\" (38 characters): Please rename these boundary conditions in "
            "Pointwise or your mesh generation tool to be 32 characters or less, then re-import the grid.\n");
        QCOMPARE(QString::fromUtf8(text), said);
    }

    void recorded()
    {
        CRecordingDocumentGui gui;
        IDocumentGui::install(&gui);
        const bool valid = CUnstructuredSimulation::validateBCNames(kNames);
        const bool short_ = CUnstructuredSimulation::validateBCNames({QStringLiteral("inlet")});
        IDocumentGui::install(nullptr);
        QVERIFY(!valid);
        QVERIFY(short_);
        QCOMPARE(gui.m_messages, QStringList{QStringLiteral("Invalid BC Names: ") + kRefusal});
    }
};

} // namespace tst_unattendedboxes

using tst_unattendedboxes::TestUnattendedBoxes;

QTEST_GUILESS_MAIN(TestUnattendedBoxes)

#include "tst_unattendedboxes.moc"
