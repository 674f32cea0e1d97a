/*
 * Gives the rubber stamp and the eraser variants of their own, which are the target of the stroke
 * variant swap while the tool is in hand. A tool change first writes the old tool's target to its
 * user copy and ends the swap, then loads the new tool's variant. The variant names follow from
 * the switches, so flipping a switch of the current tool must run as save, flip, load. The rubber
 * stamp also borrows the category selector, and two flags keep that choice and the tool change
 * from setting each other off.
 */
#include "Brushes/tool_variants.h"

#include <cstring>
#include <filesystem>
#include <vector>

#include "Base/current_document.h"
#include "Brushes/brush_keys.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/brush_variant.h"
#include "Brushes/clone_points.h"
#include "Brushes/variant_swap.h"
#include "Controls/element_groups.h"
#include "Controls/tool_property_bar.h"
#include "Palettes/palette_pages.h"
#include "Palettes/radio_group.h"
#include "Palettes/tool_selection.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_string.h"
#include "Strokes/stroke_input.h"

uint8_t rubber_stamp_active = 1;
uint8_t brush_tool_switch = 1;
uint8_t brush_category_pending = 0;

namespace {

constexpr int16_t kToolNames = 1004;

// These records live at file scope because the swap is given their address on loading and asked
// for its target in a later call, on saving.
BrushVariant g_stamp_variant;
BrushVariant g_eraser_variant;
uint8_t g_stamp_switch = 0;
uint8_t g_eraser_mode = 0;
uint8_t g_eraser_alternate = 0;
// The user's category while the rubber stamp's is shown in the category selector.
uint8_t g_saved_category[64] = {};
constexpr int16_t kEraserPage = 14;
constexpr int16_t kRubberStampCategoryItem = 3;

void string_of_list(uint8_t* out, int16_t item) {
    get_indexed_pstring(out, kToolNames, item);
}

} // namespace

void rubber_stamp_names(uint8_t* category, uint8_t* variant) {
    string_of_list(category, 3);
    string_of_list(variant, g_stamp_switch ? 5 : 4);
}

void eraser_names(uint8_t* category, uint8_t* variant) {
    string_of_list(category, 6);
    // The alternate switch reverses the mode: mode 1 alone gives string 8, mode 1 with the
    // alternate gives 7, and the alternate alone gives 8.
    string_of_list(variant, (g_eraser_mode != 0) != (g_eraser_alternate != 0) ? 8 : 7);
}

bool load_tool_variant(const uint8_t* category, const uint8_t* variant, BrushVariant* record) {
    BrushLibraryState& state = brush_library_state;
    // 63 letters and the length byte just fill the 64-byte category name that is overwritten
    // below.
    if (!category || category[0] == 0 || category[0] > 63 || !record) return false;
    uint8_t saved[64];
    std::memcpy(saved, state.category_name, sizeof saved);
    // load_variant_file is passed no category, so the tool's category stands in the library state
    // during the call. The user's is put back before the result is tested, so a failed load
    // restores it too.
    std::memcpy(state.category_name, category, size_t(category[0]) + 1);
    const bool loaded = load_variant_file(variant, record);
    std::memcpy(state.category_name, saved, sizeof saved);
    if (!loaded) return false;
    TQXString1023 user_file;
    if (variant_file_path(state.library_name, category, variant, user_file, kUserRoot))
        prebuilt_brush_remove(user_file);
    VariantSwap* swap = stroke_variant_swap();
    if (swap) variant_swap_set_target(swap, record);
    build_tool_property_bar();
    return true;
}

void save_tool_variant(const uint8_t* category, const uint8_t* variant) {
    VariantSwap* swap = stroke_variant_swap();
    if (!swap) return;
    // Must run before the swap is cleared below, since the swap is what knows the record to write.
    // Without a target nothing is written, but the swap is still ended.
    if (BrushVariant* target = variant_swap_target(swap)) {
        TQXString1023 copy;
        if (variant_user_copy_path(brush_library_state.library_name, category, variant, copy))
            (void)write_variant_file(target, copy);
    }
    variant_swap_end_and_clear(swap);
    build_tool_property_bar();
}

