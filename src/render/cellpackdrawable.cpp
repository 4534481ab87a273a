// The cell-pack drawable: centres, values and threshold values per cell,
// their upload and drawing as points, and picking by cell number.
#include "render/cellpackdrawable.h"

#include "core/disposer.h"
#include "core/preferences.h"
#include "model/grid.h"
#include "model/gridmanager.h"
#include "model/solution.h"
#include "model/solutionmanager.h"
#include "render/buffersize.h"
#include "render/glpoint.h"
#include "render/internal/markerhelpers.h"
#include "simulation/item.h"
#include "simulation/simulation.h"
#include "simulation/simulationmanager.h"
#include "variables/threshold.h"

#include <QGenericMatrix>

#include <cfloat>

using namespace render_internal;

namespace
{
const IVector3D kWholeLower(1, 1, 1);
const IVector3D kWholeUpper(32000, 32000, 32000);
} // namespace

CCellPackDrawable::CCellPackDrawable(const QVector<IVector3D>& cells, qint64 simulationId, qint64 viewId,
                                     qint64 itemId)
    : CDrawable(SHADER_SURFACE, simulationId, viewId, itemId),
      m_pRawModel(std::make_unique<CSurfaceRawModel>())
{
    setCellList(cells);
}

CCellPackDrawable::~CCellPackDrawable()
{
    releaseRawModel(m_pRawModel);
}

void CCellPackDrawable::setCellList(const QVector<IVector3D>& cells)
{
    m_cells = cells;
    refresh();
}

QVector<IVector3D> CCellPackDrawable::getCellList() const { return m_cells; }
qint64 CCellPackDrawable::getCellCount() const { return m_cells.size(); }

void CCellPackDrawable::getCellCenter(double* out, qint64 n, IGrid* grid, double tolerance) const
{
    if (!grid) {
        out[0] = out[1] = out[2] = 0.0;
        return;
    }
    const IVector3D& c = m_cells.at(int(n));
    grid->getCell(c.x, c.y, c.z, out, tolerance);
}

DVector3D CCellPackDrawable::getCellCenter(qint64 n, IGrid* grid, double tolerance) const
{
    double out[3];
    getCellCenter(out, n, grid, tolerance);
    return DVector3D(out[0], out[1], out[2]);
}

double CCellPackDrawable::getCellValue(qint64 n, IStructredSolution* solution) const
{
    if (!solution)
        return 0.0;
    const IVector3D& c = m_cells.at(int(n));
    return solution->getScalar(c.x, c.y, c.z);
}

CTransform CCellPackDrawable::getModelTransform() const
{
    return GridManager()->getTransform(m_nSimulationId, m_nItemId, m_dTimeCode);
}

double CCellPackDrawable::cellPointTolerance() const
{
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    CItem* item = simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
    return item ? item->getCellPointTolerance() : 0.0;
}

bool CCellPackDrawable::isPrepareArrays() const
{
    if (SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false) != m_dTimeCode
        || m_pRawModel->IsReCreate() || !m_bGeometryPrepared || !m_bSolutionPrepared)
        return true;
    return !m_bThresholdPrepared;
}

void CCellPackDrawable::prepareArrays()
{
    const double timeCode = SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false);
    if (timeCode != m_dTimeCode || m_pRawModel->IsReCreate()) {
        refresh();
        m_dTimeCode = timeCode;
    }
    if (!m_bGeometryPrepared)
        prepareRawModelGeometry();
    if (!m_bSolutionPrepared)
        prepareRawModelSolution();
    if (!m_bThresholdPrepared)
        prepareRawModelThreshold();
}

