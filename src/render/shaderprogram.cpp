// Compilation and linking of the programs' resource sources.
#include "render/shaderprogram.h"

#include "render/shadermanager.h"

#include <QFile>

// Q_INIT_RESOURCE may not stand inside a namespace.
static void registerShaderResources()
{
    // The sources live in this static library; register them once.
    static const bool registered = [] {
        Q_INIT_RESOURCE(shaders);
        return true;
    }();
    (void)registered;
}

CShaderProgram::CShaderProgram(Shader_e kind, const QString& vertexPath,
                               const QString& geometryPath, const QString& fragmentPath)
    : CShaderProgram(kind, vertexPath, geometryPath, fragmentPath, QByteArray())
{
    ShaderManager()->addShader(kind, this);
}

CShaderProgram::CShaderProgram(Shader_e kind, const QString& vertexPath, const QString& geometryPath,
                               const QString& fragmentPath, const QByteArray& defines)
    : QOpenGLShaderProgram(nullptr),
      m_eKind(kind),
      m_vertexPath(vertexPath),
      m_geometryPath(geometryPath),
      m_fragmentPath(fragmentPath),
      m_defines(defines)
{
}

CShaderProgram::~CShaderProgram() = default;

void CShaderProgram::bindAttributes() {}

void CShaderProgram::bindAttribute(const char* name, int location)
{
    bindAttributeLocation(name, location);
    m_attributeLines += "// attribute " + QByteArray(name) + ' ' + QByteArray::number(location) + '\n';
}

void CShaderProgram::locateUniformLocations() {}

bool CShaderProgram::linkShaders()
{
    registerShaderResources();
    const struct
    {
        QOpenGLShader::ShaderTypeBit type;
        const QString& path;
    } stages[] = {
        {QOpenGLShader::Vertex, m_vertexPath},
        {QOpenGLShader::Geometry, m_geometryPath},
        {QOpenGLShader::Fragment, m_fragmentPath},
    };
    // First, so that the locations are part of the stages' text, which is
    // what the cache knows a linked program by; they take effect at the link.
    m_attributeLines.clear();
    bindAttributes();
    for (const auto& stage : stages) {
        if (stage.path.isEmpty())
            continue;
        QFile file(stage.path);
        if (!file.open(QIODevice::ReadOnly))
            return false;
        QByteArray source = file.readAll();
        // The defines and the attribute lines follow the #version line,
        // which must come first.
        const int lineEnd = source.indexOf('\n');
        source.insert(lineEnd < 0 ? source.size() : lineEnd + 1, m_defines + m_attributeLines);
        if (!addCacheableShaderFromSourceCode(stage.type, source))
            return false;
    }
    if (!link())
        return false;
    locateUniformLocations();
    return true;
}
