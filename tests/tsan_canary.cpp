// Two pool threads write one plain integer without a lock. ThreadSanitizer
// must report this race and make the process exit non-zero; the test is
// registered as expected to fail.
#include <QtConcurrent/QtConcurrentRun>
#include <QThreadPool>
#include <cstdio>

static long long g_counter = 0;

static void bump()
{
  for (int i = 0; i < 100000; ++i)
    ++g_counter;
}

int main()
{
  QFuture<void> a = QtConcurrent::run(bump);
  QFuture<void> b = QtConcurrent::run(bump);
  a.waitForFinished();
  b.waitForFinished();
  std::printf("counter %lld\n", g_counter);
  return 0;
}
