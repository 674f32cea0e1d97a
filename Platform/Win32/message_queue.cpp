// The thread's message queue: sent and posted messages, input, paint and timer messages in the
// original's order of priority, and the waits that sleep in poll() until something arrives.
#include "Platform/Win32/win32_internal.h"
#include "Platform/Display/display.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <sys/eventfd.h>
#include <unistd.h>

namespace win32 {

namespace {
std::mutex g_post_mutex; // guards g_posted only: PostMessageA may come from another thread
std::deque<MSG> g_posted;
std::deque<MSG> g_input;
std::vector<timer> g_timers;
bool g_quit_pending = false;
int g_quit_code = 0;
int g_queue_limit = 256;
int g_wake_fd = -1;
DWORD g_message_time = 0;
POINT g_message_pos{0, 0};
UINT_PTR g_next_timer_id = 0x7FF0;
// Static initialisation runs on the main thread: the one that owns every window.
const std::thread::id g_main_thread = std::this_thread::get_id();
// Made before any other thread can post, so posting never races its creation.
const int g_wake_ready = (wake_read_fd(), 0);

bool matches(const MSG& m, HWND h, UINT lo, UINT hi) {
    if (h && m.hwnd != h && !IsChild(h, m.hwnd)) return false;
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

bool take(std::deque<MSG>& q, LPMSG out, HWND h, UINT lo, UINT hi, bool remove) {
    for (auto it = q.begin(); it != q.end(); ++it) {
        if (!matches(*it, h, lo, hi)) continue;
        *out = *it;
        if (remove) q.erase(it);
        return true;
    }
    return false;
}

void stamp(MSG& m) {
    m.time = DWORD(now_ms());
    GetCursorPos(&m.pt);
}

// Finds the next due timer and makes its WM_TIMER.
bool take_timer(LPMSG out, HWND h, UINT lo, UINT hi, bool remove) {
    uint64_t now = now_ms();
    for (timer& t : g_timers) {
        if (t.due_ms > now) continue;
        MSG m{t.hwnd, WM_TIMER, t.id, reinterpret_cast<LPARAM>(t.proc), 0, {}};
        if (!matches(m, h, lo, hi)) continue;
        stamp(m);
        *out = m;
        if (remove) t.due_ms = now + t.elapse;
        return true;
    }
    return false;
}

// One pass over the sources in the original's order. Input is fetched from the presenter first,
// and a waiting second process is answered, so both count as arrived.
bool find_message(LPMSG out, HWND h, UINT lo, UINT hi, bool remove) {
    instance_handle_ready();
    {
        std::lock_guard<std::mutex> lock(g_post_mutex);
        if (take(g_posted, out, h, lo, hi, remove)) return true;
    }
    if (g_input.empty()) pump_presenter_input();
    // A filtered look goes on through the presenter's events until one matches, as the original's
    // raw input queue would let it.
    for (int converted = 0;; ++converted) {
        if (take(g_input, out, h, lo, hi, remove)) return true;
        if (converted >= 256 || !display::current().has_pending()) break;
        pump_presenter_input();
    }
    if (g_quit_pending && ((lo == 0 && hi == 0) || (WM_QUIT >= lo && WM_QUIT <= hi))) {
        *out = MSG{nullptr, WM_QUIT, WPARAM(g_quit_code), 0, DWORD(now_ms()), {}};
        if (remove) g_quit_pending = false;
        return true;
    }
    if ((lo == 0 && hi == 0) || (WM_PAINT >= lo && WM_PAINT <= hi)) {
        if (HWND p = next_paint_window(); p && (!h || p == h || IsChild(h, p))) {
            *out = MSG{p, WM_PAINT, 0, 0, 0, {}};
            stamp(*out);
            return true;
        }
    }
    return take_timer(out, h, lo, hi, remove);
}

int next_timer_timeout() {
    if (g_timers.empty()) return -1;
    uint64_t now = now_ms(), best = UINT64_MAX;
    for (const timer& t : g_timers)
        best = std::min(best, t.due_ms);
    return best <= now ? 0 : int(std::min<uint64_t>(best - now, 0x7FFFFFFF));
}

void drain_wake() {
    if (g_wake_fd < 0) return;
    uint64_t v;
    while (read(g_wake_fd, &v, sizeof v) > 0) {
    }
}

bool anything_ready() {
    {
        std::lock_guard<std::mutex> lock(g_post_mutex);
        if (!g_posted.empty()) return true;
    }
    if (!g_input.empty() || g_quit_pending || display::current().has_pending()) return true;
    if (any_paint_pending()) return true;
    return next_timer_timeout() == 0;
}

// Sleeps until input, a posted message, a peer on the instance socket, a timer or the timeout.
// True when something may have arrived.
bool wait_for_input(int timeout_ms) {
    if (frame_dirty()) compose_and_present();
    for (;;) {
        if (anything_ready()) return true;
        int t = next_timer_timeout();
        int wait_ms = timeout_ms < 0 ? t : (t < 0 ? timeout_ms : std::min(t, timeout_ms));
        uint64_t start = now_ms();
        bool woke = display::current().wait(wait_ms, wake_read_fd(), instance_listen_fd());
        drain_wake();
        instance_handle_ready();
        if (woke || anything_ready()) return true;
        if (timeout_ms >= 0) {
            uint64_t passed = now_ms() - start;
            if (int64_t(passed) >= timeout_ms) return false;
            timeout_ms -= int(passed);
        } else if (wait_ms < 0) {
            // Nothing can ever arrive (headless with no descriptors and no timers): give up the wait
            // rather than hang.
            return false;
        }
    }
}
} // namespace

uint64_t now_ms() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

int wake_read_fd() {
    if (g_wake_fd < 0) g_wake_fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    return g_wake_fd;
}

void wake() {
    int fd = wake_read_fd();
    uint64_t one = 1;
    if (fd >= 0) (void)!write(fd, &one, sizeof one);
}

LRESULT send(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    window* w = find_window(h);
    if (!w || w->proxy || !w->proc) return 0;
    return w->proc(h, msg, wp, lp);
}

void post_input(const MSG& m) {
    g_input.push_back(m);
}

void drop_window_messages(HWND h) {
    {
        std::lock_guard<std::mutex> lock(g_post_mutex);
        std::erase_if(g_posted, [h](const MSG& m) { return m.hwnd == h; });
    }
    std::erase_if(g_input, [h](const MSG& m) {
        if (m.hwnd != h) return false;
        // A drop the system made for this window dies with it.
        if (m.message == WM_DROPFILES) GlobalFree(reinterpret_cast<HGLOBAL>(m.wParam));
        return true;
    });
}

void kill_window_timers(HWND h) {
    std::erase_if(g_timers, [h](const timer& t) { return t.hwnd == h; });
}

void reset_queue() {
    {
        std::lock_guard<std::mutex> lock(g_post_mutex);
        g_posted.clear();
    }
    g_input.clear();
    g_timers.clear();
    g_quit_pending = false;
    g_queue_limit = 256;
    drain_wake();
}

} // namespace win32

using namespace win32;

namespace {
thread_local DWORD g_last_error = 0;
}

DWORD GetLastError() { return g_last_error; }
void SetLastError(DWORD error) { g_last_error = error; }

LRESULT SendMessageA(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    window* w = find_window(h);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (w->proxy) {
        // Only a drop reaches another program; every other message on its window is refused.
        if (msg == WM_DROPFILES) return proxy_drop(*w, reinterpret_cast<HGLOBAL>(wp), false);
        SetLastError(ERROR_ACCESS_DENIED);
        return 0;
    }
    if (w->destroying && msg != WM_DESTROY && msg != WM_NCDESTROY) return 0;
    return send(h, msg, wp, lp);
}

BOOL PostMessageA(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    if (h && std::this_thread::get_id() == g_main_thread) {
        // Windows are main-thread state: another thread's post is checked when it is dispatched,
        // which drops messages of windows that are gone.
        window* w = find_window(h);
        if (!w) return FALSE;
        if (w->proxy)
            return msg == WM_DROPFILES ? BOOL(proxy_drop(*w, reinterpret_cast<HGLOBAL>(wp), true)) : FALSE;
    }
    MSG m{h, msg, wp, lp, DWORD(now_ms()), {}};
    {
        std::lock_guard<std::mutex> lock(g_post_mutex);
        if (g_posted.size() >= 10000) return FALSE; // a runaway poster must not eat the memory
        g_posted.push_back(m);
    }
    wake();
    return TRUE;
}

void PostQuitMessage(int exit_code) {
    g_quit_pending = true;
    g_quit_code = exit_code;
    wake();
}

BOOL PeekMessageA(LPMSG msg, HWND h, UINT lo, UINT hi, UINT remove) {
    if (!msg) return FALSE;
    if (!find_message(msg, h, lo, hi, (remove & PM_REMOVE) != 0)) return FALSE;
    g_message_time = msg->time;
    g_message_pos = msg->pt;
    return TRUE;
}

BOOL GetMessageA(LPMSG msg, HWND h, UINT lo, UINT hi) {
    if (!msg) return -1;
    if (h && !find_live_window(h)) return -1;
    for (;;) {
        if (find_message(msg, h, lo, hi, true)) {
            g_message_time = msg->time;
            g_message_pos = msg->pt;
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        if (!wait_for_input(-1)) {
            // Nothing can arrive any more (no presenter input, no timers, no peers): report an
            // error instead of sleeping for ever.
            if (!find_message(msg, h, lo, hi, true)) return -1;
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
    }
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN)) return FALSE;
    char c = last_key_character(int(msg->wParam));
    if (!c) return FALSE;
    PostMessageA(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, WPARAM(uint8_t(c)),
                 msg->lParam);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, DWORD(now_ms()));
        return 0;
    }
    if (!msg->hwnd) return 0;
    window* w = find_live_window(msg->hwnd);
    if (!w) return 0;
    LRESULT r = send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
    // A paint the procedure left unanswered would come back for ever: the default validates it.
    if (msg->message == WM_PAINT && (w = find_live_window(msg->hwnd)) && w->has_update && !w->in_paint) {
        w->has_update = false;
        w->erase_pending = false;
    }
    return r;
}

