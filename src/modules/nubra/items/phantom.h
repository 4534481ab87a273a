// CPhantom is the base of the analytic hole-cutting shapes of a Nubra case
// (box region, ellipse, ellipsoid, cylinder, fan). It keeps what every shape
// shares: the items whose cells the shape kills or revives, the initial flow
// values it sets inside, the three transforms that place it (the phantom's
// own placement, the shape's frame and their product that the views draw
// with), its saved bytes, its display state per view and the writer of the
// phantom block of the solver's input file. Each shape adds its parameters,
// its header and vertex lines and its selectable.
#pragma once

#include "core/dvector3d.h"
#include "core/transform.h"
#include "modules/nubra/items/nubraitem.h"

#include <QString>
#include <QTextStream>
#include <QVector>

#include <functional>

class CNubraSimulation;
class ISelectable;

// The shapes, stored as the item kind of a phantom.
enum PhantomType_e : qint32
{
    PHANTOM_TYPE_REGION = 0,
    PHANTOM_TYPE_ELLIPSE = 1,
    PHANTOM_TYPE_ELLIPSOID = 2,
    PHANTOM_TYPE_CYLINDER = 3,
    PHANTOM_TYPE_FAN = 4
};

// The two subject lists of a phantom.
enum PhantomAction_e : qint32
{
    PHANTOM_ACTION_KILL = 0,
    PHANTOM_ACTION_REVIVE = 1
};

// The three headers a phantom writes.
enum PhantomHeader_e : qint32
{
    PHANTOM_HEADER_KILL = 0,
    PHANTOM_HEADER_REVIVE = 1,
    PHANTOM_HEADER_SHAPE = 2 // initial values
};

class CPhantom : public CNubraItem
{
public:
    // The value of an initial value that is not set.
    static constexpr double UnsetValue = 999999.0;

    CPhantom();
    ~CPhantom() override;

    // A new phantom of the shape; null for a kind that names no shape.
    static CPhantom* createShape(qint64 kind);

    // The item bytes, then the display, shape and phantom matrices.
    QByteArray saveToByteArray() const override;
    // False, changing nothing, when the bytes are cut short or the item part
    // does not load.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // The display state of the phantom's selectables of a view: their count,
    // then each one's bytes. Empty for view -1.
    QByteArray saveDispToByteArray(qint64 viewId) const override;
    // View -1 means the selectables of every view. False when the count
    // differs from the number of selectables, or at the first selectable that
    // refuses its bytes.
    bool loadDispFromByteArray(QByteArray bytes, qint64 viewId, double version) override;
    // {"selectables": [one array of drawable states per selectable]}; empty
    // for view -1.
    QJsonObject saveDispToJson(qint64 viewId) const override;
    bool loadDispFromJson(const QJsonObject& object, qint64 viewId, double version) override;
    // The display transform (phantom transform times shape transform).
    DMatrix4x4 getGridTransform() override;
    void setGridTransform(DMatrix4x4 matrix) override;
    // With compose the transform applies after the current phantom
    // transform, else it replaces it; then the shape values go to the
    // selectables again, and the children and selectables follow.
    void transformItem(const CTransform& transform, bool compose) override;
    // Drops the item from both subject lists, then as child, parent and
    // depended item.
    void itemIdDeleted(qint64 itemId) override;
    // Moves the subject ids of both lists, then the item's own ids.
    void applyIdOffset(qint64 offset) override;
    // The phantom block: the comment line with the phantom counter, the
    // vertices, and a kill, a revive and an initial-value header with what
    // follows each; a phantom with none of them writes its shape as a kill
    // block with an empty list. False, writing nothing, when the phantom's
    // simulation is not registered.
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) override;

    // ---- The shape's part --------------------------------------------------
    virtual bool exportHeader(QTextStream& stream, PhantomHeader_e kind) = 0;
    virtual bool writeVertices(QTextStream& stream) = 0;
    virtual PhantomType_e getPhantomType();
    virtual CTransform getShapeTransform() const;
    // Replaces the phantom transform and refreshes the selectables.
    virtual void setPhantomTransform(const CTransform& transform);
    virtual CTransform getPhantomTransform() const;
    // Pushes the current shape values into every selectable of the item.
    virtual void updateSelectable() = 0;
    // Recomputes the derived values (span, shape transform); nothing here.
    virtual void updateData();

    // ---- Subjects and initial values --------------------------------------
    // Puts the item into the list and takes it out of the other one.
    void setSubjectAction(qint64 itemId, PhantomAction_e kind);
    void clearSubjectAction(qint64 itemId, PhantomAction_e kind);
    QVector<qint64> getSubjectIdList(PhantomAction_e kind) const;
    // "Vx", "Vy", "Vz", "Pressure", "Temperature", "GasFraction" or
    // "VaporFraction"; UnsetValue when not set, and storing it unsets.
    double getInitialValue(const QString& name) const;
    void setInitialValue(const QString& name, double value);
    // Whether the shape acts on its outside.
    bool getIsExternal() const;
    void setIsExternal(bool external);
    // Whether the editing panels show the phantom as setting initial values.
    bool getIsShape() const;
    void setIsShape(bool shape);
    // False when the phantom transform mirrors.
    bool getIsRightHand() const;

    // The "-chimera" lines of one subject list: the opening line, then one
    // cut line per subject left after the exclusions, a cropped zone giving
    // one per crop piece. False when the simulation is not registered.
    bool exportSubjectList(QTextStream& stream, PhantomAction_e kind, const QVector<qint64>& excludedIds);

