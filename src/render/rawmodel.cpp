// Vertex array object and buffer handling of the raw models.
#include "render/rawmodel.h"

#include <QOpenGLVertexArrayObject>

// Owns the vertex array object and the buffers, and creates both on demand. Uploads go through
// setVertexData and setIndices, which find their buffer by slot with createVBO; drawing goes
// between Prepare and Finish, with bindIndices choosing the index list before DrawElements. The
// buffer lists outlive a lost vertex array object, so the owner has to upload again after ReCreate
// returns true.
CRawModel::CRawModel() = default;

CRawModel::~CRawModel()
{
    CleanVBO();
    if (m_pVertexArrayObject)
        m_pVertexArrayObject->deleteLater();
}

void CRawModel::ensureFunctions()
{
    if (m_bFunctionsInitialised)
        return;
    initializeOpenGLFunctions();
    m_bFunctionsInitialised = true;
}

void CRawModel::Prepare()
{
    ensureFunctions();
    // An object made at this point has no attribute pointers yet. Owners therefore call ReCreate
    // themselves beforehand and upload if needed.
    ReCreate();
    m_pVertexArrayObject->bind();
    for (int location : qAsConst(m_attributeLocationList))
        glEnableVertexAttribArray(GLuint(location));
}

void CRawModel::Finish()
{
    ensureFunctions();
    for (int location : qAsConst(m_attributeLocationList))
        glDisableVertexAttribArray(GLuint(location));
    glBindVertexArray(0);
}

bool CRawModel::IsReCreate() const
{
    return !m_pVertexArrayObject || !m_pVertexArrayObject->isCreated();
}

bool CRawModel::ReCreate()
{
    if (!IsReCreate())
        return false;
    if (m_pVertexArrayObject)
        m_pVertexArrayObject->deleteLater();
    m_pVertexArrayObject = new QOpenGLVertexArrayObject();
    m_pVertexArrayObject->create();
    return true;
}

GLuint CRawModel::createVBO(int slot)
{
    Q_ASSERT(slot >= 0);
    ensureFunctions();
    // The created flag decides, not the stored name: NoBuffer is 1, which is also a name GL can
    // hand out.
    if (slot < m_bufferCreatedList.size() && m_bufferCreatedList.at(slot))
        return m_bufferIdList.at(slot);
    GLuint id = 0;
    glGenBuffers(1, &id);
    // Slots may be filled in any order. A first upload to location 0 uses slot 5, so the lists
    // grow to 6 entries, the first five marked as empty.
    while (m_bufferIdList.size() <= slot) {
        m_bufferIdList.append(NoBuffer);
        m_bufferCreatedList.append(false);
    }
    m_bufferIdList[slot] = id;
    m_bufferCreatedList[slot] = true;
    return id;
}

void CRawModel::removeVBO(int slot)
{
    if (slot < 0 || slot >= m_bufferCreatedList.size() || !m_bufferCreatedList.at(slot))
        return;
    ensureFunctions();
    const GLuint id = m_bufferIdList.at(slot);
    glDeleteBuffers(1, &id);
    // The entry is blanked, not removed, so the other slots keep their places.
    m_bufferCreatedList[slot] = false;
    m_bufferIdList[slot] = NoBuffer;
}

void CRawModel::CleanVBO()
{
    for (int slot = 0; slot < m_bufferCreatedList.size(); ++slot) {
        // Empty slots are passed over before any GL call, so a model that never uploaded needs no
        // context here.
        if (!m_bufferCreatedList.at(slot))
            continue;
        ensureFunctions();
        const GLuint id = m_bufferIdList.at(slot);
        glDeleteBuffers(1, &id);
    }
    m_bufferIdList.clear();
    m_bufferCreatedList.clear();
    m_attributeLocationList.clear();
    m_nVertexCount = 0;
}

void CRawModel::setVertexData(int location, qint64 components, qint64 stride, qint64 count,
                              const void* data, GLenum type, GLenum usage)
{
    if (location == -1)
        return;
    ensureFunctions();
    ReCreate();
    m_pVertexArrayObject->bind();
    const GLuint id = createVBO(location + AttributeSlotOffset);
    glBindBuffer(GL_ARRAY_BUFFER, id);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(stride * count), data, usage);
    // The pointer call records the buffer bound at that moment in the vertex array object, so the
    // buffer must be bound first and can be unbound afterwards. The null pointer means offset 0 in
    // it.
    glVertexAttribPointer(GLuint(location), GLint(components), type, GL_FALSE, GLsizei(stride),
                          nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_pVertexArrayObject->release();
    if (!m_attributeLocationList.contains(location))
        m_attributeLocationList.append(location);
}

void CRawModel::setIndices(QVector<unsigned int>& indices, qint64 slot)
{
    ensureFunctions();
    ReCreate();
    glBindVertexArray(m_pVertexArrayObject->objectId());
    const GLuint id = createVBO(int(slot));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, id);
    indices.detach();
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size()) * GLsizeiptr(sizeof(unsigned int)),
                 indices.constData(), GL_STATIC_DRAW);
    // The element buffer binding belongs to the vertex array object, so that object is unbound
    // while the buffer is still attached. After several uploads the last one stays attached, which
    // is why bindIndices exists.
    glBindVertexArray(0);
}

void CRawModel::bindIndices(qint64 slot)
{
    if (slot < 0 || slot >= m_bufferCreatedList.size() || !m_bufferCreatedList.at(int(slot)))
        return;
    ensureFunctions();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_bufferIdList.at(int(slot)));
}

void CRawModel::DrawArrays(GLenum mode)
{
    ensureFunctions();
    glDrawArrays(mode, 0, GLsizei(m_nVertexCount));
}

void CRawModel::DrawElements(GLenum mode, GLenum type, qint64 count)
{
    ensureFunctions();
    glDrawElements(mode, GLsizei(count), type, nullptr);
}