void load_rubber_stamp_variant() {
    uint8_t category[256] = {}, variant[256] = {};
    rubber_stamp_names(category, variant);
    // When nothing loads, the swap is not begun and rubber_stamp_active keeps its value.
    if (!load_tool_variant(category, variant, &g_stamp_variant)) return;
    // The variant is applied once; the user's variant is current again afterwards.
    VariantSwap* swap = stroke_variant_swap();
    variant_swap_begin(swap);
    rubber_stamp_active = 0;
    variant_swap_end(swap);
}

void save_rubber_stamp_variant() {
    uint8_t category[256] = {}, variant[256] = {};
    rubber_stamp_names(category, variant);
    save_tool_variant(category, variant);
    rubber_stamp_active = 1;
    refresh_clone_source();
}

void load_eraser_variant() {
    uint8_t category[256] = {}, variant[256] = {};
    eraser_names(category, variant);
    (void)load_tool_variant(category, variant, &g_eraser_variant);
}

void save_eraser_variant() {
    uint8_t category[256] = {}, variant[256] = {};
    eraser_names(category, variant);
    save_tool_variant(category, variant);
}

void enter_eraser_tool() {
    // Cleared before loading because eraser_names reads it: an alternate left from earlier use
    // would pick the other variant.
    g_eraser_alternate = 0;
    load_eraser_variant();
}

// Leaving comes before entering because both tools share one swap: loading first would replace the
// target that still has to be saved. Going from stamp to eraser therefore saves the stamp, gives
// the selector back its category and only then loads the eraser.
void tool_variants_on_tool_change(int16_t old_kind, int16_t new_kind) {
    if (old_kind == new_kind) return;
    if (old_kind == tool_kind_rubber_stamp) {
        save_rubber_stamp_variant();
        restore_brush_category_selector();
    }
    if (old_kind == tool_kind_eraser) save_eraser_variant();
    if (new_kind == tool_kind_rubber_stamp) {
        load_rubber_stamp_variant();
        show_tool_category();
    }
    if (new_kind == tool_kind_eraser) enter_eraser_tool();
}

namespace {

// Chooses the category in the category selector as if the user had, without the choice taking the user
// to the brush tool.
void choose_category_for_tool(const uint8_t* name) {
    // While this is 0, switch_to_brush_tool_for_variant returns at once, so the choice committed
    // here cannot change the tool.
    brush_tool_switch = 0;
    CBrushSelector* selector = get_brush_selector();
    // An empty name, or one the selector does not find, commits nothing.
    if (selector && name[0] != 0 && selector->SelectItemByName(name)) selector->CommitChoice();
    brush_tool_switch = 1;
}

} // namespace

void show_tool_category() {
    // A second call would otherwise keep the stamp's own category as the user's and lose the real
    // one.
    if (brush_category_pending) return;
    std::memcpy(g_saved_category, brush_library_state.category_name, sizeof g_saved_category);
    uint8_t category[256] = {};
    string_of_list(category, kRubberStampCategoryItem);
    choose_category_for_tool(category);
    brush_category_pending = 1;
}

void restore_brush_category_selector() {
    if (!brush_category_pending) return;
    // Cleared before the choice, so that a further call does nothing and the selector counts as
    // the user's again.
    brush_category_pending = 0;
    choose_category_for_tool(g_saved_category);
}

bool is_rubber_stamp_category(const uint8_t* category) {
    uint8_t name[256] = {};
    string_of_list(name, kRubberStampCategoryItem);
    // The comparison includes the length byte, so a longer category that merely starts with the
    // name does not match. An empty list string matches nothing.
    return category && name[0] != 0 && std::memcmp(name, category, size_t(name[0]) + 1) == 0;
}

void switch_to_brush_tool_for_variant() {
    if (!brush_tool_switch || current_tool_kind == tool_kind_brush) return;
    // A choice inside the stamp's own category keeps the stamp in hand.
    if (brush_category_pending && is_rubber_stamp_category(brush_library_state.category_name)) return;
    // Leaving the rubber stamp would choose the kept category again, in the middle of this choice.
    brush_category_pending = 0;
    // The tool change is part of this choice, not a choice of its own.
    brush_tool_switch = 0;
    select_tool(tool_kind_brush);
    brush_tool_switch = 1;
}

