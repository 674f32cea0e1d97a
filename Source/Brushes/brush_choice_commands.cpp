#include "Brushes/brush_choice_commands.h"

#include "Brushes/brush_method_state.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_state.h"
#include "Commands/command_state.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/tracing_paper.h"
#include "Scripts/script_token.h"

namespace {
int16_t brush_submethod = 1;
uint8_t stamp_mode;
uint8_t erase_mode;
constexpr int16_t kPluginMethod = 8;
constexpr int16_t kSubmethodElement = 86;
constexpr int16_t kTracingPaperGroup = 11;

void clone_flag(uint8_t bit, uint8_t on, uint16_t slot, int16_t element) {
    current_variant.clone_flags =
        static_cast<uint8_t>(on ? (current_variant.clone_flags | bit) : (current_variant.clone_flags & ~bit));
    record_short_value(slot, on ? 1 : 0);
    set_element_short_value(element, on ? 1 : 0, true);
}
} // namespace

void set_brush_look_by_index(int16_t) {}

void set_brush_submethod(int16_t index) {
    brush_submethod = index;
    set_element_short_value(kSubmethodElement, index, false);
}

int16_t get_brush_submethod() {
    return brush_submethod;
}

void apply_brush_submethod() {
    if (get_brush_method() == kPluginMethod)
        current_variant.pen_type = static_cast<int16_t>(brush_submethod + 100);
}

void update_brush_method_controls() {
    brush_submethod = get_brush_method() == kPluginMethod ? 0 : 1;
    set_element_short_value(kSubmethodElement, brush_submethod, false);
    set_element_short_value(55, get_brush_method(), false);
    apply_brush_submethod();
}

void set_clone_type(int16_t type, int16_t record, int16_t force) {
    if (type < 0 || type > 8) type = 0;
    const bool changed = current_variant.clone_type != type;
    current_variant.clone_type = static_cast<uint8_t>(type);
    clone_point_count = clone_points_for_type(type);
    if (force || changed) {
        clone_offset_h = clone_offset_v = 0;
        clone_offset_pending_h = clone_offset_pending_v = 0;
    }
    // Mapped clone types draw the source through the clone points, which tracing paper would hide.
    if (type > 1 && tracing_paper_on) {
        tracing_paper_on = 0;
        set_command_enabled(kTracingPaperGroup, 0);
    }
    redraw_element(286, false);
    if (changed || record == 0) record_short_value(78, type);
    set_element_short_value(103, type, false);
}

void set_4_point_tiling(uint8_t on) {
    clone_flag(clone_4pt_tiling, on, 81, 0);
}
void set_copy_source_selection(uint8_t on) {
    clone_flag(clone_copy_source_selection, on, 80, 115);
}
void set_obey_source_selection(uint8_t on) {
    clone_flag(clone_obey_source_selection, on, 79, 258);
}

void set_rubber_stamp_mode(uint8_t mode) {
    stamp_mode = mode;
}
void set_eraser_mode(uint8_t mode) {
    erase_mode = mode;
}
uint8_t rubber_stamp_mode() {
    return stamp_mode;
}
uint8_t eraser_mode() {
    return erase_mode;
}
bool restore_default_rubber_stamp_variant() {
    return false;
}
bool restore_default_eraser_variant() {
    return false;
}
