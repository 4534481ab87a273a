// Tests of the drawable base without GL: display types and their flags, the
// variable rules, visibility, colormap ranges, selection through selectables,
// ids and registration, limits, the display state in bytes and JSON (with an
// independent Python reader of the bytes), picking item assembly and the
// vector glyph layout.

#include "core/disposer.h"
#include "core/preferences.h"
#include "render/glline.h"
#include "render/glpoint.h"
#include "render/gltriangle.h"
#include "simulation/drawablemanager.h"
#include "simulation/jsonconversion.h"
#include "simulation/simulationmanager.h"
#include "support/standinselectable.h"
#include "support/testdrawable.h"
#include "support/testsimulation.h"
#include "variables/variable.h"
#include "variables/variablemanager.h"

#include <QFont>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QPointer>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cfloat>

namespace
{
class CRefusingSimulation : public CTestSimulation
{
public:
    bool allowSelection() const override { return false; }
    bool allowHighlight() const override { return false; }
};

// A document that its variables' identification bytes can name.
class CIdentifiedSimulation : public CTestSimulation
{
public:
    QByteArray saveIdentification() const override { return QByteArrayLiteral("drawable test document"); }
    bool isMatchIdentification(QByteArray bytes) const override { return bytes == saveIdentification(); }
};

// Every prepared flag set, so that a test sees which ones an operation clears.
void markPrepared(CDrawable& d)
{
    d.m_bGeometryPrepared = d.m_bSolutionPrepared = d.m_bThresholdPrepared = d.m_bVectorsPrepared =
        d.m_bContoursPrepared = true;
}

// Prepared flags as a string "GSTVC", a dash for each cleared one.
QString prepared(const CDrawable& d)
{
    QString s;
    s += d.m_bGeometryPrepared ? 'G' : '-';
    s += d.m_bSolutionPrepared ? 'S' : '-';
    s += d.m_bThresholdPrepared ? 'T' : '-';
    s += d.m_bVectorsPrepared ? 'V' : '-';
    s += d.m_bContoursPrepared ? 'C' : '-';
    return s;
}

// The six flags as "WSNOCV" (wireframe, shaded, nodes, outlines, contours, vectors).
QString flags(CDrawable& d)
{
    QString s;
    s += d.getDrawWireframe() ? 'W' : '-';
    s += d.getDrawShaded() ? 'S' : '-';
    s += d.getDrawNodes() ? 'N' : '-';
    s += d.getDrawOutlines() ? 'O' : '-';
    s += d.getDrawContours() ? 'C' : '-';
    s += d.getDrawVectors() ? 'V' : '-';
    return s;
}

IVariable* makeVariable(qint64 simulationId, const QString& name, qint32 position)
{
    auto* variable = new IVariable(simulationId, true);
    variable->setName(name);
    variable->setPosition(position);
    return variable;
}

// A drawable with every stored field away from its default.
void setEveryField(CTestDrawable& d, qint64 scalar, qint64 vector, qint64 threshold)
{
    d.m_supportedDisplayTypes << DISPLAY_CONTOURS << DISPLAY_VECTORS;
    d.setScalarVariable(scalar);
    d.setVectorVariable(vector); // display type 6
    d.setThresholdVariable(threshold);
    d.m_nRevision = 7;
    d.setVisible(false);
    d.setForceInvisible(true);
    d.setNodeVisible(true);
    d.m_bDisplayOnNodes = false;
    d.m_bDrawNodes = true; // stored as it is, not derived from the type
    d.m_bShowHoles = false;
    d.setContourCount(23);
    d.setThresholdEnabled(true);
    d.setThresholdRange(QPointF(-1.5, 2.25));
    d.setShadeColor(QColor(10, 20, 30, 40));
    d.setLineThickness(3.5);
    d.setWireframeColor(QColor(200, 100, 50));
    d.setAlphaValue(0.625);
    d.setVectorPlane(2);
    d.setVectorSkip(3);
    d.setVectorHeadScale(0.3);
    d.setVectorBodyScale(1.7);
    CColormap colormap;
    colormap.m_eName = COLORMAP_VIRIDIS;
    colormap.setRange(QPointF(-4, 9));
    d.setColormap(colormap);
    d.setBindColormapToLocalRange(true);
    d.getAnnotationColormap()->m_sTitle = QStringLiteral("Pressure [Pa]");
    d.getAnnotationColormap()->m_nLabelCount = 7;
    d.m_dTimeCode = 0.5;
    d.m_dMinValue = -3.25;
    d.m_minPoint = DVector3D(1, 2, 3);
    d.m_dMaxValue = 8.5;
    d.m_maxPoint = DVector3D(-4, 5.5, 6);
}

// Every display-state field of the drawable, for field-by-field comparisons.
QStringList fieldValues(CTestDrawable& d)
{
    const QPointF range = d.getColormapRange();
    return {QStringLiteral("revision %1").arg(d.m_nRevision),
            QStringLiteral("visible %1 %2 %3 %4").arg(d.m_bVisible).arg(d.m_bForceInvisible).arg(d.m_bNodeVisible)
                .arg(d.m_bDisplayOnNodes),
            QStringLiteral("type %1 flags %2 holes %3").arg(d.getDisplayType()).arg(flags(d)).arg(d.m_bShowHoles),
            QStringLiteral("contours %1 geometric %2").arg(d.getContourCount()).arg(d.getGeometricColor()),
            QStringLiteral("threshold %1 %2 %3").arg(d.getThresholdEnabled()).arg(d.getThresholdRange().x())
                .arg(d.getThresholdRange().y()),
            QStringLiteral("shade %1").arg(QString::number(d.getShadeColor().rgba(), 16)),
            QStringLiteral("wireframe %1").arg(QString::number(d.getWireframeColor().rgba(), 16)),
            QStringLiteral("line %1 alpha %2").arg(d.getLineThickness()).arg(d.getAlphaValue()),
            QStringLiteral("vector %1 %2 %3 %4").arg(d.getVectorPlane()).arg(d.getVectorSkip())
                .arg(d.getVectorHeadScale()).arg(d.getVectorBodyScale()),
            QStringLiteral("colormap %1 %2 %3 bind %4").arg(d.getColormapName()).arg(range.x()).arg(range.y())
                .arg(d.getBindColormapToLocalRange()),
            QStringLiteral("legend %1 %2 id %3").arg(d.getAnnotationColormap()->m_sTitle)
                .arg(d.getAnnotationColormap()->m_nLabelCount).arg(d.getAnnotationColormap()->m_nDrawableId),
            QStringLiteral("variables %1 %2 %3").arg(d.getScalarVariable()).arg(d.getVectorVariable())
                .arg(d.getThresholdVariable()),
            QStringLiteral("time %1 min %2 (%3 %4 %5) max %6 (%7 %8 %9)").arg(d.m_dTimeCode).arg(d.m_dMinValue)
                .arg(d.m_minPoint.x).arg(d.m_minPoint.y).arg(d.m_minPoint.z).arg(d.m_dMaxValue)
                .arg(d.m_maxPoint.x).arg(d.m_maxPoint.y).arg(d.m_maxPoint.z)};
}
} // namespace