BOOL WaitMessage() {
    wait_for_input(-1);
    return TRUE;
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD timeout_ms, DWORD) {
    if (count != 0) return WAIT_FAILED;
    int t = timeout_ms == INFINITE ? -1 : int(std::min<DWORD>(timeout_ms, 0x7FFFFFFF));
    return wait_for_input(t) ? WAIT_OBJECT_0 + count : WAIT_TIMEOUT;
}

BOOL SetMessageQueue(int size) {
    return size > 0 && size <= g_queue_limit;
}

void win32_set_message_queue_limit(int max_size) {
    g_queue_limit = max_size;
}

UINT_PTR SetTimer(HWND h, UINT_PTR id, UINT elapse_ms, TIMERPROC proc) {
    if (h && !find_live_window(h)) return 0;
    elapse_ms = std::clamp<UINT>(elapse_ms, 10, 0x7FFFFFFF);
    if (!h) id = ++g_next_timer_id;
    for (timer& t : g_timers)
        if (t.hwnd == h && t.id == id) {
            t.elapse = elapse_ms;
            t.due_ms = now_ms() + elapse_ms;
            t.proc = proc;
            return h ? 1 : id;
        }
    g_timers.push_back(timer{h, id, elapse_ms, now_ms() + elapse_ms, proc});
    return h ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND h, UINT_PTR id) {
    size_t before = g_timers.size();
    std::erase_if(g_timers, [&](const timer& t) { return t.hwnd == h && t.id == id; });
    // A timer that was due but not yet taken must not fire after it was killed: timers are made into
    // messages only when taken, so nothing is left behind.
    return g_timers.size() != before;
}

DWORD GetMessageTime() {
    return g_message_time;
}
DWORD GetMessagePos() {
    return DWORD(MAKELONG(WORD(g_message_pos.x), WORD(g_message_pos.y)));
}

DWORD GetTickCount() {
    return DWORD(now_ms());
}

int win32_wake_fd() {
    return wake_read_fd();
}