protected:
    // The stored point as shown: mapped by the phantom transform.
    DVector3D shownPoint(const DVector3D& stored) const;
    // The stored point as written: shown, then mapped by the item transform.
    DVector3D writtenPoint(const DVector3D& stored) const;
    // The shown point with one coordinate replaced goes to the setter;
    // nothing happens when the coordinate already has the value.
    static void setShownAxis(DVector3D shown, Axis_e axis, double value,
                             const std::function<void(const DVector3D&)>& set);
    static DVector3D crossProduct(const DVector3D& a, const DVector3D& b);
    static double dotProduct(const DVector3D& a, const DVector3D& b);
    // ---- The ellipse's and the ellipsoid's axis ----------------------------
    // End 1 ("A1", the origin by default) or 2 ("A2", (1, 0, 0)) as stored.
    DVector3D storedAxisEnd(int end) const;
    void storeAxisEnd(int end, const DVector3D& point);
    // Half the distance between the shown ends.
    double halfAxis() const;
    // "B", the semi-axis across the axis (0.25).
    double acrossAxis() const;
    // Moves both shown ends about their centre along their axis (+X for
    // equal ends) to the half length and stores them. False, storing
    // nothing, when the value is the current one or negative (which shows
    // the refusal).
    bool storeHalfAxis(double a, const QString& refusal);
    // Stores "B"; false as above.
    bool storeAcrossAxis(double b, const QString& refusal);

    // Sets the shape transform and recomposes the display transform.
    void setShapeTransform(const CTransform& transform);
    // The frame whose origin is `from` and whose +X axis points to `to`,
    // turned about that axis by -angle (radians).
    static CTransform axisFrame(const DVector3D& from, const DVector3D& to, double angle);

    // "-phantom" or "-shape", and the label "<kill|revive|shape>_<name>".
    static QString headerCommand(PhantomHeader_e kind);
    QString headerLabel(PhantomHeader_e kind);
    // "outside" or "inside".
    QString sideWord() const;
    // "-revive\n" after a revive header, nothing after the others.
    static QString headerEnd(PhantomHeader_e kind);
    // One "-vertex" line with 15 significant digits.
    static void writeVertex(QTextStream& stream, const QString& name, const DVector3D& point,
                            const QString& indent = QString());
    // The critical message "Input Error" with the text.
    static void reportInputError(const QString& text);

    // The phantom block with `headerCount` sets of headers, each written by
    // writeHeader(kind, set).
    bool writeBlock(QTextStream& stream, const QVector<qint64>& excludedIds, qint64 headerCount,
                    const std::function<bool(PhantomHeader_e, qint64)>& writeHeader);

    // The selectable of a view, made or refreshed: for view -1 every view of
    // the simulation; an existing main selectable gets the shape values
    // through `push`, else `make` builds one, which becomes main.
    void createShapeSelectable(qint64 viewId, const std::function<bool(ISelectable*)>& push,
                               const std::function<ISelectable*(qint64)>& make) const;
    // Hands every selectable of the item in every view to `push`, and has
    // those it took (true) prepare their drawables again.
    void pushToSelectables(const std::function<bool(ISelectable*)>& push) const;

private:
    void recomposeDisplayTransform();
    // The selectables of a view (every view for -1) with the phantom mask.
    QVector<ISelectable*> viewSelectables(qint64 viewId) const;
    // The subject ids of a list without the excluded ones.
    QVector<qint64> remainingSubjects(PhantomAction_e kind, const QVector<qint64>& excludedIds) const;
    // The "-init" line of the set initial values; empty when none is written.
    QString initialValueLine(const CNubraSimulation& simulation) const;

    CTransform m_displayTransform;
    CTransform m_shapeTransform;
    CTransform m_phantomTransform;
};
