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

    // Fixes the attribute locations before linking, each through
    // bindAttribute.
    virtual void bindAttributes();
    // Looks the uniforms up after linking; the program is bound afterwards.
    virtual void locateUniformLocations();

    // Binds the attributes, compiles the stages from their resources, links
    // and locates the uniforms. False when a stage does not compile or the
    // program does not link; Qt's log says why. Qt keeps the linked program
    // in its disk cache under the stages' text, and a later start loads it
    // from there instead of compiling.
    bool linkShaders();

    Shader_e getShaderKind() const { return m_eKind; }

protected:
    // A variant of another program: not registered, its stages compiled with
    // the given preprocessor lines after their #version line.
    CShaderProgram(Shader_e kind, const QString& vertexPath, const QString& geometryPath,
                   const QString& fragmentPath, const QByteArray& defines);

    // Binds the attribute to the location and notes the pair in the text of
    // the stages: a program cached with other locations is not taken then.
    void bindAttribute(const char* name, int location);

    Shader_e m_eKind;
    QString m_vertexPath;
    QString m_geometryPath;
    QString m_fragmentPath;
    QByteArray m_defines;
    // One "// attribute NAME LOCATION" line for each binding of bindAttributes.
    QByteArray m_attributeLines;
};
