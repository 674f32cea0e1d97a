#pragma once
// The main event loop and the dispatcher that routes every event of the window layer: user events to the
// window records, null events to the program's idle work.
#include <cstdint>

#include "Platform/DAR32_14/dar_events.h"

struct window_record;

struct event_loop_state {
    uint8_t idle_work_due;
    uint8_t user_event_seen;
    uint32_t last_user_event_time;
    uint32_t sleep;
    uint32_t wait_sleep;
    uint32_t wait_start;
};

class Dispatcher {
public:
    virtual ~Dispatcher() = default;
    // 1: wait again at once, because the sleep asked for has not run out.
    virtual int DispatchEvent(event_record event, event_loop_state* state) = 0;
};

class MainDispatcher : public Dispatcher {
public:
    static MainDispatcher& Instance();
    int DispatchEvent(event_record event, event_loop_state* state) override;

private:
    MainDispatcher() = default;
    int idle_pass(event_record* event, event_loop_state* state, int first_step);
    void key_down(event_record* event);
    void update(event_record* event, event_loop_state* state);
    void activate(event_record* event);
    void common_tail();
};

// Runs until the quit flag is set.
void run_event_loop();
// One pass of the loop's inner wait and dispatch; false once the quit flag is set. For tests, which drive
// the loop a pass at a time.
bool run_event_loop_pass(event_loop_state* state);
int pass_key_to_window_object(window_record* record, event_record* event);
void refresh_liquid_ink_layers_of_current();

// Sleep of the default idle pass, in ticks.
constexpr uint32_t kDefaultIdleSleep = 30;
// Ticks without a user event before the deferred idle work starts.
constexpr uint32_t kDeferredWorkDelay = 150;