class TestDrawable : public QObject
{
    Q_OBJECT

private:
    qint64 m_simulationId = -1;
    IVariable* m_pressure = nullptr;
    IVariable* m_velocity = nullptr;
    IVariable* m_density = nullptr;

private slots:
    void initTestCase()
    {
        m_simulationId = SimulationManager()->addSimulation(new CIdentifiedSimulation, 1);
        m_pressure = makeVariable(m_simulationId, QStringLiteral("Pressure"), 1);
        m_velocity = makeVariable(m_simulationId, QStringLiteral("Velocity"), 2);
        m_density = makeVariable(m_simulationId, QStringLiteral("Density"), 1);
    }

    // The registries are process-wide: close the documents while the
    // variable registry still exists.
    void cleanupTestCase() { CTestSimulation::removeAllViews(); }

    void startState()
    {
        CTestDrawable d(m_simulationId, 1, 5);
        QCOMPARE(d.getDisplayType(), DISPLAY_OUTLINE);
        QCOMPARE(flags(d), QStringLiteral("---O--"));
        QCOMPARE(prepared(d), QStringLiteral("-----"));
        QCOMPARE(d.getShadeColor(), QColor(Qt::gray));
        QCOMPARE(d.getWireframeColor(), QColor(Qt::green));
        QCOMPARE(d.getLineThickness(), double(float(Preferences()->m_dLineThickness)));
        QCOMPARE(d.getThresholdRange(), QPointF(1.0, 0.0));
        QVERIFY(!d.autoDelete());
        double value = 0;
        d.getMinimum(value);
        QCOMPARE(value, DBL_MAX);
        d.getMaximum(value);
        QCOMPARE(value, -DBL_MAX);
        QVERIFY(qobject_cast<IDrawable*>(&d) == static_cast<IDrawable*>(&d));
        QCOMPARE(d.getAnnotationColormap()->m_nDrawableId, d.getId());
        QCOMPARE(g_nMaxStrip, 2147483647LL);

        // No grid registered for the item: no display grid, on nodes or cells.
        CDisposer disposer;
        QVERIFY(!d.getDisplayGrid(disposer));
        d.setDisplayOnNodes(false);
        QVERIFY(!d.getDisplayGrid(disposer));
        QVERIFY(!d.m_bDisplayGridIsCellGrid);
    }

