#pragma once
// The progress display of long operations. While progress_suppressed is set every call does nothing.
#include <cstdint>

extern uint8_t progress_suppressed;

// Opens the display with a length-prefixed title.
void start_progress(const unsigned char* title);
// Advances it to value of 65535; answers true when the user asked to cancel.
bool set_progress(uint16_t value);
void close_progress();
// State for the caller and for tests: whether a display is open, and its last value.
bool progress_open();
uint16_t progress_value();
