// The application preferences: defaults, quick values, persistence, formula
// variables and remote computers.

#include "core/preferences.h"

#include "core/credentialstore.h"
#include "core/debugger.h"
#include "core/namelists.h"

#include <algorithm>

#include <QRadialGradient>
#include <QSet>
#include <QSettings>

namespace {

// Each of these colours is the default in both the getter and the setter of its parameter, so the
// two agree on what an unset colour is.
const QColor DefaultAxesColor(255, 0, 0);
const QColor DefaultHighlightColor(255, 255, 255);
const QColor DefaultSelectColor(255, 0, 255);
const QColor DefaultOutlineColor(51, 153, 255);
const QColor DefaultPreviewColor(255, 153, 51);

// Computer 3 with "Port" gives "Remote.3.Port". The id stands in the second part, where the id
// listing of "Remote" and the clearing of "Remote.3" look for it.
QString remoteKey(long long id, const char* name)
{
    return QStringLiteral("Remote.%1.%2").arg(id).arg(QLatin1String(name));
}

// The key under which older versions kept a computer's password in the pack.
QString legacyPasswordKey(long long id)
{
    // Only takeLegacyPasswords() and savePreferences() use this key: the first empties it in the
    // live pack, the second fills it again in the saved copy for passwords still waiting to move.
    return remoteKey(id, "Password");
}

// Names the entry of a computer in the credential store, "Remote.3" for id 3. Writing, reading and
// removing share it; with another form, passwords stored earlier would no longer be found.
QString credentialKey(long long id)
{
    return QStringLiteral("Remote.%1").arg(id);
}

// The entries of the list at the indexes; indexes beyond its end are skipped.
QStringList entriesAt(const QStringList& list, const QVector<int>& indexes)
{
    QStringList entries;
    // A skipped index makes the result shorter, so its positions match those of the other lists
    // only while the variable lists have equal lengths.
    for (int i : indexes) {
        if (i < list.size())
            entries.append(list[i]);
    }
    return entries;
}

} // namespace

// ---- Construction, copies, quick values ------------------------------------

CPreferences::CPreferences()
{
    // Filled before initializeQuickData(), which builds the background brush and takes its
    // fallback colours from this list.
    m_defaultBGColorList = {QColor(105, 146, 182), QColor(81, 113, 150), QColor(16, 56, 121),
                            QColor(255, 255, 255)};
    m_dImageScale = 1.0;
    m_keyAcceleratorList = SKeyAccelerator::defaultTable();
    initializeQuickData();
}

// The delegated constructor supplies what the assignment does not carry over, such as the default
// background colours and the key bindings.
CPreferences::CPreferences(const CPreferences& other) : CPreferences()
{
    *this = other;
}

// The parameters travel as serialized bytes, and the quick values are then derived from them
// again. Variables, passwords and the image scale live outside the pack and are copied one by one,
// so a new member outside it needs its own line here.
CPreferences& CPreferences::operator=(const CPreferences& other)
{
    if (this == &other)
        return *this;
    loadFromByteArray(other.saveToByteArray(), -1.0);
    initializeQuickData();
    m_dImageScale = other.m_dImageScale;
    m_variableIdList = other.m_variableIdList;
    m_variablePositionList = other.m_variablePositionList;
    m_variableNameList = other.m_variableNameList;
    m_variableFormulaList = other.m_variableFormulaList;
    m_variableUsedList = other.m_variableUsedList;
    m_pendingPasswordList = other.m_pendingPasswordList;
    m_legacyPasswordList = other.m_legacyPasswordList;
    return *this;
}

CPreferences::~CPreferences() = default;