void CCellPackDrawable::prepareRawModelGeometry()
{
    CDisposer disposer;
    IGrid* grid = nullptr;
    if (m_nItemId != -1) {
        grid = GridManager()->getGrid(m_nSimulationId, m_nItemId, -1, m_dTimeCode);
        disposer << grid;
    }
    const double tolerance = cellPointTolerance();
    const CTransform transform = getModelTransform();
    m_modelMatrix = transform.m_shaderMatrix;

    const int n = CBufferSize::count<DVector3D>("cell centres", {getCellCount()});
    m_cellCenters.resize(n);
    m_outlineFlags = QVector<float>(n, 0.0f);
    m_boxMinimum = DVector3D(DBL_MAX, DBL_MAX, DBL_MAX);
    m_boxMaximum = DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);
    DVector3D* centres = m_cellCenters.data();
    for (qint64 i = 0; i < n; ++i) {
        double c[3];
        getCellCenter(c, i, grid, tolerance);
        centres[i] = DVector3D(c[0], c[1], c[2]);
        addVertex(c);
    }
    double lower[3] = {m_boxMinimum.x, m_boxMinimum.y, m_boxMinimum.z};
    double upper[3] = {m_boxMaximum.x, m_boxMaximum.y, m_boxMaximum.z};
    updateLimit(transform, lower, upper);
    m_boxMinimum = DVector3D(lower[0], lower[1], lower[2]);
    m_boxMaximum = DVector3D(upper[0], upper[1], upper[2]);

    m_glNode.clearData();
    m_glNode.setBounds(lower, upper);
    resetGLItem();
    for (qint64 i = 0; i < n; ++i) {
        const double c[3] = {centres[i].x, centres[i].y, centres[i].z};
        const qint64 pickId[3] = {i, 0, 0};
        addGLItem(c, pickId, GL_POINTS, transform, false);
    }
}

void CCellPackDrawable::prepareRawModelSolution()
{
    CDisposer disposer;
    IGrid* grid = nullptr;
    if (m_nItemId != -1) {
        grid = GridManager()->getGrid(m_nSimulationId, m_nItemId, -1, m_dTimeCode);
        disposer << grid;
    }
    const double tolerance = cellPointTolerance();
    const qint64 n = getCellCount();
    m_cellValues.resize(CBufferSize::count<float>("cell values", {n}));
    m_dMinValue = DBL_MAX;
    m_dMaxValue = -DBL_MAX;
    ISolution* solution = SolutionManager()->getSolution(m_nScalarVariable, m_nSimulationId, m_nItemId,
                                                         m_dTimeCode, kWholeLower, kWholeUpper);
    disposer << solution;
    auto* structured = dynamic_cast<IStructredSolution*>(solution);
    float* values = m_cellValues.data();
    for (qint64 i = 0; i < n; ++i) {
        values[i] = float(getCellValue(i, structured));
        const double v = double(values[i]);
        if (v < m_dMinValue) {
            m_dMinValue = v;
            m_minPoint = getCellCenter(i, grid, tolerance);
        }
        if (v > m_dMaxValue) {
            m_dMaxValue = v;
            m_maxPoint = getCellCenter(i, grid, tolerance);
        }
    }
    m_colormap.m_localRange = QPointF(m_dMinValue, m_dMaxValue);
    if (m_colormap.m_bBindToLocalRange && m_dMinValue != DBL_MAX)
        m_colormap.m_range = QPointF(m_dMinValue, m_dMaxValue);
}

void CCellPackDrawable::prepareRawModelThreshold()
{
    const qint64 n = getCellCount();
    m_thresholdValues = QVector<DVector3D>(int(n), DVector3D(0, 0, 0));
    const QVector<long long> variables =
        CThreshold(m_bThresholdEnabled, m_nThresholdVariable, m_thresholdRange).Variables();
    CDisposer disposer;
    IStructredSolution* channels[3] = {nullptr, nullptr, nullptr};
    for (int k = 0; k < 3 && k < variables.size(); ++k) {
        ISolution* solution = SolutionManager()->getSolution(variables.at(k), m_nSimulationId, m_nItemId,
                                                             m_dTimeCode, kWholeLower, kWholeUpper);
        disposer << solution;
        channels[k] = dynamic_cast<IStructredSolution*>(solution);
    }
    DVector3D* out = m_thresholdValues.data();
    for (qint64 i = 0; i < n; ++i)
        out[i] = DVector3D(getCellValue(i, channels[0]), getCellValue(i, channels[1]), getCellValue(i, channels[2]));
}

