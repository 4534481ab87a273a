// Counted handles on cached gradient fields.
#include "variables/gradientfieldref.h"

#include "variables/gradientfieldcache.h"
#include "variables/gradientfieldentry.h"
#include "variables/gradientquantityfield.h"

#include "core/debugger.h"

#include <QCoreApplication>
#include <QThread>

namespace
{

bool onApplicationThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    // Without an application object there is no thread to compare with, so any thread passes.
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

CGradientFieldEntry* CGradientFieldRef::acquireEntry(const SGradientFieldKey& key)
{
    // The earlier use is given back before the thread check, so a refused request also leaves the
    // handle empty.
    release();
    if (!onApplicationThread()) {
        Debugger()->Debug(QStringLiteral("CGradientFieldRef: a gradient field was requested off the application "
                                         "thread - refused"),
                          DebugLevelLow);
        return nullptr;
    }
    m_entry = GradientFieldCache().acquireEntry(key);
    return m_entry;
}

const CGradientFieldBase* CGradientFieldRef::acquire(const SGradientFieldKey& key)
{
    CGradientFieldEntry* entry = acquireEntry(key);
    const CGradientFieldBase* field = entry ? entry->getField() : nullptr;
    if (!field) {
        // The use was counted before the load was tried, so a failed load must give it back here.
        release();
        return nullptr;
    }
    m_field = field;
    return field;
}

const CGradientQuantityField* CGradientFieldRef::acquireQuantity(const SGradientFieldKey& key)
{
    CGradientFieldEntry* entry = acquireEntry(key);
    const CGradientQuantityField* field = entry ? entry->getQuantityField() : nullptr;
    if (!field) {
        // Also reached for a key that keeps the derivatives, since the entry then has no quantity
        // to return.
        release();
        return nullptr;
    }
    m_field = field;
    return field;
}

void CGradientFieldRef::release()
{
    // The members are cleared before the use is given back, so a second release, such as the
    // destructor's after an explicit one, finds null and does not count down twice.
    CGradientFieldEntry* entry = m_entry;
    m_entry = nullptr;
    m_field = nullptr;
    if (entry)
        GradientFieldCache().releaseEntry(entry);
}
