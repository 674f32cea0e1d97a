/*
 * Holds the wand's settings and turns each change of tolerance or feather into the integer
 * thresholds the colour sets work with. A setter stores the 16.16 value, shows it and runs
 * derive_thresholds, which also marks the membership set stale so that the next lookup rebuilds
 * it. The sliders write straight into g_magic_wand through the bound pointers, so their move
 * actions must run afterwards. The remaining functions clear and free wand bitmaps and send the
 * selection's corners to the Info read-outs.
 */
#include "Selections/selection_tool_settings.h"

#include <cstring>
#include <string_view>

#include "Controls/element_ids.h"
#include "Controls/tool_info_fields.h"
#include "Controls/ui_elements.h"
#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/canvas_selection.h"
#include "Selections/selection_state.h"
#include "Selections/wand_color_sets.h"

// The thresholds are those derive_thresholds would give for tolerance 32 and feather 0: 32 / 4 = 8
// and 255 - 0 = 255.
magic_wand_settings g_magic_wand{32 << 16, 0, 1, 1, {8, 8, 8, 255, 255, 255}, 0};

namespace {
int16_t whole(int32_t value) {
    // Rounds to the nearest integer with halves going up; the sum is 64-bit because adding 0x8000
    // near the top of int32_t would overflow.
    return static_cast<int16_t>((static_cast<int64_t>(value) + 0x8000) >> 16);
}

void derive_thresholds() {
    for (int i = 0; i < 3; ++i) {
        g_magic_wand.thresholds[i] = static_cast<int16_t>(whole(g_magic_wand.tolerance) / 4);
        g_magic_wand.thresholds[3 + i] = static_cast<int16_t>(255 - whole(g_magic_wand.color_feather));
    }
    // The sample set is allocated on first use, so it can still be null here.
    if (wand_color_set* sample = g_wand_sets.sample)
        for (int i = 0; i < 3; ++i)
            sample->radius[i] = g_magic_wand.thresholds[i];
    g_wand_sets.membership_current = false;
}
} // namespace

void set_wand_tolerance(int32_t value) {
    g_magic_wand.tolerance = value;
    set_element_value(kElementWandTolerance, value, false);
    derive_thresholds();
}

void set_wand_feather(int32_t value) {
    g_magic_wand.color_feather = value;
    set_element_value(kElementWandColorFeather, value, false);
    derive_thresholds();
}

void wand_tolerance_slider_moved() {
    // The slider has already changed the setting in place; passing it back through the setter is
    // what updates the thresholds.
    set_wand_tolerance(g_magic_wand.tolerance);
    set_element_value(kElementWandTolerance, g_magic_wand.tolerance, true);
}

void wand_feather_slider_moved() {
    set_wand_feather(g_magic_wand.color_feather);
    set_element_value(kElementWandColorFeather, g_magic_wand.color_feather, true);
}

int32_t* bind_wand_tolerance() {
    return &g_magic_wand.tolerance;
}

int32_t* bind_wand_feather() {
    return &g_magic_wand.color_feather;
}

int32_t* bind_wand_slider(const unsigned char* command) {
    if (command == nullptr) return nullptr;
    // The leading length byte bounds the name, so it needs no terminator.
    const std::string_view name(reinterpret_cast<const char*>(command + 1), command[0]);
    if (name == "Set Wand Tolerance") return bind_wand_tolerance();
    if (name == "Set Wand Color Feather") return bind_wand_feather();
    return nullptr;
}

void clear_wand_bitmap(wand_bitmap* bitmap) {
    if (bitmap == nullptr || bitmap->data == nullptr || bitmap->size <= 0) return;
    std::memset(bitmap->data, 0, static_cast<size_t>(bitmap->size));
}

wand_bitmap* free_wand_bitmap(wand_bitmap* bitmap) {
    if (bitmap == nullptr) return nullptr;
    free_ptr(reinterpret_cast<Ptr>(bitmap->data));
    free_ptr(reinterpret_cast<Ptr>(bitmap));
    return nullptr;
}

void set_wand_antialias(uint8_t on) {
    g_magic_wand.antialias = on ? 1 : 0;
    set_element_state(kElementWandAntialias, on != 0, false);
}

void set_wand_contiguous(uint8_t on) {
    g_magic_wand.contiguous = on ? 1 : 0;
    set_element_state(kElementWandContiguous, on != 0, false);
}

void clear_path() {}
void record_rect_selection(const Rect*, int16_t) {}

void update_selection_fields(int16_t redraw) {
    canvas* c = current_canvas;
    Rect r{0, 0, 0, 0};
    // The canvas is dereferenced only for kinds 1 and 2.
    switch (selection_kind(c)) {
    case 1:
        r = c->op_rect;
        break;
    case 2:
        r = c->selection_bounds;
        break;
    default:
        break;
    }
    update_info_for_selection_tools(info_point_word(Point{r.top, r.left}),
                                    info_point_word(Point{r.bottom, r.right}), redraw != 0);
}
