// Two threads write one plain integer without a lock. ThreadSanitizer must
// report this race and make the process exit non-zero; the test is
// registered as expected to fail.
//
// Two threads of their own that meet before they write: a thread pool may
// run two short tasks one after the other on one thread, and a thread may end
// before the other starts with the library's own locks ordering the two. Either
// is no race at all, and the canary then passed as if ThreadSanitizer were
// blind. The meeting is a relaxed atomic, which orders nothing for the checker.
//
// The counter is volatile, so that each thread reads and writes it on every
// turn of its loop. A plain counter let the compiler fold the loop into one
// read and one write per thread, and the checker missed that pair in about
// one run in thirty.
#include <QThread>
#include <atomic>
#include <cstdio>
#include <memory>

static volatile long long g_counter = 0;
static std::atomic<int> g_arrived{0};

static void bump()
{
  g_arrived.fetch_add(1, std::memory_order_relaxed);
  while (g_arrived.load(std::memory_order_relaxed) < 2)
    QThread::yieldCurrentThread();
  for (int i = 0; i < 100000; ++i)
    g_counter = g_counter + 1;
}

int main()
{
  std::unique_ptr<QThread> a(QThread::create(bump));
  std::unique_ptr<QThread> b(QThread::create(bump));
  a->start();
  b->start();
  a->wait();
  b->wait();
  std::printf("counter %lld\n", g_counter);
  return 0;
}
