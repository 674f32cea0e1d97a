#pragma once
// The one progress indicator of long operations: a small window (dialog 99) with a message and a marker
// moving along a track, shown only when an operation takes noticeably long. Levels nest: closing one gives
// the enclosing level its message and marker back. While progress_suppressed is set, opening, advancing
// and closing do nothing.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

extern uint8_t progress_suppressed;

constexpr int16_t kProgressDialog = 99;
constexpr int16_t kProgressTrackItem = 3;
constexpr uint32_t kProgressDelayTicks = 90;    // a delayed window opens on the first call after this
constexpr uint16_t kProgressLateValue = 0xC000; // an operation this far along by then shows no window
constexpr int16_t kProgressLevels = 15;

// Opens a level with a length-prefixed message; delayed: the window opens on the first set_progress
// more than 90 ticks later (unless the operation is three quarters done by then).
void open_progress(ConstStringPtr message, bool delayed);
// open_progress delayed: the form almost every caller uses.
void start_progress(ConstStringPtr message);
// Shows value of 65535 (the marker never moves back); true when test_cancel is set and the user asked to
// stop (Escape or Command-period).
bool set_progress(uint16_t value, bool test_cancel);
// The same for a fraction, clamped to 0..1 (not a number counts as 1).
bool set_progress_fraction(double fraction, bool test_cancel);
void close_progress();

// A level titled by a text of the message list (string list 1), open while the object lives: the form of
// an operation that shows its progress from start to end in one scope.
class scoped_progress {
  public:
    explicit scoped_progress(int16_t title_message);
    ~scoped_progress() { close_progress(); }
    scoped_progress(const scoped_progress&) = delete;
    scoped_progress& operator=(const scoped_progress&) = delete;
};

// State for callers and tests: the open depth, the window of the current level (null when none or still
// pending), its last value and marker position.
int16_t progress_depth();
struct layer_window;
layer_window* progress_window();
uint16_t progress_value();
int16_t progress_marker_position();
// The last value a caller passed to set_progress while a level was open.
uint16_t progress_last_requested();
