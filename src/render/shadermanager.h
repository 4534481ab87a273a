// CShaderManager is the process-wide registry of the GLSL programs, one per
// kind: it creates them, links them in the views' GL context and sets their
// global colours from the preferences.
#pragma once

#include "simulation/drawable.h"

#include <QVector>

class CShaderProgram;

class CShaderManager
{
public:
    CShaderManager();
    // Releases the lists only; the programs live until the process ends.
    ~CShaderManager();

    // Creates the surface, vector and silhouette programs, which register
    // themselves. Called once, before any view exists.
    void initShaders();
    // Registers a program unless its kind is registered already, in which
    // case the new one is ignored.
    void addShader(Shader_e kind, CShaderProgram* program);
    // The program of the kind, or null.
    CShaderProgram* getShader(Shader_e kind) const;

    // Links every program not linked yet, in registration order; false at
    // the first that fails. The views' GL context must be current.
    bool linkShaders();
    // Sets the highlight, select, outline, preview and missing-value colours
    // and the outline-colour switch of the surface and vector programs from
    // the preferences.
    void initGlobalData();

    QVector<Shader_e> m_shaderKindList;
    QVector<CShaderProgram*> m_shaderList;
};

CShaderManager* ShaderManager();