// Mirrors three "Data" parameters in atomics, which other threads can read without touching the
// pack. Relaxed order is enough for values that stand alone; a reader may see one of them new and
// another still old.
void CPreferences::refreshThreadValues()
{
    m_debugLevel.store(getParameterInt(QStringLiteral("Data.DebugLevel"), 0LL), std::memory_order_relaxed);
    m_memoryLimitByte.store(getParameterInt(QStringLiteral("Data.MemoryLimitByte"), 0LL), std::memory_order_relaxed);
    m_cgnsCheckTimeout.store(getParameterInt(QStringLiteral("Data.CgnsCheckTimeout"), 10LL), std::memory_order_relaxed);
}

// Refreshes all three mirrored values for a key that starts with "Data". The other quick values
// are not renewed here; they follow initializeQuickData() or their own setters.
void CPreferences::parameterSet(const QString& key)
{
    if (key.startsWith(QLatin1String("Data")))
        refreshThreadValues();
}

// Derives the quick values from the parameters. It has to run again whenever the whole pack is
// replaced, as the assignment and loadPreferences() do, or the members would keep the values of
// the old pack.
void CPreferences::initializeQuickData()
{
    updateBackgroundBrush();
    refreshThreadValues();

    m_bUseDisplayLists = getParameterBool(QStringLiteral("Basic.UseDisplayLists"), true);
    m_bHighlightSelectInAnalyze =
        getParameterBool(QStringLiteral("Display.HighlightSelectInAnalyze"), false);
    m_bHighlightSelectOutline = getParameterBool(QStringLiteral("Display.HighlightSelectOutline"), false);
    m_nPointSize = getParameterInt(QStringLiteral("Display.PointSize"), 8LL);
    // Rounded to single precision: a stored 2.1 becomes about 2.0999999, while 2.0 stays exact.
    m_dLineThickness = double(float(getParameterDouble(QStringLiteral("Display.LineThickness"), 2.0)));
    m_nSelectionArea = getParameterInt(QStringLiteral("Basic.SelectionArea"), 4LL);
    m_bShowAxes = getParameterBool(QStringLiteral("Display.ShowAxes"), true);
    const long long rotationAxis = getParameterInt(QStringLiteral("Display.RotationAxisVisibility"), 1LL);
    // The unsigned cast lets one comparison reject both sides: -1 turns into a huge number and
    // fails like 3 does, and both then read as 1.
    m_nRotationAxisVisibility = static_cast<unsigned long long>(rotationAxis) < 3 ? int(rotationAxis) : 1;
    m_bShowScaling = getParameterBool(QStringLiteral("Display.ShowScaling"), false);
    m_axesColor = getAxesColor();
    m_highlightColor = getHighlightColor();
    m_selectColor = getSelectColor();
    m_outlineColor = getOutlineColor();
    m_previewColor = getPreviewColor();
    m_bUseOutlineColor = getParameterBool(QStringLiteral("Basic.UseOutlineColor"), true);
    m_dMouseSensitivity = getParameterDouble(QStringLiteral("Basic.MouseSensitivity"), 0.06);
    m_dKeyboardSensitivity = getParameterDouble(QStringLiteral("Basic.KeyboardSensitivity"), 0.1);
    m_nZoomSensitivity = getParameterInt(QStringLiteral("Basic.ZoomSensitivity"), 50LL);
    m_bZoomOnMouse = getParameterBool(QStringLiteral("Basic.ZoomOnMouse"), true);
    m_bFlipZoomDirection = getParameterBool(QStringLiteral("Basic.FlipZoomDirection"), false);
    // Both index tables; a stored value outside them reads as the default.
    const long long keyPreset = getParameterInt(QStringLiteral("Basic.KeyPreset"), 0LL);
    m_nKeyPreset = keyPreset >= 0 && keyPreset < SKeyAccelerator::KeyPresetCount ? keyPreset : 0;
    const long long colormap = getParameterInt(QStringLiteral("Display.DefaultColormap"), 17LL);
    m_nDefaultColormap = colormap >= 0 && colormap < getColormapNameList().size() ? colormap : 17;
}

