/*
 * Gathers change bits by OR until one take returns and zeroes them.
 */
#include "Base/suite_changes.h"

#include <utility>

namespace {
uint32_t g_suite_changes = 0;
}

void report_suite_changes(uint32_t flags) {
    g_suite_changes |= flags;
}

uint32_t take_suite_changes() {
    return std::exchange(g_suite_changes, 0u);
}
