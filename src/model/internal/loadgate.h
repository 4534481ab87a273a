// CLoadGate hands the arrays of a lazily loaded storage over to reading
// threads: the element count becomes visible only once a load is complete
// (published with release/acquire ordering), readers pin the arrays while
// they read them, and the arrays are freed only when no reader is inside.
#pragma once

#include <atomic>
#include <thread>

class CLoadGate
{
public:
    // Pins the arrays for the calling thread and answers the published count
    // (0: nothing complete is held; the arrays must not be touched). Every
    // enter is paired with one leave, whatever it answered.
    long long enter()
    {
        m_readers.fetch_add(1, std::memory_order_seq_cst);
        return m_published.load(std::memory_order_seq_cst);
    }
    void leave() { m_readers.fetch_sub(1, std::memory_order_release); }

    // The count readers may use now, without a pin.
    long long published() const { return m_published.load(std::memory_order_acquire); }

    // Makes arrays of n complete elements visible (n 0: none).
    void publish(long long n) { m_published.store(n, std::memory_order_seq_cst); }

    // Takes the arrays away from readers and waits until every reader that
    // pinned them has left; readers then never pin them again. Readers hold a
    // pin only for a plain read, so the wait is short.
    void withdraw()
    {
        m_published.store(0, std::memory_order_seq_cst);
        while (m_readers.load(std::memory_order_seq_cst) != 0)
            std::this_thread::yield();
    }

    // Takes the arrays away only when no reader is inside them; otherwise
    // leaves them published and answers false. Never waits.
    bool tryWithdraw()
    {
        const long long count = m_published.exchange(0, std::memory_order_seq_cst);
        if (m_readers.load(std::memory_order_seq_cst) == 0)
            return true;
        m_published.store(count, std::memory_order_seq_cst);
        return false;
    }

    // The thread running the storage's load: its writes go to arrays that
    // are published only when the load has succeeded.
    void beginLoad() { m_loader.store(std::this_thread::get_id(), std::memory_order_relaxed); }
    void endLoad() { m_loader.store(std::thread::id(), std::memory_order_relaxed); }
    bool isLoadingThread() const { return m_loader.load(std::memory_order_relaxed) == std::this_thread::get_id(); }

    // Pins the arrays, loading them with load() (true: loaded) first when
    // nothing is published. A load that publishes, or finds the arrays
    // published, pins them for the thread that asked (grantPin, under the
    // storage's load lock), so eviction cannot take them before the read.
    // Answers the pinned count; 0 when they could not be loaded (then
    // nothing is pinned).
    template <class Load>
    long long enterLoaded(Load load)
    {
        for (int attempt = 0; attempt < kLoadAttempts; ++attempt) {
            const long long count = enter();
            if (count > 0)
                return count;
            leave();
            t_pinRequest = this;
            const bool loaded = load();
            const bool granted = t_pinGranted == this;
            t_pinRequest = nullptr;
            t_pinGranted = nullptr;
            if (granted) {
                const long long published = m_published.load(std::memory_order_seq_cst);
                if (published > 0)
                    return published;
                leave();
            }
            if (!loaded)
                return 0;
        }
        return 0;
    }

    // Called by the storage's load under its load lock while the arrays are
    // complete and about to be (or already) published: pins them for the
    // calling thread when it asked for that in enterLoaded.
    void grantPin()
    {
        if (t_pinRequest != this)
            return;
        m_readers.fetch_add(1, std::memory_order_seq_cst);
        t_pinRequest = nullptr;
        t_pinGranted = this;
    }

    // A pin for one read of published arrays: count() is the published count
    // at entry (0: nothing to read).
    class CPin
    {
    public:
        explicit CPin(CLoadGate& gate) : m_gate(gate), m_count(gate.enter()) {}
        ~CPin() { m_gate.leave(); }
        CPin(const CPin&) = delete;
        CPin& operator=(const CPin&) = delete;
        long long count() const { return m_count; }

    private:
        CLoadGate& m_gate;
        long long m_count;
    };

    // A pin for one read that loads first when needed (enterLoaded).
    class CLoadedPin
    {
    public:
        template <class Load>
        CLoadedPin(CLoadGate& gate, Load load) : m_gate(gate), m_count(gate.enterLoaded(load))
        {
        }
        ~CLoadedPin()
        {
            if (m_count > 0)
                m_gate.leave();
        }
        CLoadedPin(const CLoadedPin&) = delete;
        CLoadedPin& operator=(const CLoadedPin&) = delete;
        long long count() const { return m_count; }

    private:
        CLoadGate& m_gate;
        long long m_count;
    };

private:
    // Loads tried before a read gives up (each answered "loaded" but the
    // arrays were gone again before the read, which a pin granted by the
    // load prevents; kept as a bound all the same).
    static constexpr int kLoadAttempts = 4;

    static inline thread_local const CLoadGate* t_pinRequest = nullptr;
    static inline thread_local const CLoadGate* t_pinGranted = nullptr;

    std::atomic<long long> m_published{0};
    std::atomic<long long> m_readers{0};
    std::atomic<std::thread::id> m_loader{};
};