void CPreferences::updateBackgroundBrush()
{
    // Centre and radius are fractions of the painted shape. Its corners lie about 0.71 from the
    // centre, between the stops at 0.4 and 0.8, so the corner colour is a mix of the second and
    // third colours.
    QRadialGradient gradient(QPointF(0.5, 0.5), 1.0, QPointF(0.5, 0.5));
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0.0, getBackgroundColor(0));
    gradient.setColorAt(0.4, getBackgroundColor(1));
    gradient.setColorAt(0.8, getBackgroundColor(2));
    m_backgroundBrush = QBrush(gradient);
}

QColor CPreferences::getBackgroundColor(long long index) const
{
    const QColor def = index >= 0 && index < m_defaultBGColorList.size() ? m_defaultBGColorList[int(index)]
                                                                          : QColor(255, 255, 255);
    // The index goes into the key unchecked: 5 reads "Color.BG.5" and falls back to white, as it
    // has no entry in the default list.
    return getParameterColor(QStringLiteral("Color.BG.%1").arg(index), def);
}

void CPreferences::setBackgroundColor(long long index, QColor color)
{
    const QColor def = index >= 0 && index < m_defaultBGColorList.size() ? m_defaultBGColorList[int(index)]
                                                                          : QColor(255, 255, 255);
    // Changes the parameter only; the brush shows the new colour after updateBackgroundBrush().
    setParameter(QStringLiteral("Color.BG.%1").arg(index), color, def);
}

QColor CPreferences::getAxesColor() const
{
    return getParameterColor(QStringLiteral("Color.AxesColor"), DefaultAxesColor);
}

QColor CPreferences::getHighlightColor() const
{
    return getParameterColor(QStringLiteral("Color.HighlightColor"), DefaultHighlightColor);
}

QColor CPreferences::getSelectColor() const
{
    return getParameterColor(QStringLiteral("Color.SelectColor"), DefaultSelectColor);
}

QColor CPreferences::getOutlineColor() const
{
    return getParameterColor(QStringLiteral("Color.OutlineColor"), DefaultOutlineColor);
}

QColor CPreferences::getPreviewColor() const
{
    return getParameterColor(QStringLiteral("Color.PreviewColor"), DefaultPreviewColor);
}

// Writes the parameter and its quick copy together, so drawing code sees the new colour without
// initializeQuickData(). The four setters below keep the same pairing.
void CPreferences::setAxesColor(QColor color)
{
    setParameter(QStringLiteral("Color.AxesColor"), color, DefaultAxesColor);
    m_axesColor = color;
}

void CPreferences::setHighlightColor(QColor color)
{
    setParameter(QStringLiteral("Color.HighlightColor"), color, DefaultHighlightColor);
    m_highlightColor = color;
}

void CPreferences::setSelectColor(QColor color)
{
    setParameter(QStringLiteral("Color.SelectColor"), color, DefaultSelectColor);
    m_selectColor = color;
}

void CPreferences::setOutlineColor(QColor color)
{
    setParameter(QStringLiteral("Color.OutlineColor"), color, DefaultOutlineColor);
    m_outlineColor = color;
}

void CPreferences::setPreviewColor(QColor color)
{
    setParameter(QStringLiteral("Color.PreviewColor"), color, DefaultPreviewColor);
    m_previewColor = color;
}

// ---- Persistence ----------------------------------------------------------

