#include "Brushes/pen_variants.h"

namespace {
bool g_repeating_dab_fill = false;
}

void choose_pen_variant(const void* event_data) { (void)event_data; }
void stop_repeating_dab_fill() { g_repeating_dab_fill = false; }
