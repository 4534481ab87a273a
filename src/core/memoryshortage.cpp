// CMemoryShortage: an allocation failure with the name of its work.
#include "core/memoryshortage.h"

// Builds the message once, as UTF-8 bytes kept in the object, so what() can return a pointer
// without allocating while memory is short; messageFor() keeps the work that a caught shortage
// already names.
CMemoryShortage::CMemoryShortage(const QString& work)
    : m_work(work), m_what(messageFor(work).toUtf8())
{
}

const char* CMemoryShortage::what() const noexcept
{
    return m_what.constData();
}

QString CMemoryShortage::messageFor(const QString& work)
{
    return QStringLiteral("Not enough memory for %1.").arg(work);
}

QString CMemoryShortage::messageFor(const std::bad_alloc& failure, const QString& work)
{
    if (const auto* shortage = dynamic_cast<const CMemoryShortage*>(&failure))
        return shortage->message();
    return messageFor(work);
}