QVector<long long> CPreferences::savePreferences(QString organisation, QString application) const
{
    // Passwords first: a password that older versions kept in the pack leaves
    // the settings only once the credential store holds the current secret.
    const QVector<long long> failed = applyPasswordChanges();

    // Works on a copy of the pack, so the passwords that have not reached the store are saved
    // again while the live pack stays without them. Leaving them out would lose them at the next
    // start.
    CDataPack data(*this);
    for (auto it = m_legacyPasswordList.cbegin(); it != m_legacyPasswordList.cend(); ++it)
        data.setParameter(legacyPasswordKey(it.key()), it.value(), QString());

    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisation, application);
    settings.setValue(QStringLiteral("data"), data.saveToByteArray());
    settings.setValue(QStringLiteral("variable/id"), m_variableIdList);
    settings.setValue(QStringLiteral("variable/name"), m_variableNameList);
    settings.setValue(QStringLiteral("variable/formula"), m_variableFormulaList);
    settings.setValue(QStringLiteral("variable/position"), m_variablePositionList);
    // One key per variable, counted by the id list; a missing entry is written as an empty list so
    // that it replaces an older value. Keys left from a longer earlier list do no harm, as loading
    // counts by the ids too.
    for (int i = 0; i < m_variableIdList.size(); ++i) {
        settings.setValue(QStringLiteral("variable/usedvar%1").arg(i),
                          i < m_variableUsedList.size() ? m_variableUsedList[i] : QStringList());
    }
    // Writes the changes out now instead of when the settings object is destroyed.
    settings.sync();
    return failed;
}

void CPreferences::loadPreferences(QString organisation, QString application)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, organisation, application);
    // With nothing saved yet, the present state is its own default, so the current parameters
    // survive the load.
    const QByteArray bytes = settings.value(QStringLiteral("data"), saveToByteArray()).toByteArray();
    loadFromByteArray(bytes, -1.0);
    initializeQuickData();

    m_variableIdList = settings.value(QStringLiteral("variable/id"), m_variableIdList).toStringList();
    m_variableNameList = settings.value(QStringLiteral("variable/name"), m_variableNameList).toStringList();
    m_variableFormulaList =
        settings.value(QStringLiteral("variable/formula"), m_variableFormulaList).toStringList();
    m_variablePositionList =
        settings.value(QStringLiteral("variable/position"), m_variablePositionList).toStringList();
    // Gathered in a new list because the old one still provides the fallback for each index.
    QVector<QStringList> used;
    for (int i = 0; i < m_variableIdList.size(); ++i) {
        const QStringList current = i < m_variableUsedList.size() ? m_variableUsedList[i] : QStringList();
        used.append(settings.value(QStringLiteral("variable/usedvar%1").arg(i), current).toStringList());
    }
    m_variableUsedList = used;

    // Needs the pack just loaded, since it lifts the old passwords out of it.
    takeLegacyPasswords();
    if (m_legacyPasswordList.isEmpty())
        return;

    // Move the passwords of older versions to the credential store; each
    // leaves the settings once the store confirmed it.
    const CCredentialStore store(credentialService());
    bool moved = false;
    // The loop removes entries from the member, so it walks over a copy.
    const QMap<long long, QString> legacy = m_legacyPasswordList;
    for (auto it = legacy.cbegin(); it != legacy.cend(); ++it) {
        QString error;
        if (store.writePassword(credentialKey(it.key()), it.value(), &error)) {
            m_legacyPasswordList.remove(it.key());
            moved = true;
        } else {
            Debugger()->Debug(QStringLiteral("The password of remote computer %1 stays in the "
                                             "settings: the credential store could not take it (%2)")
                                  .arg(it.key())
                                  .arg(error),
                              DebugLevelLow, false, false);
        }
    }
    // Saves at once so that the moved passwords leave the settings; those still waiting are tried
    // again and, if refused, written back. With nothing moved, the settings already hold the right
    // state.
    if (moved)
        savePreferences(organisation, application);
}

// Moves each non-empty password from the pack to the legacy list and blanks its parameter, so
// later copies or serializations of the pack do not carry it.
void CPreferences::takeLegacyPasswords()
{
    const QVector<long long> ids = getSubParameterIdList(QStringLiteral("Remote"));
    for (long long id : ids) {
        const QString key = legacyPasswordKey(id);
        const QString password = getParameterString(key, QString());
        if (password.isEmpty())
            continue;
        m_legacyPasswordList[id] = password;
        setParameter(key, QString(), QString());
    }
}

