// CPointCloudDrawable draws a list of points in one colour, as GL points of
// a fixed pixel size or as lit sphere glyphs of constant screen size. The
// points belong to the display state, so a saved display restores the cloud.
#pragma once

#include "render/drawable.h"

#include <QPair>

#include <memory>

class CSurfaceRawModel;

class CPointCloudDrawable : public CDrawable
{
    Q_OBJECT

public:
    CPointCloudDrawable(const QVector<DVector3D>& points, qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CPointCloudDrawable() override;

    bool isPrepareArrays() const override;
    bool getHasNothingToDraw() const override;
    void prepareArrays() override;
    QByteArray saveDispToByteArray() const override;
    // The points are read only when the base accepts its part; a count the
    // remaining bytes cannot hold empties the cloud.
    bool loadDispFromByteArray(QByteArray bytes, double fileVersion) override;
    // Its bytes wrap the drawable's own: loaded whole, all prepared again.
    bool loadDispOverByteArray(QByteArray bytes, const QByteArray& current, double fileVersion) override
    {
        (void)current;
        return loadDispFromByteArray(bytes, fileVersion);
    }
    QJsonObject saveDispToJson() const override;
    bool loadDispFromJson(const QJsonObject& object, double fileVersion) override;
    void Draw(bool secondPass) override;
    void getDrawLimits(double* lower, double* upper, const QMatrix4x4& matrix) const override;
    void getGLIdPoint(CGLPoint* point, DVector3D& position, IVector3D& index, QString& label, double& value,
                      QString& valueLabel) override;

    virtual void setUniformData();
    virtual void setXYZList(const QVector<DVector3D>& points);
    // Keeps the points whose flag is true; the mask has a flag per point.
    virtual void setXYZList(const QVector<DVector3D>& points, const QVector<bool>& mask);
    virtual const QVector<DVector3D>& getXYZList() const;

    void prepareRawModelGeometry();
    void updateDisplayList();
    void updateRawModelGeometry();

    // The (first, last) point numbers of the GL_POINTS blocks of the display
    // list for n points and a block limit of m: neighbouring blocks share one
    // point and the last block may be empty (first > last).
    static QVector<QPair<qint64, qint64>> pointBlocks(qint64 n, qint64 m);

    std::unique_ptr<CSurfaceRawModel> m_pRawModel;
    QVector<DVector3D> m_points;
    QVector<float> m_outlineFlags;
    double m_dPointSize = -1.0;
    bool m_bSphereMode = false;
    double m_dSphereScale = 1.0;

private:
    void ownerChanged();
};