    // The legend is made when first asked for: a drawable that never had one
    // stores what a made default one stores (made for the saving or not),
    // and one made after an id change carries the new id.
    void legendMadeWhenAskedFor()
    {
        CTestDrawable never(m_simulationId, 1, 5);
        CTestDrawable asked(m_simulationId, 1, 5);
        asked.setId(never.getId());
        QVERIFY(!never.getMadeAnnotationColormap());
        QVERIFY(asked.getAnnotationColormap());
        QCOMPARE(asked.getMadeAnnotationColormap(), asked.getAnnotationColormap());
        QCOMPARE(never.saveDispToByteArray(), asked.saveDispToByteArray());
        QVERIFY(!never.getMadeAnnotationColormap());
        // The stored default legend follows the application's font.
        const QFont font = QGuiApplication::font();
        QFont other = font;
        other.setPointSize(font.pointSize() + 7);
        QGuiApplication::setFont(other);
        CTestDrawable later(m_simulationId, 1, 5);
        later.setId(never.getId());
        const QByteArray unmade = never.saveDispToByteArray();
        QVERIFY(later.getAnnotationColormap());
        const QByteArray made = later.saveDispToByteArray();
        QGuiApplication::setFont(font);
        QCOMPARE(unmade, made);
        QVERIFY(unmade != asked.saveDispToByteArray());
        never.setId(never.getId() + 1000);
        QCOMPARE(never.getAnnotationColormap()->m_nDrawableId, never.getId());
    }

    void displayTypes_data()
    {
        QTest::addColumn<bool>("surfaceTypes"); // 4 and 6 supported
        QTest::addColumn<bool>("scalar");
        QTest::addColumn<bool>("vector");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("expectedType");
        QTest::addColumn<QString>("expectedFlags");
        QTest::addColumn<QString>("expectedPrepared");
        QTest::addColumn<int>("alternative");
        QTest::newRow("wireframe") << false << false << false << 1 << 1 << "W-----" << "-----" << 1;
        QTest::newRow("shaded") << false << false << false << 2 << 2 << "-S----" << "-----" << 1;
        QTest::newRow("shaded with wireframe") << false << false << false << 3 << 3 << "WS----" << "-----" << 1;
        QTest::newRow("nodes") << false << false << false << 5 << 5 << "--N---" << "-----" << 5;
        QTest::newRow("same type: nothing") << false << false << false << 0 << 0 << "---O--" << "GSTVC" << 0;
        QTest::newRow("contours unsupported") << false << true << false << 4 << 0 << "---O--" << "GSTVC" << 0;
        QTest::newRow("contours without scalar") << true << false << false << 4 << 0 << "---O--" << "GSTVC" << 0;
        QTest::newRow("contours with scalar") << true << true << false << 4 << 4 << "----C-" << "-----" << 4;
        QTest::newRow("vectors without vector") << true << false << false << 6 << 0 << "---O--" << "GSTVC" << 0;
        QTest::newRow("vectors with vector") << true << false << true << 6 << 6 << "-----V" << "-----" << 6;
        QTest::newRow("unknown type 9") << true << true << true << 9 << 0 << "---O--" << "GSTVC" << 0;
    }

    void displayTypes()
    {
        QFETCH(bool, surfaceTypes);
        QFETCH(bool, scalar);
        QFETCH(bool, vector);
        QFETCH(int, type);
        CTestDrawable d(m_simulationId, 1, 5);
        if (surfaceTypes)
            d.m_supportedDisplayTypes << DISPLAY_CONTOURS << DISPLAY_VECTORS;
        if (scalar)
            d.m_nScalarVariable = m_pressure->getId();
        if (vector)
            d.m_nVectorVariable = m_velocity->getId();
        markPrepared(d);
        d.setDisplayType(DisplayType_e(type));
        QTEST(int(d.getDisplayType()), "expectedType");
        QTEST(flags(d), "expectedFlags");
        QTEST(prepared(d), "expectedPrepared");
        QTEST(int(d.getAlternativeDisplayType()), "alternative");

        // The view's temporary switch sets the flags with no check and no refresh.
        markPrepared(d);
        d.setDisplayTypeNoRefresh(DISPLAY_WIREFRAME);
        QCOMPARE(flags(d), QStringLiteral("W-----"));
        QCOMPARE(prepared(d), QStringLiteral("GSTVC"));
    }