// Sends recorded changes to the store first and then the old passwords still waiting, and returns
// the ids that failed. It is const for savePreferences() and yet removes finished entries, so both
// lists have to be mutable.
QVector<long long> CPreferences::applyPasswordChanges() const
{
    if (m_pendingPasswordList.isEmpty() && m_legacyPasswordList.isEmpty())
        return {};
    const CCredentialStore store(credentialService());
    QSet<long long> failed;

    // Recorded changes: the last one per id. A change stays recorded until
    // the store confirmed it, so a later save tries again.
    const QMap<long long, QString> pending = m_pendingPasswordList;
    for (auto it = pending.cbegin(); it != pending.cend(); ++it) {
        QString error;
        // An empty password stands for removal, whether it comes from deleteRemoteServer() or from
        // setting an empty one.
        const bool done = it.value().isEmpty() ? store.removePassword(credentialKey(it.key()), &error)
                                               : store.writePassword(credentialKey(it.key()), it.value(), &error);
        if (!done) {
            Debugger()->Debug(QStringLiteral("The password change of remote computer %1 did not reach "
                                             "the credential store (%2)")
                                  .arg(it.key())
                                  .arg(error),
                              DebugLevelLow, false, false);
            failed.insert(it.key());
            continue;
        }
        // Dropped only if it is still the value just sent; one recorded in the meantime stays for
        // the next save.
        if (m_pendingPasswordList.value(it.key()) == it.value())
            m_pendingPasswordList.remove(it.key());
        // The change replaces the old password, which the loop below would otherwise write over
        // the new one.
        m_legacyPasswordList.remove(it.key());
    }

    // Passwords of older versions that an earlier load could not move yet.
    const QMap<long long, QString> legacy = m_legacyPasswordList;
    for (auto it = legacy.cbegin(); it != legacy.cend(); ++it) {
        // A recorded change outranks the old password: if computer 3 has a new one that the store
        // refused, sending the old one now would store an outdated secret. Its id is already among
        // the failed ones.
        if (m_pendingPasswordList.contains(it.key()))
            continue;
        if (store.writePassword(credentialKey(it.key()), it.value()))
            m_legacyPasswordList.remove(it.key());
        else
            failed.insert(it.key());
    }
    QVector<long long> ids(failed.cbegin(), failed.cend());
    // A QSet has no fixed order; sorting gives the caller the same sequence each time.
    std::sort(ids.begin(), ids.end());
    return ids;
}

QString CPreferences::credentialService()
{
    // Reads and writes meet under this one service name; changing it would cut the link to the
    // passwords already stored.
    return QStringLiteral("Orvel");
}

QString CPreferences::getRecentDirectory() const
{
    return getParameterString(QStringLiteral("IO.RecentDirectory"), QString());
}

void CPreferences::setRecentDirectory(QString directory)
{
    setParameter(QStringLiteral("IO.RecentDirectory"), directory, QString());
}

QStringList CPreferences::getRecentFiles() const
{
    return getParameterStringList(QStringLiteral("IO.RecentFiles"), QStringList());
}

void CPreferences::setRecentFiles(QStringList files)
{
    setParameter(QStringLiteral("IO.RecentFiles"), files, QStringList());
}

// ---- Formula variables ----------------------------------------------------

// The indexes, in increasing order, of the variables at the position.
QVector<int> CPreferences::variableIndexes(VariablePosition_e position) const
{
    // Positions are kept as decimal text, so the enum value is compared as text too: value 1
    // matches "1".
    const QString p = QString::number(int(position));
    QVector<int> indexes;
    for (int i = 0; i < m_variablePositionList.size(); ++i) {
        if (m_variablePositionList[i] == p)
            indexes.append(i);
    }
    return indexes;
}