void show_eraser_mode(uint8_t on) {
    std::vector<palette_window_record*>& windows = palette_window_array();
    if (windows.size() <= kPropertyBarIndex || !windows[kPropertyBarIndex]) return;
    // The bar shows the eraser's page while the eraser is the current tool.
    if (property_bar_page_id(current_tool_kind) != kEraserPage) return;
    palette_page* page = find_palette_page(windows[kPropertyBarIndex], kEraserPage);
    // The cast gives null when the page has no objects or its first one is not a radio member; the
    // bar is then left alone.
    auto* first = page ? dynamic_cast<radio_member*>(page->objects) : nullptr;
    if (!first || !first->group || first->group->count < 2) return;
    const int16_t choice = on ? 0 : 1;
    if (first->group->choice != choice) set_radio_group_choice(first->group, choice, true);
}

void set_rubber_stamp_mode(uint8_t on) {
    // Reduced to 0 or 1, so that 5 and 1 compare as the same setting.
    on = on ? 1 : 0;
    if (on == g_stamp_switch) return;
    if (current_tool_kind != tool_kind_rubber_stamp) {
        g_stamp_switch = on;
        return;
    }
    // Saved while the switch still has its old value: after the flip, rubber_stamp_names would
    // send the settings of string 4's variant to the file of string 5, or the reverse.
    save_rubber_stamp_variant();
    g_stamp_switch = on;
    load_rubber_stamp_variant();
}

void set_eraser_mode(uint8_t on) {
    on = on ? 1 : 0;
    // An unchanged mode still has work to do while the alternate is set. With both at 1 the
    // variant of string 7 is loaded; asking for mode 1 saves it, clears the alternate and loads
    // string 8.
    if (on == g_eraser_mode && g_eraser_alternate == 0) return;
    if (current_tool_kind != tool_kind_eraser) {
        // The alternate needs no care here, since entering the eraser clears it.
        g_eraser_mode = on;
        return;
    }
    save_eraser_variant();
    g_eraser_alternate = 0;
    g_eraser_mode = on;
    load_eraser_variant();
    show_eraser_mode(on);
}

void set_eraser_alternate(uint8_t on) {
    on = on ? 1 : 0;
    if (on == g_eraser_alternate || current_tool_kind != tool_kind_eraser) return;
    // As with the mode, the save must use the names that belong to the old switch value.
    save_eraser_variant();
    g_eraser_alternate = on;
    load_eraser_variant();
    // The bar shows the combined result, not the stored mode: with mode 1 and the alternate held
    // it takes choice 1, though eraser_mode still answers 1.
    show_eraser_mode((g_eraser_mode != 0) != (g_eraser_alternate != 0) ? 1 : 0);
}

uint8_t rubber_stamp_mode() {
    return g_stamp_switch;
}

uint8_t eraser_mode() {
    return g_eraser_mode;
}

void delete_brush_file(const uint8_t* category, const uint8_t* variant) {
    TQXString1023 copy;
    if (!variant_user_copy_path(brush_library_state.library_name, category, variant, copy)) return;
    std::error_code error;
    // With an error code passed, a file that does not exist is no failure and nothing is thrown.
    std::filesystem::remove(copy.StrGet(), error);
}

namespace {

// Shared by both tools, which pass their own name, save and load functions. For the current tool
// the order is save, delete, load: saving ends the swap but also writes a user copy, deleting
// removes that copy, and loading then no longer finds it. For a tool not in hand only the file
// goes, and the next entry loads the variant.
bool restore_tool(int16_t tool, void (*names)(uint8_t*, uint8_t*), void (*save)(), void (*load)()) {
    uint8_t category[256] = {}, variant[256] = {};
    names(category, variant);
    TQXString1023 copy;
    std::error_code error;
    // Looked up before save runs, because save may itself create the user copy and the answer
    // would then be true for a variant that never had one.
    const bool had = variant_user_copy_path(brush_library_state.library_name, category, variant, copy) &&
                     std::filesystem::exists(copy.StrGet(), error);
    const bool current = current_tool_kind == tool;
    if (current) save();
    delete_brush_file(category, variant);
    if (current) load();
    return had;
}

} // namespace

bool restore_default_rubber_stamp_variant() {
    return restore_tool(tool_kind_rubber_stamp, rubber_stamp_names, save_rubber_stamp_variant,
                        load_rubber_stamp_variant);
}

bool restore_default_eraser_variant() {
    return restore_tool(tool_kind_eraser, eraser_names, save_eraser_variant, load_eraser_variant);
}
