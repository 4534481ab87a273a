// The program registry and the global colours of the surface and vector programs.
#include "render/shadermanager.h"

#include "core/preferences.h"
#include "render/silhouetteshaderprogram.h"
#include "render/surfaceshaderprogram.h"
#include "render/vectorshaderprogram.h"

CShaderManager::CShaderManager() = default;

CShaderManager::~CShaderManager() = default;

void CShaderManager::initShaders()
{
    // The pointer is not kept here: the base constructor hands the new program to addShader, which
    // puts it in m_shaderList.
    new CSurfaceShaderProgram();
    new CVectorShaderProgram();
    new CSilhouetteShaderProgram();
}

void CShaderManager::addShader(Shader_e kind, CShaderProgram* program)
{
    // The first program of a kind wins; a later one is neither stored nor deleted here.
    if (m_shaderKindList.contains(kind))
        return;
    // Both lists grow together, so an index found in one is valid in the other, as getShader
    // needs.
    m_shaderKindList.append(kind);
    m_shaderList.append(program);
}

CShaderProgram* CShaderManager::getShader(Shader_e kind) const
{
    const int index = m_shaderKindList.indexOf(kind);
    return index < 0 ? nullptr : m_shaderList.at(index);
}

bool CShaderManager::linkShaders()
{
    for (CShaderProgram* program : qAsConst(m_shaderList)) {
        // Skipping linked programs lets a repeated call take up again at the one that failed.
        if (program->isLinked())
            continue;
        if (!program->linkShaders())
            return false;
    }
    return true;
}

void CShaderManager::initGlobalData()
{
    const CPreferences* preferences = Preferences();
    for (Shader_e kind : {SHADER_SURFACE, SHADER_VECTOR}) {
        // The cast also yields null for an unregistered kind, which is then skipped.
        auto* program = dynamic_cast<CSurfaceShaderProgram*>(getShader(kind));
        // Uniform values go to the bound program, and linkShaders looks up their locations, so it
        // has to run first.
        if (!program || !program->bind())
            continue;
        program->setColorUniform(UNIFORM_HIGHLIGHT_COLOR, preferences->m_highlightColor);
        program->setColorUniform(UNIFORM_SELECT_COLOR, preferences->m_selectColor);
        program->setColorUniform(UNIFORM_OUTLINE_COLOR, preferences->m_outlineColor);
        program->setColorUniform(UNIFORM_NAN_COLOR, QColor(255, 102, 178));
        program->setColorUniform(UNIFORM_PREVIEW_COLOR, preferences->m_previewColor);
        program->setUseOutlineColor(preferences->m_bUseOutlineColor ? 1.0f : 0.0f);
        program->release();
    }
}

CShaderManager* ShaderManager()
{
    // Built on the first call, so it exists before the first program registers.
    static CShaderManager manager;
    return &manager;
}