QVector<long long> CPreferences::VariableIdList(VariablePosition_e position) const
{
    QVector<long long> ids;
    for (int i : variableIndexes(position)) {
        // Text that is not a decimal number becomes id 0 and keeps its place in the result.
        if (i < m_variableIdList.size())
            ids.append(m_variableIdList[i].toLongLong(nullptr, 10));
    }
    return ids;
}

QStringList CPreferences::VariableNameList(VariablePosition_e position) const
{
    return entriesAt(m_variableNameList, variableIndexes(position));
}

QStringList CPreferences::VariableFormulaList(VariablePosition_e position) const
{
    return entriesAt(m_variableFormulaList, variableIndexes(position));
}

// Returns the id followed by the variables that use it, directly or through others. If 2 and 3 use
// 1, and 4 uses 2, then asking for 1 gives 1, 2, 4, 3. The visited set lists each id once and ends
// the walk when formulas refer to each other in a circle.
QStringList CPreferences::EffectedVariable(QString id) const
{
    QStringList result{id};
    QSet<QString> visited{id};
    // Depth first, without recursion: each entry is an id whose users are
    // still to be listed, with the next variable index to look at.
    QVector<QPair<QString, int>> stack{{id, 0}};
    while (!stack.isEmpty()) {
        QPair<QString, int>& top = stack.last();
        bool descended = false;
        for (int a = top.second; a < m_variableUsedList.size() && a < m_variableIdList.size(); ++a) {
            const QString& user = m_variableIdList[a];
            if (!m_variableUsedList[a].contains(top.first) || visited.contains(user))
                continue;
            // Saved before the append below, which may move the stack's storage and leave the
            // reference top dangling. The search resumes after this variable once its own users
            // are done.
            top.second = a + 1;
            visited.insert(user);
            result.append(user);
            stack.append({user, 0});
            descended = true;
            break;
        }
        // No further users of this id, so the walk returns to the one that led here.
        if (!descended)
            stack.removeLast();
    }
    return result;
}

// Removes the variable and also those whose formulas depend on it, since they could no longer be
// evaluated. An unknown id changes nothing.
void CPreferences::RemoveVariableFormula(long long id)
{
    const QString x = QString::number(id);
    if (!m_variableIdList.contains(x))
        return;
    // Collected before the first removal, because the walk reads the lists that the loop shortens.
    const QStringList dependants = EffectedVariable(x);
    for (const QString& removed : dependants) {
        // Looked up anew each time, as a removal shifts the rest: after index 1 goes, the variable
        // that was at 3 is at 2.
        const int t = m_variableIdList.indexOf(removed);
        if (t < 0)
            continue;
        m_variableIdList.removeAt(t);
        // The lists are parallel but may be shorter than the id list, so each is checked by
        // itself.
        if (t < m_variablePositionList.size())
            m_variablePositionList.removeAt(t);
        if (t < m_variableNameList.size())
            m_variableNameList.removeAt(t);
        if (t < m_variableFormulaList.size())
            m_variableFormulaList.removeAt(t);
        if (t < m_variableUsedList.size())
            m_variableUsedList.removeAt(t);
    }
}

void CPreferences::UpdateVariableFormula(IVariable*)
{
}

void CPreferences::RemoveVariableFormula(IVariable*)
{
}

// ---- Remote computers -----------------------------------------------------

long long CPreferences::addRemoteServer(QString name, QString host, long long port, QString user,
                                        long long authenticationType, QString password, QString keyFile)
{
    const QVector<long long> ids = getSubParameterIdList(QStringLiteral("Remote"));
    // Ids 1, 2 and 5 give 6: gaps are not filled, which relies on the ids being listed in
    // increasing order. A deleted last id can come back.
    const long long id = ids.isEmpty() ? 1 : ids.last() + 1;
    setRemoteServerName(id, name);
    setRemoteServerHost(id, host);
    setRemoteServerPort(id, port);
    setRemoteServerUser(id, user);
    setRemoteServerAuthenticationType(id, authenticationType);
    // Also replaces a removal still recorded for a reused id, so the next save writes the new
    // password instead of deleting the entry.
    setRemoteServerPassword(id, password);
    setRemoteServerKeyFile(id, keyFile);
    return id;
}