    void variableRules()
    {
        CTestDrawable d(m_simulationId, 1, 5);
        d.m_supportedDisplayTypes << DISPLAY_CONTOURS << DISPLAY_VECTORS;
        const qint64 p = m_pressure->getId();
        const qint64 v = m_velocity->getId();

        markPrepared(d);
        d.setScalarVariable(p);
        QCOMPARE(prepared(d), QStringLiteral("G-TV-"));
        QVERIFY(!d.getGeometricColor());
        QVERIFY(d.isColoredBySolution());

        // The same id invalidates nothing but still switches geometric colour off.
        d.setGeometricColor(true);
        markPrepared(d);
        d.setScalarVariable(p);
        QCOMPARE(prepared(d), QStringLiteral("GSTVC"));
        QVERIFY(!d.getGeometricColor());

        // Colour variable: -1 while geometric colour is on, unless contours show.
        d.setGeometricColor(true);
        QCOMPARE(d.getColorVariable(), -1LL);
        d.setDisplayType(DISPLAY_CONTOURS);
        QCOMPARE(d.getColorVariable(), p);
        QVERIFY(d.isContoursShown());

        // A vector variable switches to vectors; removing it falls back to shaded.
        markPrepared(d);
        d.setVectorVariable(v);
        QCOMPARE(d.getDisplayType(), DISPLAY_VECTORS);
        QCOMPARE(d.getShader(), SHADER_VECTOR);
        d.setVectorVariable(-1);
        QCOMPARE(d.getDisplayType(), DISPLAY_SHADED);
        QCOMPARE(d.getShader(), SHADER_SURFACE);
        QVERIFY(!d.isVectorsShown());

        // Threshold, contour count, display-on-nodes and show-holes invalidate on a change only.
        markPrepared(d);
        d.setThresholdVariable(-1);
        d.setContourCount(16);
        d.setDisplayOnNodes(true);
        d.setShowHoles(true);
        QCOMPARE(prepared(d), QStringLiteral("GSTVC"));
        d.setThresholdVariable(p);
        QCOMPARE(prepared(d), QStringLiteral("GS-VC"));
        d.setContourCount(8);
        QCOMPARE(prepared(d), QStringLiteral("GS-V-"));
        d.setShowHoles(false);
        QCOMPARE(prepared(d), QStringLiteral("-----"));
    }

    void visibility_data()
    {
        QTest::addColumn<bool>("visible");
        QTest::addColumn<bool>("forceInvisible");
        QTest::addColumn<bool>("expected");
        QTest::newRow("visible") << true << false << true;
        QTest::newRow("visible but forced invisible") << true << true << false;
        QTest::newRow("hidden") << false << false << false;
    }

    void visibility()
    {
        QFETCH(bool, visible);
        QFETCH(bool, forceInvisible);
        CTestDrawable d(m_simulationId, 1, 5);
        d.setVisible(visible);
        d.setForceInvisible(forceInvisible);
        QTEST(d.getVisible(), "expected");
    }

    void colormapRanges()
    {
        CTestDrawable d(m_simulationId, 1, 5);
        d.setColormapRange(QPointF(2, 6));
        d.setBindColormapToLocalRange(true);
        // Bound, but the local range was never set.
        QCOMPARE(d.m_colormap.m_localRange.x(), DBL_MAX);
        QCOMPARE(d.getColormapRange(), QPointF(2, 6));
        d.m_colormap.m_localRange = QPointF(3, 4);
        QCOMPARE(d.getColormapRange(), QPointF(3, 4));
        d.setBindColormapToLocalRange(false);
        QCOMPARE(d.getColormapRange(), QPointF(2, 6));

        // setColormap takes the name and the other colormap's effective range only.
        CColormap other;
        other.m_eName = COLORMAP_JET;
        other.setRange(QPointF(-1, 1));
        other.m_localRange = QPointF(-0.5, 0.25);
        other.m_bBindToLocalRange = true;
        d.backupColormap();
        d.setColormap(other);
        QCOMPARE(d.getColormapName(), COLORMAP_JET);
        QCOMPARE(d.m_colormap.m_range, QPointF(-0.5, 0.25));
        QVERIFY(!d.getBindColormapToLocalRange());
        QCOMPARE(d.m_colormap.m_localRange, QPointF(3, 4));
        d.setContourCount(5);
        d.restoreColormap();
        QCOMPARE(d.getColormapName(), COLORMAP_RGB_LINEAR);
        QCOMPARE(d.getColormapRange(), QPointF(2, 6));
        QCOMPARE(d.getContourCount(), 16LL);
    }

    void selection_data()
    {
        QTest::addColumn<bool>("owner");
        QTest::addColumn<bool>("hideSelection");
        QTest::addColumn<bool>("refusingSimulation");
        QTest::addColumn<bool>("selectParent"); // else the owner itself
        QTest::addColumn<bool>("expectedChecked");
        QTest::addColumn<bool>("expectedUnchecked");
        QTest::newRow("owner selected") << true << false << false << false << true << true;
        QTest::newRow("parent of the owner selected") << true << false << false << true << true << true;
        QTest::newRow("no owner") << false << false << false << false << false << false;
        QTest::newRow("hide selection") << true << true << false << false << false << false;
        QTest::newRow("simulation refuses selection") << true << false << true << false << false << true;
    }

    void selection()
    {
        QFETCH(bool, owner);
        QFETCH(bool, hideSelection);
        QFETCH(bool, refusingSimulation);
        QFETCH(bool, selectParent);
        qint64 simulationId = m_simulationId;
        if (refusingSimulation)
            simulationId = SimulationManager()->addSimulation(new CRefusingSimulation, 1);
        CStandInSelectable parent(nullptr, simulationId, 1, 5, 100);
        CStandInSelectable child(nullptr, simulationId, 1, 5, 101);
        child.setParent(&parent, false);
        CStandInSelectable& marked = selectParent ? parent : child;
        marked.m_selected = true;
        marked.m_highlighted = true;

        CTestDrawable d(simulationId, 1, 5);
        if (owner)
            d.setSelectable(&child);
        d.m_bHideSelection = hideSelection;
        QTEST(d.getIsSelected(true), "expectedChecked");
        QTEST(d.getIsSelected(false), "expectedUnchecked");
        QTEST(d.getIsHighlighted(true), "expectedChecked");
        QTEST(d.getIsHighlighted(false), "expectedUnchecked");
        QCOMPARE(d.getSelectableList(-1, false).size(), owner ? 2 : 0);
    }

