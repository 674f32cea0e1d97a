/*
 * Keeps one mode per tool kind in a table indexed by kind; has_mode guards both reading and
 * writing, so other kinds never reach it.
 */
#include "Palettes/tool_modes.h"

#include "Base/current_document.h"

namespace {
constexpr int16_t kFirstKind = 2, kLastKind = 8;
int16_t g_modes[kLastKind + 1] = {};

bool has_mode(int16_t kind) {
    return kind == kFirstKind || (kind >= 5 && kind <= kLastKind);
}
} // namespace

int16_t get_tool_mode() {
    return has_mode(current_tool_kind) ? g_modes[current_tool_kind] : 0;
}

void set_tool_mode(int16_t mode) {
    if (has_mode(current_tool_kind)) g_modes[current_tool_kind] = mode;
}
