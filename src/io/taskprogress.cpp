// ITaskProgress is the busy window of a background task.
#include "io/taskprogress.h"

namespace
{
ITaskProgress::Factory& installedFactory()
{
    static ITaskProgress::Factory factory;
    return factory;
}
} // namespace

ITaskProgress::~ITaskProgress() = default;

void ITaskProgress::installFactory(const Factory& factory)
{
    installedFactory() = factory;
}

ITaskProgress* ITaskProgress::create(const std::function<void()>& abort)
{
    const Factory& factory = installedFactory();
    return factory ? factory(abort) : nullptr;
}