void CPreferences::deleteRemoteServer(long long id)
{
    if (!getSubParameterIdList(QStringLiteral("Remote")).contains(id))
        return;
    clearSubParameter(QStringLiteral("Remote.%1").arg(id));
    // Records the removal; the store is reached at the next savePreferences().
    m_pendingPasswordList[id] = QString();
    // Otherwise a save could write the old password back and, with its key, bring the deleted
    // computer's id back.
    m_legacyPasswordList.remove(id);
}

QString CPreferences::getRemoteServerName(long long id) const
{
    return getParameterString(remoteKey(id, "Name"), QString());
}

QString CPreferences::getRemoteServerHost(long long id) const
{
    return getParameterString(remoteKey(id, "Host"), QString());
}

long long CPreferences::getRemoteServerPort(long long id) const
{
    return getParameterInt(remoteKey(id, "Port"), 0LL);
}

QString CPreferences::getRemoteServerUser(long long id) const
{
    return getParameterString(remoteKey(id, "User"), QString());
}

long long CPreferences::getRemoteServerAuthenticationType(long long id) const
{
    return getParameterInt(remoteKey(id, "AuthenticationType"), 0LL);
}

QString CPreferences::getRemoteServerKeyFile(long long id) const
{
    return getParameterString(remoteKey(id, "KeyFile"), QString());
}

// The newest source wins: a recorded change, then an old password still waiting, then the store. A
// recorded empty password is returned as empty even while the store holds the former one.
QString CPreferences::getRemoteServerPassword(long long id) const
{
    const auto pending = m_pendingPasswordList.constFind(id);
    if (pending != m_pendingPasswordList.cend())
        return pending.value();
    const auto legacy = m_legacyPasswordList.constFind(id);
    if (legacy != m_legacyPasswordList.cend())
        return legacy.value();

    QString password;
    QString error;
    // Only a failure of the store is logged; with any other result the password is returned as
    // readPassword() left it, and it starts out empty.
    if (CCredentialStore(credentialService()).readPassword(credentialKey(id), password, &error)
        == CCredentialStore::CredentialStoreFailed) {
        Debugger()->Debug(QStringLiteral("The password of remote computer %1 could not be read from "
                                         "the credential store (%2)")
                              .arg(id)
                              .arg(error),
                          DebugLevelLow, false, false);
    }
    return password;
}

void CPreferences::setRemoteServerName(long long id, QString value)
{
    setParameter(remoteKey(id, "Name"), value, QString());
}

void CPreferences::setRemoteServerHost(long long id, QString value)
{
    setParameter(remoteKey(id, "Host"), value, QString());
}

void CPreferences::setRemoteServerPort(long long id, long long value)
{
    setParameter(remoteKey(id, "Port"), value, 0LL);
}

void CPreferences::setRemoteServerUser(long long id, QString value)
{
    setParameter(remoteKey(id, "User"), value, QString());
}

void CPreferences::setRemoteServerAuthenticationType(long long id, long long value)
{
    setParameter(remoteKey(id, "AuthenticationType"), value, 0LL);
}

void CPreferences::setRemoteServerKeyFile(long long id, QString value)
{
    setParameter(remoteKey(id, "KeyFile"), value, QString());
}

// Takes effect at once for getRemoteServerPassword() but reaches the store only with
// savePreferences(). It does not go into the pack, and a second call before the save replaces the
// first.
void CPreferences::setRemoteServerPassword(long long id, QString password)
{
    m_pendingPasswordList[id] = password;
}

CPreferences* Preferences()
{
    // Created on the first call and shared by the whole process; callers must not delete it.
    static CPreferences preferences;
    return &preferences;
}
