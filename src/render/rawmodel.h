// CRawModel is the GPU-side copy of one drawable's arrays: a vertex array
// object, one vertex buffer per vertex attribute and up to five index
// buffers. Every operation but the constructor needs the view's GL context.
#pragma once

#include <QOpenGLExtraFunctions>
#include <QVector>
#include <QtGlobal>

class QOpenGLVertexArrayObject;

// The index lists of a surface model.
enum SurfaceIndices_e : qint32
{
    SURFACE_INDICES_WIREFRAME = 0,
    SURFACE_INDICES_SHADED = 1,
    SURFACE_INDICES_OUTLINE = 2,
};

class CRawModel : public QOpenGLExtraFunctions
{
public:
    // Buffer slots 0 to 4 hold index lists; attribute location L uses slot
    // L + AttributeSlotOffset.
    static constexpr int AttributeSlotOffset = 5;
    // Name stored in a slot that has no buffer.
    static constexpr GLuint NoBuffer = 1;

    CRawModel();
    // Deletes the buffers; the vertex array object goes with deleteLater.
    // Virtual, so that a surface model deleted through this class is whole.
    virtual ~CRawModel();
    CRawModel(const CRawModel&) = delete;
    CRawModel& operator=(const CRawModel&) = delete;

    // Binds the model for drawing (re-creating a lost vertex array object)
    // and enables its attributes.
    virtual void Prepare();
    // True when the vertex array object is missing or was lost with its
    // context: the owner must upload its arrays again.
    virtual bool IsReCreate() const;
    // Makes a new vertex array object when there is no usable one; true
    // when it did.
    virtual bool ReCreate();
    // Disables the attributes and unbinds the vertex array object.
    virtual void Finish();

    // The buffer of a slot, generated on first use.
    GLuint createVBO(int slot);
    // Deletes the slot's buffer, if it has one.
    void removeVBO(int slot);
    // Deletes every buffer and empties the lists; the vertex array object stays.
    void CleanVBO();

    // Uploads count elements of stride bytes each as the attribute at the
    // location (reusing its buffer) and describes it: components of the
    // given type per vertex, not normalised. Location -1 does nothing.
    void setVertexData(int location, qint64 components, qint64 stride, qint64 count,
                       const void* data, GLenum type, GLenum usage);
    // Uploads 32-bit indices into an index slot (static usage).
    void setIndices(QVector<unsigned int>& indices, qint64 slot);
    // Binds the slot's buffer as the element buffer; nothing for a slot
    // without one.
    void bindIndices(qint64 slot);

    // Draws the vertex count's vertices from the first.
    void DrawArrays(GLenum mode);
    // Draws count indices of the bound element buffer.
    void DrawElements(GLenum mode, GLenum type, qint64 count);

    // Set by the owner when everything is uploaded; the model never reads it.
    bool m_bReady = false;
    bool m_bFunctionsInitialised = false;
    QOpenGLVertexArrayObject* m_pVertexArrayObject = nullptr;
    // Set by the owner; DrawArrays draws this many vertices.
    qint64 m_nVertexCount = 0;
    // Indexed by slot; NoBuffer where the slot has none.
    QVector<GLuint> m_bufferIdList;
    QVector<bool> m_bufferCreatedList;
    // Attribute locations that have a buffer, in first-upload order.
    QVector<int> m_attributeLocationList;

protected:
    void ensureFunctions();
};
