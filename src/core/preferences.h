// The application preferences: a parameter pack of dotted keys ("Basic.",
// "Color.", "Display.", "Data.", "GUI.", "IO.", "Remote." and the module
// groups) saved with the platform settings store, plus cached copies of the
// values that drawing and input code read per frame, the key and mouse
// bindings, the user's formula variables and the remote computers, whose
// passwords live in the platform credential store and never in the pack.
#pragma once

#include "core/coreenums.h"
#include "core/datapack.h"
#include "core/keyaccelerator.h"

#include <QBrush>
#include <QColor>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>

class IVariable;

class CPreferences : public CDataPack
{
public:
    CPreferences();
    CPreferences(const CPreferences& other);
    CPreferences& operator=(const CPreferences& other);
    ~CPreferences() override;

    // Reloads the quick values and the background brush from the pack.
    virtual void initializeQuickData();

    // "Data.DebugLevel" and "Data.MemoryLimitByte" (bytes, 0: no limit) for
    // loading threads, which must not read the pack while the GUI thread
    // changes it: copies refreshed whenever either key is set or the
    // preferences are loaded.
    long long getDebugLevel() const { return m_debugLevel.load(std::memory_order_relaxed); }
    long long getMemoryLimitByte() const { return m_memoryLimitByte.load(std::memory_order_relaxed); }
    // "Data.CgnsCheckTimeout": the seconds the check of a CGNS file may take
    // (10), kept the same way for the loading threads.
    long long getCgnsCheckTimeout() const { return m_cgnsCheckTimeout.load(std::memory_order_relaxed); }

    void updateBackgroundBrush();
    // "Color.BG.%1": 0-2 the view background gradient, 3 exported images.
    QColor getBackgroundColor(long long index) const;
    void setBackgroundColor(long long index, QColor color);
    QColor getAxesColor() const;
    QColor getHighlightColor() const;
    QColor getSelectColor() const;
    QColor getOutlineColor() const;
    QColor getPreviewColor() const;
    // Write the colour under its "Color." key (nothing stored when it is the
    // built-in colour) and refresh the cached quick colour.
    void setAxesColor(QColor color);
    void setHighlightColor(QColor color);
    void setSelectColor(QColor color);
    void setOutlineColor(QColor color);
    void setPreviewColor(QColor color);

    // Writes the pack, the formula variables and the recorded password changes.
    // Returns the ids of the remote computers whose password change the
    // credential store did not take (in increasing order); those changes stay
    // recorded and the next save tries them again. The rest is saved regardless.
    QVector<long long> savePreferences(QString organisation, QString application) const;
    // Reads them back; absent values keep what is in memory. Passwords that
    // older versions kept in the pack move to the credential store.
    void loadPreferences(QString organisation, QString application);

    QString getRecentDirectory() const;
    void setRecentDirectory(QString directory);
    QStringList getRecentFiles() const;
    void setRecentFiles(QStringList files);

    // ---- Formula variables -------------------------------------------------
    QVector<long long> VariableIdList(VariablePosition_e position) const;
    QStringList VariableNameList(VariablePosition_e position) const;
    QStringList VariableFormulaList(VariablePosition_e position) const;
    // The id followed by every variable that uses it, directly or not, once each.
    QStringList EffectedVariable(QString id) const;
    // Removes the variable and every variable that depends on it; callers save.
    void RemoveVariableFormula(long long id);
    void UpdateVariableFormula(IVariable* variable);
    void RemoveVariableFormula(IVariable* variable);

    // ---- Remote computers ("Remote.%1.*") ----------------------------------
    long long addRemoteServer(QString name, QString host, long long port, QString user,
                              long long authenticationType, QString password, QString keyFile);
    void deleteRemoteServer(long long id);
    QString getRemoteServerName(long long id) const;
    QString getRemoteServerHost(long long id) const;
    long long getRemoteServerPort(long long id) const;
    QString getRemoteServerUser(long long id) const;
    long long getRemoteServerAuthenticationType(long long id) const;
    QString getRemoteServerKeyFile(long long id) const;
    // The password recorded in this object, else the credential store's secret.
    QString getRemoteServerPassword(long long id) const;
    void setRemoteServerName(long long id, QString value);
    void setRemoteServerHost(long long id, QString value);
    void setRemoteServerPort(long long id, long long value);
    void setRemoteServerUser(long long id, QString value);
    void setRemoteServerAuthenticationType(long long id, long long value);
    void setRemoteServerKeyFile(long long id, QString value);
    // Records the password in this object only; savePreferences hands it to
    // the credential store (an empty password removes the secret).
    void setRemoteServerPassword(long long id, QString password);

    // Service name of the credential-store entries; one entry per computer,
    // keyed "Remote.<id>".
    static QString credentialService();

    // ---- Fields ------------------------------------------------------------
    QVector<QColor> m_defaultBGColorList;
    QBrush m_backgroundBrush;

    // Quick values: cached copies of their keys, refreshed by initializeQuickData().
    bool m_bUseDisplayLists = true;
    bool m_bHighlightSelectInAnalyze = false;
    bool m_bHighlightSelectOutline = false;
    long long m_nPointSize = 8;
    double m_dLineThickness = 2.0;      // holds a single-precision value
    long long m_nSelectionArea = 4;
    bool m_bShowAxes = true;
    int m_nRotationAxisVisibility = 1;  // 0 hidden, 1 always, 2 while rotating
    bool m_bShowScaling = false;
    QColor m_axesColor;
    QColor m_highlightColor;
    QColor m_selectColor;
    QColor m_outlineColor;
    QColor m_previewColor;
    bool m_bUseOutlineColor = true;
    double m_dMouseSensitivity = 0.06;
    double m_dKeyboardSensitivity = 0.1;
    long long m_nZoomSensitivity = 50;
    bool m_bZoomOnMouse = true;
    bool m_bFlipZoomDirection = false;
    long long m_nKeyPreset = 0;
    long long m_nDefaultColormap = 17;

    // Rendering scale while a view renders an image at a higher resolution.
    double m_dImageScale = 1.0;
    // Index = Accelerator_e value * 5 + key preset.
    QVector<SKeyAccelerator> m_keyAcceleratorList;

    // The user's formula variables, parallel by index.
    QStringList m_variableIdList;
    QStringList m_variablePositionList;
    QStringList m_variableNameList;
    QStringList m_variableFormulaList;
    QVector<QStringList> m_variableUsedList;

protected:
    void parameterSet(const QString& key) override;

private:
    std::atomic<long long> m_debugLevel{0};
    std::atomic<long long> m_memoryLimitByte{0};
    std::atomic<long long> m_cgnsCheckTimeout{10};

    void refreshThreadValues();

    // Password changes not yet handed to the credential store, by computer id;
    // an empty text removes the secret.
    mutable QMap<long long, QString> m_pendingPasswordList;
    // Passwords that older versions kept in the pack and that have not reached
    // the credential store yet; they are written back to the settings until then.
    mutable QMap<long long, QString> m_legacyPasswordList;

    QVector<int> variableIndexes(VariablePosition_e position) const;
    // The ids whose change did not reach the store.
    QVector<long long> applyPasswordChanges() const;
    void takeLegacyPasswords();
};

CPreferences* Preferences();