    void idsAndRegistration()
    {
        QScopedPointer<CTestDrawable> a(new CTestDrawable(m_simulationId, 7, 5));
        QScopedPointer<CTestDrawable> b(new CTestDrawable(m_simulationId, 7, 5));
        QScopedPointer<CTestDrawable> c(new CTestDrawable(m_simulationId, 7, 5));
        QCOMPARE(b->getId(), a->getId() + 1);
        QCOMPARE(c->getId(), b->getId() + 1);
        QCOMPARE(DrawableManager()->getDrawableItems(7, m_simulationId),
                 QVector<IDrawable*>({a.data(), b.data(), c.data()}));

        // startDelete leaves the registry at once and deletes on the event loop.
        QPointer<CTestDrawable> watched(b.data());
        b.take()->startDelete();
        QCOMPARE(DrawableManager()->getDrawableItems(7, m_simulationId), QVector<IDrawable*>({a.data(), c.data()}));
        QVERIFY(!watched.isNull());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(watched.isNull());

        c.reset();
        QCOMPARE(DrawableManager()->getDrawableItems(7, m_simulationId), QVector<IDrawable*>({a.data()}));
    }

    void limits()
    {
        CTestDrawable d(m_simulationId, 1, 5);
        d.prepareArrays();
        QCOMPARE(d.getXYZMinimum(), DVector3D(16, 16, 0));
        QCOMPARE(d.getXYZMaximum(), DVector3D(48, 48, 0));

        double low[3] = {0, 0, 0};
        double high[3] = {1, 2, 3};
        d.updateLimit(CTransform(), low, high);
        QCOMPARE(QVector<double>({low[0], low[1], low[2], high[0], high[1], high[2]}),
                 QVector<double>({0, 0, 0, 1, 2, 3}));

        // A quarter turn about z and a shift: the box of the mapped corners.
        DMatrix4x4 m;
        m(0, 0) = 0, m(0, 1) = -1, m(1, 0) = 1, m(1, 1) = 0, m(0, 3) = 10;
        CTransform t;
        t.setMatrix(m);
        d.updateLimit(t, low, high);
        QCOMPARE(QVector<double>({low[0], low[1], low[2], high[0], high[1], high[2]}),
                 QVector<double>({8, 0, 0, 10, 1, 3}));

        // Nothing found while preparing: the limits stay.
        d.m_boxMinimum.x = DBL_MAX;
        double low2[3] = {0, 0, 0};
        double high2[3] = {1, 1, 1};
        d.updateLimit(t, low2, high2);
        QCOMPARE(high2[0], 1.0);
    }

    void byteArrayRoundTrip()
    {
        CTestDrawable source(m_simulationId, 1, 5);
        setEveryField(source, m_pressure->getId(), m_velocity->getId(), m_density->getId());
        const QByteArray bytes = source.saveDispToByteArray();

        CTestDrawable target(m_simulationId, 1, 5);
        markPrepared(target);
        QVERIFY(target.loadDispFromByteArray(bytes, 1.0));
        QCOMPARE(prepared(target), QStringLiteral("-----"));
        QStringList expected = fieldValues(source);
        // The legend keeps the id of the drawable that reads it.
        expected.replaceInStrings(QStringLiteral(" id %1").arg(source.getId()),
                                  QStringLiteral(" id %1").arg(target.getId()));
        // The draw-vectors flag, not stored, follows the display type read
        // (vectors).
        QCOMPARE(fieldValues(target), expected);
        // Saved again under its own id, the bytes it read: a drawable made
        // anew (a surface an undo brings back) keeps the state it restores.
        QVERIFY(target.getId() != source.getId());
        QCOMPARE(target.saveDispToByteArray(), bytes);
    }

    void byteArrayCutAnywhere()
    {
        CTestDrawable source(m_simulationId, 1, 5);
        setEveryField(source, m_pressure->getId(), m_velocity->getId(), m_density->getId());
        const QByteArray bytes = source.saveDispToByteArray();
        CTestDrawable target(m_simulationId, 1, 5);
        markPrepared(target);
        const QStringList before = fieldValues(target);
        for (int length = 0; length < bytes.size(); ++length) {
            QVERIFY2(!target.loadDispFromByteArray(bytes.left(length), 1.0), qPrintable(QString::number(length)));
            QCOMPARE(fieldValues(target), before);
        }
        QCOMPARE(prepared(target), QStringLiteral("GSTVC"));
    }

