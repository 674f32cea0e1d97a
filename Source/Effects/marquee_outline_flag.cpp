#include "Effects/marquee_outline_flag.h"

namespace {
bool g_outline_up_to_date = false;
} // namespace

void invalidate_marquee() {
    g_outline_up_to_date = false;
}

bool marquee_outline_up_to_date() {
    return g_outline_up_to_date;
}

void set_marquee_outline_up_to_date() {
    g_outline_up_to_date = true;
}
