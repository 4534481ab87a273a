// CMemoryShortage is an allocation failure that names the work that needed
// the memory ("the plane cut of Block 1"), so that whoever catches it far
// from that work can tell the user "Not enough memory for the plane cut of
// Block 1." It is a std::bad_alloc: code that handles allocation failures
// handles it too.
#pragma once

#include <QByteArray>
#include <QString>

#include <new>
#include <utility>

class CMemoryShortage : public std::bad_alloc
{
public:
    explicit CMemoryShortage(const QString& work);

    // The message, UTF-8.
    const char* what() const noexcept override;
    const QString& work() const { return m_work; }
    // "Not enough memory for <work>."
    QString message() const { return messageFor(m_work); }

    static QString messageFor(const QString& work);
    // The message of an allocation failure: a shortage's own, else one that
    // names the work given.
    static QString messageFor(const std::bad_alloc& failure, const QString& work);

    // Runs work; an allocation failure in it leaves as a shortage naming
    // what (one that already names its work keeps that name).
    template <class Work>
    static auto naming(const QString& what, Work&& work) -> decltype(work())
    {
        try {
            return std::forward<Work>(work)();
        } catch (const CMemoryShortage&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw CMemoryShortage(what);
        }
    }

private:
    QString m_work;
    QByteArray m_what;
};
