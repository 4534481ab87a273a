// CReadingFile: the file an exception left last, per thread.
#include "core/readingfile.h"

#include <exception>

namespace {

thread_local QString t_interrupted;

} // namespace

CReadingFile::CReadingFile(const QString& path) : m_path(path), m_exceptions(std::uncaught_exceptions())
{
}

CReadingFile::~CReadingFile()
{
    // The innermost reader is left first and keeps its file.
    if (std::uncaught_exceptions() > m_exceptions && t_interrupted.isEmpty())
        t_interrupted = m_path;
}

QString CReadingFile::takeInterrupted()
{
    QString path;
    path.swap(t_interrupted);
    return path;
}