void CCellPackDrawable::setUniformData()
{
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!program || !gl)
        return;
    program->setConstColor(m_wireframeColor);
    program->setEnableLight(0.0f);
    const bool selected = getIsSelected(false);
    const bool highlighted = getIsHighlighted(false);
    program->setSelected(selected ? 1.0f : 0.0f);
    program->setHighlighted(highlighted ? 1.0f : 0.0f);
    program->setAlphaValue(selected || highlighted ? 1.0f : float(m_dAlpha));
    gl->glPointSize(float(double(Preferences()->m_nPointSize) * Preferences()->m_dImageScale));
    const bool bySolution = isColoredBySolution();
    const QPointF range = getColormapRange();
    program->setColorMap(bySolution ? 1.0f : 0.0f, float(range.x()), float(range.y()));
    if (bySolution)
        render_internal::loadColormapTexture(gl, m_colormap.getTexture());

    QMatrix3x3 threshold;
    threshold.fill(0.0f);
    const CThreshold description(m_bThresholdEnabled, m_nThresholdVariable, m_thresholdRange);
    if (description.enabled) {
        const QVector<long long> variables = description.Variables();
        CDisposer disposer;
        for (int k = 0; k < 2 && k < variables.size(); ++k) {
            ISolution* solution = SolutionManager()->getSolution(variables.at(k), m_nSimulationId, m_nItemId,
                                                                 m_dTimeCode, kWholeLower, kWholeUpper);
            disposer << solution;
            if (!solution)
                continue;
            const SThresholdConstraint& c = description.constraints.at(k);
            threshold(0, k) = 1.0f;
            threshold(1, k) = float(c.minimum);
            threshold(2, k) = float(c.maximum);
        }
    }
    program->setThresholdMatrix(threshold);
    program->setModelMatrix(m_modelMatrix);
    sendNormalMatrix(program, m_modelMatrix);
}

void CCellPackDrawable::updateRawModelGeometry()
{
    m_pRawModel->m_bReady = !m_cellCenters.isEmpty();
    if (m_pRawModel->m_bReady) {
        m_pRawModel->setVertexData(ATTRIBUTE_POSITION, 3, 24, m_cellCenters.size(), m_cellCenters.constData(),
                                   GL_DOUBLE, GL_STATIC_DRAW);
        if (!m_outlineFlags.isEmpty())
            m_pRawModel->setVertexData(ATTRIBUTE_OUTLINE, 1, 4, m_outlineFlags.size(), m_outlineFlags.constData(),
                                       GL_FLOAT, GL_STATIC_DRAW);
        m_pRawModel->m_nVertexCount = m_cellCenters.size();
    }
    m_bGeometryPrepared = true;
}

void CCellPackDrawable::updateRawModelSolution()
{
    if (m_pRawModel->m_bReady && !m_cellValues.isEmpty())
        m_pRawModel->setVertexData(ATTRIBUTE_VALUE, 1, 4, m_cellValues.size(), m_cellValues.constData(), GL_FLOAT,
                                   GL_STATIC_DRAW);
    m_bSolutionPrepared = true;
}

void CCellPackDrawable::updateRawModelThreshold()
{
    if (m_pRawModel->m_bReady && !m_thresholdValues.isEmpty())
        m_pRawModel->setVertexData(ATTRIBUTE_THRESHOLD, 3, 24, m_thresholdValues.size(),
                                   m_thresholdValues.constData(), GL_DOUBLE, GL_STATIC_DRAW);
    m_bThresholdPrepared = true;
}

void CCellPackDrawable::Draw(bool)
{
    CSurfaceShaderProgram* program = surfaceProgramOf(getShader());
    if (!program)
        return;
    setUniformData();
    if (!m_bGeometryPrepared || !m_bSolutionPrepared || !m_bThresholdPrepared)
        ++m_nRevision;
    if (m_pRawModel->ReCreate())
        m_bGeometryPrepared = m_bSolutionPrepared = m_bThresholdPrepared = false;
    if (!m_bGeometryPrepared)
        updateRawModelGeometry();
    if (!m_bSolutionPrepared)
        updateRawModelSolution();
    if (!m_bThresholdPrepared)
        updateRawModelThreshold();
    if (m_pRawModel->m_bReady) {
        m_pRawModel->Prepare();
        m_pRawModel->DrawArrays(GL_POINTS);
        m_pRawModel->Finish();
    }
}

void CCellPackDrawable::getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const
{
    const QMatrix4x4 m = matrix * getModelTransform().m_shaderMatrix;
    for (const DVector3D& c : m_cellCenters)
        widenLimits(m, c, lower, upper);
}

void CCellPackDrawable::getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label,
                                     double& value, QString& valueLabel)
{
    if (!point)
        return;
    const qint64 n = point->m_iPickId[0];
    if (n < 0 || n >= getCellCount())
        return;
    index = m_cells.at(int(n));
    position = DVector3D(point->m_dPosition[0], point->m_dPosition[1], point->m_dPosition[2]);
    label.clear();
    value = 1.7976931348623157e308;
    valueLabel.clear();
}
