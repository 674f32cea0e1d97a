#include "Controls/progress_display.h"

uint8_t progress_suppressed = 0;

namespace {
bool g_open = false;
uint16_t g_value = 0;
} // namespace

void start_progress(const unsigned char* title) {
    (void)title;
    if (progress_suppressed) return;
    g_open = true;
    g_value = 0;
}

bool set_progress(uint16_t value) {
    if (progress_suppressed || !g_open) return false;
    g_value = value;
    return false;
}

void close_progress() {
    if (progress_suppressed) return;
    g_open = false;
}

bool progress_open() {
    return g_open;
}
uint16_t progress_value() {
    return g_value;
}
