// Counted handles on cached gradient fields.
#include "variables/gradientfieldref.h"

#include "variables/gradientfieldcache.h"
#include "variables/gradientfieldentry.h"

#include "core/debugger.h"

#include <QCoreApplication>
#include <QThread>

namespace
{

bool onApplicationThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

const CGradientFieldBase* CGradientFieldRef::acquire(const SGradientFieldKey& key)
{
    release();
    if (!onApplicationThread()) {
        Debugger()->Debug(QStringLiteral("CGradientFieldRef: a gradient field was requested off the application "
                                         "thread - refused"),
                          DebugLevelLow);
        return nullptr;
    }
    CGradientFieldEntry* entry = GradientFieldCache().acquireEntry(key);
    CGradientFieldBase* field = entry->getField();
    m_entry = entry;
    if (!field) {
        release();
        return nullptr;
    }
    m_field = field;
    return m_field;
}

void CGradientFieldRef::release()
{
    CGradientFieldEntry* entry = m_entry;
    m_entry = nullptr;
    m_field = nullptr;
    if (entry)
        GradientFieldCache().releaseEntry(entry);
}
