#include "Brushes/look_library.h"

namespace {
int16_t g_look_refnum = -1;
int16_t g_look_volume = 0;
} // namespace

int16_t look_library_refnum() {
    return g_look_refnum;
}
int16_t look_library_volume() {
    return g_look_volume;
}

void set_look_library(int16_t refnum, int16_t volume) {
    g_look_refnum = refnum;
    g_look_volume = volume;
}