    // An independent reader of the byte layout agrees with the drawable.
    void byteArrayPythonReader()
    {
        CTestDrawable d(m_simulationId, 1, 5);
        setEveryField(d, m_pressure->getId(), -1, m_density->getId());
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("disp.bin")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(d.saveDispToByteArray());
        file.close();
        QProcess python;
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral(ORVEL_SOURCE_DIR "/tests/render/read_disp_bytes.py"), file.fileName()});
        QVERIFY(python.waitForFinished(30000));
        QCOMPARE(python.exitCode(), 0);
        const QJsonObject read = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
        QCOMPARE(read.value("revision").toInt(), 7);
        QCOMPARE(read.value("visible").toBool(), false);
        QCOMPARE(read.value("forceInvisible").toBool(), true);
        QCOMPARE(read.value("displayType").toInt(), int(d.getDisplayType()));
        QCOMPARE(read.value("contourCount").toInt(), 23);
        QCOMPARE(read.value("thresholdRange").toArray(), QJsonArray({-1.5, 2.25}));
        QCOMPARE(read.value("shadeColor").toArray(), QJsonArray({10, 20, 30, 40}));
        QCOMPARE(read.value("wireframeColor").toArray(), QJsonArray({200, 100, 50, 255}));
        QCOMPARE(read.value("lineThickness").toDouble(), 3.5);
        QCOMPARE(read.value("alpha").toDouble(), 0.625);
        QCOMPARE(read.value("vectorSkip").toInt(), 3);
        QCOMPARE(read.value("colormapName").toInt(), int(COLORMAP_VIRIDIS));
        QCOMPARE(read.value("colormapRange").toArray(), QJsonArray({-4, 9}));
        QCOMPARE(read.value("bindToLocal").toBool(), true);
        QCOMPARE(read.value("annotationLength").toInt(), d.getAnnotationColormap()->saveToByteArray().size());
        // The variable of the drawable's own case is named without the
        // case's identification, which its load does not read.
        QCOMPARE(read.value("scalar").toString(),
                 QString::fromLatin1(m_pressure->saveIdentification(m_simulationId).toHex()));
        QVERIFY(!QByteArray::fromHex(read.value("scalar").toString().toLatin1())
                     .contains(QByteArrayLiteral("drawable test document")));
        QCOMPARE(read.value("vector").toString(), QString());
        QCOMPARE(read.value("timeCode").toDouble(), 0.5);
        QCOMPARE(read.value("min").toArray(), QJsonArray({-3.25, 1, 2, 3}));
        QCOMPARE(read.value("max").toArray(), QJsonArray({8.5, -4, 5.5, 6}));
        QCOMPARE(read.value("trailing").toInt(), 0);
    }

    void jsonRoundTrip()
    {
        CTestDrawable source(m_simulationId, 1, 5);
        setEveryField(source, m_pressure->getId(), m_velocity->getId(), m_density->getId());
        const QJsonObject json = source.saveDispToJson();
        QCOMPARE(json.value("colormapName").toString(), QStringLiteral("Viridis"));
        QCOMPARE(json.value("scalarVariable").toString(), QStringLiteral("Pressure"));
        QCOMPARE(json.value("annotationColor_comment").toString(),
                 QStringLiteral("binary data - do not edit manually"));
        QCOMPARE(json.keys().size(), 36);

        CTestDrawable target(m_simulationId, 1, 5);
        markPrepared(target);
        const QJsonObject reread = QJsonDocument::fromJson(QJsonDocument(json).toJson()).object();
        QVERIFY(target.loadDispFromJson(reread, 1.0));
        QCOMPARE(prepared(target), QStringLiteral("-----"));
        QStringList expected = fieldValues(source);
        // The revision has no key; the draw-vectors flag, which has none
        // either, follows the display type read (vectors).
        expected.replaceInStrings(QStringLiteral("revision 7"), QStringLiteral("revision 1"));
        expected.replaceInStrings(QStringLiteral(" id %1").arg(source.getId()),
                                  QStringLiteral(" id %1").arg(target.getId()));
        // Colours go through 0..1 numbers; these survive exactly.
        QCOMPARE(fieldValues(target), expected);
    }

    void jsonFixtures_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("expectedName");
        QTest::addColumn<int>("expectedType");
        QTest::addColumn<qint64>("expectedVector");
        QTest::newRow("no key: fields kept, variables cleared") << "{}" << int(COLORMAP_JET) << 3 << -1LL;
        QTest::newRow("colormapName 42") << R"({"colormapName": 42})" << 42 << 3 << -1LL;
        QTest::newRow("unknown colormap name") << R"({"colormapName": "Sunset"})" << int(COLORMAP_JET) << 3 << -1LL;
        QTest::newRow("name is case-sensitive") << R"({"colormapName": "viridis"})" << int(COLORMAP_JET) << 3
                                                << -1LL;
        QTest::newRow("displayType 6, vector variable gone")
            << R"({"displayType": 6, "drawVectors": true, "vectorVariable": "Swirl"})" << int(COLORMAP_JET) << 6
            << -1LL;
        QTest::newRow("variable found at the cell centres")
            << R"({"vectorVariable": "Velocity", "colormapName": "HOT"})" << int(COLORMAP_HOT) << 3
            << qint64(-2); // the velocity's id
    }

    void jsonFixtures()
    {
        QFETCH(QString, json);
        QFETCH(qint64, expectedVector);
        CTestDrawable d(m_simulationId, 1, 5);
        d.m_supportedDisplayTypes << DISPLAY_CONTOURS << DISPLAY_VECTORS;
        d.setDisplayType(DISPLAY_SHADED_WIREFRAME);
        d.setScalarVariable(m_pressure->getId());
        d.setColormapRange(QPointF(1, 2));
        d.m_colormap.m_eName = COLORMAP_JET;
        d.setShadeColor(Qt::red);
        markPrepared(d);
        const QStringList before = fieldValues(d);
        QVERIFY(d.loadDispFromJson(QJsonDocument::fromJson(json.toUtf8()).object(), 1.0));
        QCOMPARE(prepared(d), QStringLiteral("-----"));
        QTEST(int(d.getColormapName()), "expectedName");
        QTEST(int(d.getDisplayType()), "expectedType");
        QCOMPARE(d.getVectorVariable(), expectedVector == -2 ? m_velocity->getId() : expectedVector);
        QCOMPARE(d.getScalarVariable(), -1LL);
        QCOMPARE(d.getShadeColor(), QColor(Qt::red));
        QCOMPARE(d.getColormapRange(), QPointF(1, 2));
        if (json == QLatin1String("{}")) {
            QStringList expected = before;
            expected.replaceInStrings(QStringLiteral("variables %1 -1 -1").arg(m_pressure->getId()),
                                      QStringLiteral("variables -1 -1 -1"));
            QCOMPARE(fieldValues(d), expected);
        }
        // A name index outside the list is written as an integer and read back.
        if (d.getColormapName() == 42) {
            const QJsonObject saved = d.saveDispToJson();
            QVERIFY(saved.value("colormapName").isDouble());
            CTestDrawable other(m_simulationId, 1, 5);
            other.loadDispFromJson(saved, 1.0);
            QCOMPARE(int(other.getColormapName()), 42);
            // A name outside the tables draws with RGB LINEAR's colours.
            CColormap linear;
            linear.m_eName = COLORMAP_RGB_LINEAR;
            QCOMPARE(other.getColormap().getTexture(), linear.getTexture());
        }
    }

    void jsonHelpers()
    {
        QCOMPARE(colorToJsonArray(QColor(255, 0, 51, 102)), QJsonArray({1.0, 0.0, 0.2, 0.4}));
        QCOMPARE(jsonArrayToColor(QJsonArray({1.0, 0.0, 0.2, 0.4})), QColor(255, 0, 51, 102));
        QVERIFY(!jsonArrayToColor(QJsonArray({1.0, 0.0, 0.2})).isValid());
        QCOMPARE(vectorToJsonArray(DVector3D(1, -2, 3.5)), QJsonArray({1, -2, 3.5}));
        QCOMPARE(jsonArrayToVector(QJsonArray({1, -2, 3.5})), DVector3D(1, -2, 3.5));
        QCOMPARE(jsonArrayToVector(QJsonArray({1, -2})), DVector3D());
        QCOMPARE(pointFromJson(QJsonArray({4, 5})), QPointF(4, 5));
        QCOMPARE(pointFromJson(QJsonArray({4})), QPointF(0, 0));
    }

    void pickingAssembly_data()
    {
        QTest::addColumn<QVector<unsigned>>("primitives"); // one per vertex
        QTest::addColumn<QStringList>("expected");
        // Vertices a..f at x = 0..5; items written with the x of their corners.
        QTest::newRow("separate segments over a, b, c, d")
            << QVector<unsigned>{1, 1, 1, 1} << QStringList{"line 0 1", "line 2 3"};
        QTest::newRow("line strip over a, b, c, d")
            << QVector<unsigned>{3, 3, 3, 3} << QStringList{"line 0 1", "line 1 2", "line 2 3"};
        QTest::newRow("triangle strip of five")
            << QVector<unsigned>{5, 5, 5, 5, 5}
            << QStringList{"triangle 2 0 1", "triangle 3 1 2", "triangle 4 2 3"};
        QTest::newRow("unpaired segment vertex dropped at a change to triangles")
            << QVector<unsigned>{1, 1, 1, 4, 4, 4} << QStringList{"line 0 1", "triangle 3 4 5"};
        QTest::newRow("points; line loop ignored")
            << QVector<unsigned>{0, 2, 2, 0} << QStringList{"point 0", "point 3"};
    }

    void pickingAssembly()
    {
        QFETCH(QVector<unsigned>, primitives);
        CTestDrawable d(m_simulationId, 1, 5);
        const double lower[3] = {-1, -1, -1};
        const double upper[3] = {10, 10, 10};
        d.m_glNode.setBounds(lower, upper);
        d.resetGLItem();
        for (int k = 0; k < primitives.size(); ++k) {
            const double p[3] = {double(k), 0, 0};
            const qint64 pick[3] = {k, 10 + k, 20 + k};
            d.addGLItem(p, pick, primitives[k], CTransform(), k == 1);
        }
        QVector<CGLItem*> items;
        qint64 used = 0, filled = 0;
        d.m_glNode.appendAllItems(items, used, filled, -1, true);
        QStringList found;
        for (qint64 i = 0; i < used; ++i) {
            CGLItem* item = items[int(i)];
            QCOMPARE(item->m_iDrawableId, d.getId());
            if (auto* point = dynamic_cast<CGLPoint*>(item)) {
                QCOMPARE(point->m_dValue, 999999.0);
                found << QStringLiteral("point %1").arg(point->m_dPosition[0]);
                QCOMPARE(point->m_iPickId[1], qint64(10 + point->m_dPosition[0]));
            } else if (auto* line = dynamic_cast<CGLLine*>(item)) {
                found << QStringLiteral("line %1 %2").arg(line->m_dPosition[0]).arg(line->m_dPosition[3]);
                QCOMPARE(line->m_iPickId[3], qint64(line->m_dPosition[3]));
                // Vertex 1 is flagged: so is every item that uses it.
                QCOMPARE(line->m_bFlag, line->m_dPosition[0] == 1 || line->m_dPosition[3] == 1);
            } else if (auto* triangle = dynamic_cast<CGLTriangle*>(item)) {
                found << QStringLiteral("triangle %1 %2 %3")
                             .arg(triangle->m_dPosition[0])
                             .arg(triangle->m_dPosition[3])
                             .arg(triangle->m_dPosition[6]);
                QCOMPARE(triangle->m_iPickId[8], qint64(20 + triangle->m_dPosition[6]));
            }
        }
        found.sort();
        QFETCH(QStringList, expected);
        expected.sort();
        QCOMPARE(found, expected);
    }

    void pickingTransformAndValue()
    {
        CTestDrawable d(m_simulationId, 1, 5);
        const double lower[3] = {-20, -20, -20};
        const double upper[3] = {20, 20, 20};
        d.m_glNode.setBounds(lower, upper);
        DMatrix4x4 m;
        m(0, 3) = 5;
        CTransform t;
        t.setMatrix(m);
        const double p[3] = {1, 2, 3};
        const qint64 pick[3] = {1, 1, 1};
        d.addGLPoint(p, pick, t, 0.75, false);
        d.addGLItem(p, pick, 0, t, true);
        QVector<CGLItem*> items;
        qint64 used = 0, filled = 0;
        d.m_glNode.appendAllItems(items, used, filled, -1, true);
        QCOMPARE(used, 2LL);
        QSet<double> values;
        for (qint64 i = 0; i < used; ++i) {
            auto* point = dynamic_cast<CGLPoint*>(items[int(i)]);
            QVERIFY(point);
            QCOMPARE(point->m_dPosition[0], 6.0);
            values << point->m_dValue;
        }
        QCOMPARE(values, QSet<double>({0.75, 999999.0}));
    }

    void vectorGlyphs_data()
    {
        QTest::addColumn<bool>("displayLists");
        QTest::newRow("display lists: one copy") << true;
        QTest::newRow("raw models: five copies") << false;
    }

    void vectorGlyphs()
    {
        QFETCH(bool, displayLists);
        const bool saved = Preferences()->m_bUseDisplayLists;
        Preferences()->m_bUseDisplayLists = displayLists;
        const qint64 copies = CDrawable::getVectorGlyphDupCount();
        QCOMPARE(copies, displayLists ? 1LL : 5LL);
        const qint64 glyphs = 3;
        QVector<DVector3D> positions(int(glyphs * copies)), corners(int(glyphs * copies));
        QVector<unsigned int> indices(int(glyphs * 14), 0u);
        const QVector<DVector3D> shared = positions; // writing must not touch a shared copy
        const CDrawable::SVectorGlyphWriter writer = CDrawable::makeVectorGlyphWriter(positions, corners, indices);
        const double base[3] = {1, 2, 3};
        CDrawable::addVectorGlyph(writer, 2, base, -1, 42);
        Preferences()->m_bUseDisplayLists = saved;

        QCOMPARE(shared.at(int(2 * copies)), DVector3D());
        for (qint64 c = 0; c < copies; ++c) {
            QCOMPARE(positions.at(int(2 * copies + c)), DVector3D(1, 2, 3));
            QCOMPARE(corners.at(int(2 * copies + c)), DVector3D(-1, 42, double(c)));
        }
        QCOMPARE(positions.at(int(2 * copies - 1)), DVector3D());
        QCOMPARE(indices.mid(28, 14),
                 QVector<unsigned int>({10, 11, 11, 12, 11, 13, 11, 14, 12, 13, 13, 14, 14, 12}));
        QCOMPARE(indices.mid(0, 28), QVector<unsigned int>(28, 0u));
    }
};

QTEST_MAIN(TestDrawable)
#include "tst_drawable.moc"
