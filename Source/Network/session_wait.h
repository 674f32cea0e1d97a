#pragma once
// Waits that serve the session while the user waits (leaving, a file's start being taken, a file on its
// way): each pass pumps the session as the main loop would and pauses 10 ms, the receive thread and the
// timer going on meanwhile. The ticks are the window layer's (60 a second), unless a test gives a clock
// of its own.
#include <cstdint>
#include <functional>

struct session_core;

struct session_wait_clock {
    uint32_t (*ticks)() = nullptr;
    void (*pause)() = nullptr;
};
// Null members take the window layer's ticks and a 10 ms sleep.
void set_session_wait_clock(const session_wait_clock& clock);
uint32_t session_wait_ticks();
void session_wait_pause();

// Serves the running session until `done` answers true or `limit` ticks have passed (0: no limit but
// the session's end); true when `done` ended the wait.
bool serve_session_until(const std::function<bool(session_core&)>& done, uint32_t limit);
