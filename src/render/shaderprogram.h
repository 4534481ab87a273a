// CShaderProgram is the base of the GLSL programs the views draw with: it
// knows the resource files of its stages and compiles, binds and links them
// in the current GL context. Constructing one registers it with the shader
// manager under its kind.
#pragma once

#include "simulation/drawable.h"

#include <QByteArray>
#include <QOpenGLShaderProgram>
#include <QString>

class CShaderProgram : public QOpenGLShaderProgram
{
public:
    // An empty path leaves that stage out.
    CShaderProgram(Shader_e kind, const QString& vertexPath, const QString& geometryPath,
                   const QString& fragmentPath);
    ~CShaderProgram() override;

    // Fixes the attribute locations before linking.
    virtual void bindAttributes();
    // Looks the uniforms up after linking; the program is bound afterwards.
    virtual void locateUniformLocations();

    // Compiles the stages from their resources, binds the attributes, links
    // and locates the uniforms. False when a stage does not compile or the
    // program does not link; Qt's log says why.
    bool linkShaders();

    Shader_e getShaderKind() const { return m_eKind; }

protected:
    // A variant of another program: not registered, its stages compiled with
    // the given preprocessor lines after their #version line.
    CShaderProgram(Shader_e kind, const QString& vertexPath, const QString& geometryPath,
                   const QString& fragmentPath, const QByteArray& defines);

    Shader_e m_eKind;
    QString m_vertexPath;
    QString m_geometryPath;
    QString m_fragmentPath;
    QByteArray m_defines;
};
