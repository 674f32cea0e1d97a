/*
 * Runs the woodcut's dialog and keeps its presets in the support file. woodcut_dialog_run fills
 * the one shared state, builds the colour table and the presets menu, and hands control to the
 * effect dialog, which comes back through the opened, event and item hooks. Sliders work on
 * fixed-point numbers in that state, and these are turned back into parameters before the preview
 * is refreshed. Swatches and preview are drawn from the parameters and the table, so a change goes
 * through in that order: parameters, table, swatches, preview. The sliders point into the state,
 * so they are freed before it is cleared.
 */
#include "Effects/woodcut_dialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "Base/ring_list.h"
#include "Base/user_abort.h"
#include "Color/apply_current_color.h"
#include "Color/current_colors.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/cursor_manager.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/effect_preview.h"
#include "Effects/effect_dialog.h"
#include "Effects/effect_runner.h"
#include "Effects/woodcut_command.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr int16_t kPreviewItem = 3, kPresetItem = 5, kSavePresetItem = 6, kBlackItem = 7, kColorItem = 8,
                  kSwatchItem = 17;
constexpr int16_t kPresetMenu = 531, kNameDialog = 539, kNameItem = 3, kReplaceAlert = 538;
constexpr int16_t kSliderTitles = 2, kMessageList = 1, kDefaultPresetName = 6, kLongestPresetName = 31;
// One in 16.16 fixed point, the unit of all slider values: 2.5 is 163840.
constexpr int32_t kOne = 0x10000;

// Indexes kSliderRows, the sliders and their values alike, so the order here must be that of the
// rows. kSliders stays last, as it is the count.
enum slider_index {
    s_black_edge,
    s_erosion_time,
    s_erosion_edge,
    s_heaviness,
    s_colors,
    s_color_edge,
    kSliders
};

// The limits and the step are in 16.16 fixed point, for whole numbers too. A step of kOne / 10 is
// 6553, a little under a tenth, since the division drops the rest.
struct slider_row {
    int16_t item, title;
    int32_t minimum, maximum, step;
    slider_value_formatter formatter;
    bool whole; // bound as value << 16, read back rounded
};
const slider_row kSliderRows[kSliders] = {
    {9, 152, kOne, 100 * kOne, kOne / 10, format_slider_two_decimals, false},
    {10, 153, 0, 20 * kOne, kOne, format_slider_int, true},
    {11, 154, kOne, 100 * kOne, kOne / 10, format_slider_two_decimals, false},
    {12, 155, 0, kOne, kOne / 1000, format_slider_percent, false},
    {15, 157, kOne, kWoodcutMostColors* kOne, kOne, format_slider_int, true},
    {16, 158, 0, 100 * kOne, kOne / 10, format_slider_two_decimals, false},
};

// One state for the dialog, held globally because slider_changed and the item procedure are called
// without any pointer to it. Outside a run params is null, which take_sliders and
// woodcut_item_proc test.
struct dialog_state {
    WindowPtr dialog = nullptr;
    woodcut_parameters* params = nullptr;
    effect_apply_target target{};
    std::array<custom_slider*, kSliders> sliders{};
    // The sliders are given the addresses of these entries, so the array must stay in place while
    // any slider exists.
    std::array<int32_t, kSliders> values{};
    MenuHandle presets = nullptr;
    // The primary colour as last seen; the event hook finds a new one by comparing.
    uint32_t primary = 0;
    bool failed = false; // a slider could not be made (message 11): the dialog ends as Cancel
};
dialog_state g;

// The preset chosen last, kept between runs.
int16_t g_preset_choice = 1;

// The file reference of the support file, or -1 without a contents manager; callers test for -1
// before they switch files.
int16_t support_file() {
    ContentsManager* contents = ContentsManager::Instance();
    return contents != nullptr ? contents->supportFile.GetRefNum() : -1;
}

// Null for the two whole-number sliders. bound_value and store_value decide by that null which of
// the two conversions to use, so every index must be known to exactly one of real_of and whole_of.
float* real_of(woodcut_parameters& p, int i) {
    switch (i) {
    case s_black_edge:
        return &p.black_edge;
    case s_erosion_edge:
        return &p.erosion_edge;
    case s_heaviness:
        return &p.heaviness;
    case s_color_edge:
        return &p.color_edge;
    default:
        return nullptr;
    }
}
int16_t* whole_of(woodcut_parameters& p, int i) {
    return i == s_erosion_time ? &p.erosion_time : i == s_colors ? &p.n_colors : nullptr;
}

// To 16.16: a heaviness of 0.5 becomes 32768 and 16 colours become 16 << 16 = 1048576. The added
// 0.5 rounds to the nearest, which is right for the non-negative values used here.
int32_t bound_value(woodcut_parameters& p, int i) {
    if (float* v = real_of(p, i)) return int32_t(double(*v) * 65536 + 0.5);
    return int32_t(*whole_of(p, i)) << 16;
}
// The way back. Half a unit is added before the shift so that whole numbers round: 3.5 is 0x38000,
// plus 0x8000 is 0x40000, which gives 4, while 3.4 gives 3.
void store_value(woodcut_parameters& p, int i, int32_t value) {
    if (float* v = real_of(p, i))
        *v = float(value / 65536.0);
    else
        *whole_of(p, i) = int16_t((value + 0x8000) >> 16);
}

// Copies every slider's value into the parameters, not only the one that moved. A slider not made
// yet is passed over and its parameter keeps its value.
void take_sliders() {
    if (g.params == nullptr) return;
    for (int i = 0; i < kSliders; ++i)
        if (g.sliders[size_t(i)] != nullptr) store_value(*g.params, i, g.values[size_t(i)]);
}

// The parameters come first, as the preview is rendered from them.
void slider_changed() {
    take_sliders();
    refresh_effect_preview();
}

Rect item_rect(int16_t item) {
    return dialog_item_box(g.dialog, item);
}

void enable_slider(int i, bool on) {
    custom_slider* s = g.sliders[size_t(i)];
    if (s == nullptr) return;
    s->disabled = on ? 0 : 1;
    invalidate_slider(s);
}

// Which sliders the inks' check boxes leave working.
void enable_sliders() {
    const woodcut_parameters& p = *g.params;
    for (int i : {s_black_edge, s_erosion_time, s_erosion_edge, s_heaviness})
        enable_slider(i, p.output_black != 0);
    // The number of colours can be chosen only when the table is made from the picture; a colour
    // set brings its own count, and kept tables have theirs.
    enable_slider(s_colors, p.output_color != 0 && p.color_source == woodcut_from_picture);
    enable_slider(s_color_edge, p.output_color != 0);
}

void draw_swatches() {
    saved_port keep;
    set_port(g.dialog);
    const Rect box = item_rect(kSwatchItem);
    erase_rect(&box);
    const woodcut_parameters& p = *g.params;
    // After the erase, so that leaving out the colour ink leaves an empty box.
    if (p.output_color == 0) return;
    const woodcut_swatch_layout l =
        woodcut_swatches_for(int16_t(box.right - box.left), int16_t(box.bottom - box.top), p.n_colors);
    if (l.pitch <= 0 || l.columns <= 0) return;
    // The second condition stops at the last row that fits, for a box too small to show every
    // colour.
    for (int16_t k = 0; k < p.n_colors && k / l.columns < l.rows; ++k) {
        const int16_t row = int16_t(k / l.columns), column = int16_t(k % l.columns);
        const int16_t top = int16_t(box.top + 1 + row * l.pitch),
                      left = int16_t(box.left + 1 + column * l.pitch);
        const Rect swatch{top, left, int16_t(top + l.size - 1), int16_t(left + l.size - 1)};
        // The ring is painted as a larger rectangle under the swatch. With size 15 and pitch 16
        // the swatch is 14 pixels wide and the ring 16, one whole cell, so it does not touch the
        // neighbours.
        if (k == p.selected_swatch) {
            const Rect ring{int16_t(top - 1), int16_t(left - 1), int16_t(swatch.bottom + 1),
                            int16_t(swatch.right + 1)};
            set_fore_color24(0xFF0000);
            paint_rect(&ring);
        }
        set_fore_color24(p.fill_colors[k] & 0x00ffffffu);
        paint_rect(&swatch);
    }
    set_fore_color24(0);
}

// The swatch under a point of the dialog (grown by a pixel each side); -1 for none.
int16_t swatch_at(Point at) {
    // The same layout and the same cell positions as in draw_swatches; the two have to change
    // together or a click would choose another swatch than the one seen.
    const Rect box = item_rect(kSwatchItem);
    const woodcut_parameters& p = *g.params;
    const woodcut_swatch_layout l =
        woodcut_swatches_for(int16_t(box.right - box.left), int16_t(box.bottom - box.top), p.n_colors);
    if (l.pitch <= 0 || l.columns <= 0) return -1;
    for (int16_t k = 0; k < p.n_colors && k / l.columns < l.rows; ++k) {
        const int16_t top = int16_t(box.top + 1 + (k / l.columns) * l.pitch),
                      left = int16_t(box.left + 1 + (k % l.columns) * l.pitch);
        // With size 15 this takes 16 pixels each way, the pitch, so neighbouring cells meet
        // without a gap or an overlap.
        if (at.v >= top - 1 && at.v <= top + l.size - 1 && at.h >= left - 1 && at.h <= left + l.size - 1)
            return k;
    }
    return -1;
}

// The swatch becomes the selected one and its fill colour the primary colour.
void select_swatch(int16_t k) {
    woodcut_parameters& p = *g.params;
    // Also turns away the -1 of swatch_at, and the swatch already selected, so holding the button
    // still over one swatch does nothing more.
    if (k < 0 || k >= p.n_colors || k == p.selected_swatch) return;
    p.selected_swatch = k;
    draw_swatches();
    // The edited colour takes it without a token: a cancelled dialog records nothing.
    take_edited_color(p.fill_colors[k] & 0x00ffffffu);
    // Read back at once, so that the next null event does not take this colour for a new one
    // chosen elsewhere.
    g.primary = primary_color();
}

// Needs g.params and g.target. When the table is built anew, fill colours changed by hand are
// replaced, as both tables then hold the same colours.
void rebuild_table() {
    (void)build_woodcut_color_table(*g.params, acquire_database_ref(g.target.target->image_plane),
                                    g.target.area);
    // The count may have become smaller; a selection beyond it would point at an entry no longer
    // in use.
    if (g.params->selected_swatch >= g.params->n_colors) g.params->selected_swatch = -1;
}

void woodcut_item_proc(WindowPtr dialog, int16_t item) {
    // Ignores a call for another window, or one that comes when no run has its parameters set.
    if (dialog != g.dialog || g.params == nullptr) return;
    saved_port keep;
    set_port(dialog);
    if (item == kSwatchItem) {
        draw_swatches();
        return;
    }
    for (int i = 0; i < kSliders; ++i)
        if (kSliderRows[i].item == item && g.sliders[size_t(i)] != nullptr) sync_slider(g.sliders[size_t(i)]);
}

// The title and the value stand beside each slider, inside its item's box. Room for the widest
// title is taken from the left and room for the value from the right, so that all the sliders line
// up.
void make_sliders() {
    saved_port keep;
    set_port(g.dialog);
    int16_t title_column = 0;
    for (const slider_row& row : kSliderRows)
        title_column = std::max(title_column, measure_list_string(kSliderTitles, row.title, 3, 9));
    // The literal is in two pieces because a \x escape takes every hex digit that follows; in one
    // piece the digits 99 would become part of the length byte.
    static const unsigned char kWidest[] = "\x05"
                                           "99.00";
    const int16_t value_column = measure_text_in_font(kWidest, 4, 9);
    for (int i = 0; i < kSliders; ++i) {
        const slider_row& row = kSliderRows[i];
        Rect r = item_rect(row.item);
        r.top = int16_t(r.top + 1);
        r.bottom = int16_t(r.bottom - 1);
        r.left = int16_t(r.left + title_column);
        r.right = int16_t(r.right - value_column);
        Str255 label{};
        get_indexed_pstring(label, kSliderTitles, row.title);
        char title[256] = {};
        // A Pascal string has at most 255 characters, so the zeroed array of 256 always keeps a
        // closing zero.
        std::memcpy(title, label + 1, label[0]);
        // The sliders' ranges may be narrower than the parameters': a black_edge of 0 is shown as
        // 1, the slider's minimum.
        g.values[size_t(i)] = std::clamp(bound_value(*g.params, i), row.minimum, row.maximum);
        g.sliders[size_t(i)] = new_slider(&r, row.minimum, row.maximum, &g.values[size_t(i)], g.dialog,
                                          slider_changed, title, row.formatter, row.step, true);
        // Only notes the failure and stops; the event hook then ends the dialog, and the sliders
        // already made are freed after it.
        if (g.sliders[size_t(i)] == nullptr) {
            report_error(message_out_of_memory);
            g.failed = true;
            return;
        }
        set_dialog_item(g.dialog, row.item, user_item, woodcut_item_proc, nullptr);
    }
}

// Taken by reference, each array entry becomes null once its slider is unlinked and freed, so a
// second call finds nothing to free.
void free_woodcut_sliders() {
    for (custom_slider*& s : g.sliders)
        if (s != nullptr) {
            list_remove_and_free(as_node(s));
            s = nullptr;
        }
}

// Menu 531: the names of the support file's presets, in file order.
MenuHandle build_woodcut_preset_menu() {
    MenuHandle menu = load_menu(kPresetMenu);
    if (menu == nullptr) return nullptr;
    const int16_t file = support_file();
    // Without a support file the menu is just what its resource holds.
    if (file == -1) return menu;
    const int16_t previous = get_current_resource_file();
    set_current_resource_file(file);
    // Only the names are wanted, so the presets' data need not be loaded. The switch is global,
    // like the current file, and both are put back below, also when the loop ends early.
    set_resource_load(false);
    const int16_t count = count_current_file_resources(kWoodcutPresetType);
    for (int16_t i = 1; i <= count; ++i) {
        Handle h = get_current_file_indexed_resource(kWoodcutPresetType, i);
        if (h == nullptr) break;
        int16_t id = 0;
        ResType type = 0;
        Str255 name{};
        if (get_resource_info(h, &id, &type, name) && name[0] > 0) {
            // The item goes in under a placeholder and gets its name by a second call, so
            // append_menu never sees the text of a preset's name. The new item is the last one,
            // hence the count as its number.
            static const unsigned char kPlaceholder[] = "\x02XX";
            append_menu(menu, kPlaceholder);
            set_menu_item_text(menu, count_menu_items(menu), name);
        }
        release_resource(h);
    }
    set_resource_load(true);
    set_current_resource_file(previous);
    return menu;
}

void show_presets() {
    if (g.presets == nullptr) return;
    const int16_t n = count_menu_items(g.presets);
    // The inner max keeps the upper limit at 1 for an empty menu, as std::clamp needs a low limit
    // that is not above the high one.
    g_preset_choice = std::clamp<int16_t>(g_preset_choice, 1, std::max<int16_t>(n, 1));
    set_dialog_popup(g.dialog, kPresetItem, g.presets, g_preset_choice);
}

// Refills the menu in place, so g.presets stays the same handle that the popup was given.
void rebuild_presets() {
    if (g.presets != nullptr) {
        // From the end, so that the numbers of the items still to be deleted do not shift.
        for (int16_t n = count_menu_items(g.presets); n > 0; --n)
            delete_menu_item(g.presets, n);
        MenuHandle fresh = build_woodcut_preset_menu();
        if (fresh != nullptr) {
            // Item i of the fresh menu becomes item i here, which holds only because the menu was
            // emptied first.
            for (int16_t i = 1; i <= count_menu_items(fresh); ++i) {
                Str255 name{};
                get_menu_item_text(fresh, i, name);
                static const unsigned char kPlaceholder[] = "\x02XX";
                append_menu(g.presets, kPlaceholder);
                set_menu_item_text(g.presets, i, name);
            }
            free_menu(fresh);
        }
    }
    show_presets();
}

// A loaded preset's values go through the sliders, which hold them to their ranges.
void apply_loaded(const woodcut_parameters& loaded) {
    woodcut_parameters& p = *g.params;
    p.output_black = loaded.output_black;
    p.output_color = loaded.output_color;
    p.color_source = loaded.color_source;
    for (int i = 0; i < kSliders; ++i) {
        woodcut_parameters from = loaded;
        // Order matters: the value goes into the bound number, the slider may then limit it, and
        // store_value reads the number back afterwards.
        g.values[size_t(i)] = bound_value(from, i);
        if (g.sliders[size_t(i)] != nullptr) set_slider_value(g.sliders[size_t(i)], g.values[size_t(i)]);
        store_value(p, i, g.values[size_t(i)]);
    }
    set_dialog_item_checked(g.dialog, kBlackItem, p.output_black != 0);
    set_dialog_item_checked(g.dialog, kColorItem, p.output_color != 0);
    // The preset's inks decide, as their check boxes do, which sliders work and whether the swatches show;
    // its number of colours makes the table again.
    if (p.output_color != 0) rebuild_table();
    enable_sliders();
    draw_swatches();
    refresh_effect_preview();
}

void save_preset() {
    Str255 name{};
    get_indexed_pstring(name, kMessageList, kDefaultPresetName);
    if (!run_name_dialog(kNameDialog, kNameItem, name, 255)) return;
    Str255 cut{};
    // Cuts the name to 31 characters; the limit passed is one more, for the length byte. Saving
    // and the search below both use the cut name, otherwise a longer one would not be found again.
    copy_pstring(cut, name, kLongestPresetName + 1);
    if (save_woodcut_preset(cut, *g.params)) {
        rebuild_presets();
        // Saving can change the place of a preset in the file, so the choice is found again by
        // name.
        for (int16_t i = 1; g.presets != nullptr && i <= count_menu_items(g.presets); ++i) {
            Str255 item{};
            get_menu_item_text(g.presets, i, item);
            if (equal_pstrings(item, cut)) g_preset_choice = i;
        }
        show_presets();
    }
}

void render_woodcut_preview(const effect_declaration&, const void* params, void*) {
    const effect_preview_record& p = effect_preview();
    // Falls back on the run's own target when the preview has no source picture. The render is
    // told it is a preview, so the picture itself stays unchanged.
    picture* source = p.source_picture != nullptr ? p.source_picture : g.target.target;
    if (source == nullptr) return;
    (void)woodcut_render(*static_cast<const woodcut_parameters*>(params), source, get_preview_rects(),
                         g.target.masked, true);
}

// The fill colour nearest the preview's pixel under the point becomes the selected swatch.
void pick_from_preview(Point at) {
    uint32_t pixel = 0;
    if (!get_preview_pixel(at, &pixel)) return;
    const woodcut_parameters& p = *g.params;
    int16_t best = 0;
    int32_t best_distance = INT32_MAX;
    for (int16_t k = 0; k < p.n_colors; ++k) {
        const uint32_t f = p.fill_colors[k];
        const int32_t dr = int32_t((f >> 16) & 0xff) - int32_t((pixel >> 16) & 0xff),
                      dg = int32_t((f >> 8) & 0xff) - int32_t((pixel >> 8) & 0xff),
                      db = int32_t(f & 0xff) - int32_t(pixel & 0xff);
        const int32_t d = dr * dr + dg * dg + db * db;
        // Strictly less, so the lower index wins a tie, as in the engine's matching. The largest
        // distance is 3 * 255 * 255 = 195075, far inside 32 bits.
        if (d < best_distance) {
            best_distance = d;
            best = k;
        }
    }
    select_swatch(best);
}

// Picks at the press and at every place the held button reaches, the release's too.
template <class Pick> void follow_press(WindowPtr dialog, Point at, Pick pick) {
    pick(at);
    for (;;) {
        int16_t result = 0;
        Point now = at;
        wait_mouse_change(dialog, &now, &result); // 2: released, now where it went up
        pick(now);
        // A result of 5 means the button is still held. Testing it after the pick is what lets the
        // place of the release count too.
        if (result != 5) return;
    }
}

bool in_rect(Point p, const Rect& r) {
    return p.h >= r.left && p.h < r.right && p.v >= r.top && p.v < r.bottom;
}

} // namespace

woodcut_swatch_layout woodcut_swatches_for(int16_t width, int16_t height, int16_t n) {
    // A layout of zeros, whose pitch the callers test before they divide by the columns.
    if (width <= 0 || height <= 0 || n <= 0) return {};
    int32_t s = 1;
    // Grows the size while a grid with the next larger pitch still holds all n swatches. For 100
    // by 50 and 16 colours a pitch of 16 gives 6 * 3 = 18 cells and a pitch of 17 only 5 * 2 = 10,
    // so the size ends at 15 and the pitch at 16.
    while ((height / (s + 2)) * (width / (s + 2)) >= n && s < std::max(width, height))
        ++s;
    const int32_t pitch = s + 1;
    return {int16_t(s), int16_t(pitch), int16_t(width / pitch), int16_t(height / pitch)};
}

// The resource is in memory order once loaded (the resource converter turns 'WCPS' around on loading and
// writing).
bool read_woodcut_preset(const uint8_t* d, int32_t size, woodcut_parameters* p) {
    if (d == nullptr || p == nullptr || size != kWoodcutPresetSize) return false;
    // Copied byte by byte, since d is a plain byte pointer and need not be aligned for the type
    // read.
    auto i16 = [d](int at) {
        int16_t v = 0;
        std::memcpy(&v, d + at, 2);
        return v;
    };
    auto f32 = [d](int at) {
        float v = 0;
        std::memcpy(&v, d + at, 4);
        return v;
    };
    const int16_t source = i16(2), colours = i16(4), steps = i16(6);
    const float black_edge = f32(8), erosion_edge = f32(12), heaviness = f32(16), color_edge = f32(20);
    // All values are read and the reals tested before the first write to p, so a refused block
    // leaves p as it was.
    for (float v : {black_edge, erosion_edge, heaviness, color_edge})
        if (!std::isfinite(v)) return false;
    p->output_black = d[0] != 0 ? 1 : 0;
    p->output_color = d[1] != 0 ? 1 : 0;
    p->color_source = source < 0 ? int16_t(0) : source > 2 ? int16_t(2) : source;
    // Limits the count to what the tables hold. The reals are stored without limits here; the
    // dialog's sliders apply them.
    p->n_colors = colours < 1 ? int16_t(1) : colours > kWoodcutMostColors ? kWoodcutMostColors : colours;
    p->erosion_time = steps < 0 ? int16_t(0) : steps > 20 ? int16_t(20) : steps;
    p->black_edge = black_edge;
    p->erosion_edge = erosion_edge;
    p->heaviness = heaviness;
    p->color_edge = color_edge;
    return true;
}

// Two flag bytes, three 16-bit values from offset 2 and four floats from offset 8, just as
// read_woodcut_preset takes them apart. The colour tables are not part of a preset.
void write_woodcut_preset(const woodcut_parameters& p, uint8_t out[kWoodcutPresetSize]) {
    std::memset(out, 0, kWoodcutPresetSize);
    out[0] = p.output_black != 0 ? 1 : 0;
    out[1] = p.output_color != 0 ? 1 : 0;
    std::memcpy(out + 2, &p.color_source, 2);
    std::memcpy(out + 4, &p.n_colors, 2);
    std::memcpy(out + 6, &p.erosion_time, 2);
    std::memcpy(out + 8, &p.black_edge, 4);
    std::memcpy(out + 12, &p.erosion_edge, 4);
    std::memcpy(out + 16, &p.heaviness, 4);
    std::memcpy(out + 20, &p.color_edge, 4);
}

bool load_woodcut_preset(ConstStringPtr name, woodcut_parameters* p) {
    const int16_t file = support_file();
    if (file == -1 || name == nullptr || name[0] == 0 || p == nullptr) return false;
    const int16_t previous = get_current_resource_file();
    // The lookup searches the current file, so the support file is made current for this one call
    // and the former one restored before any return.
    set_current_resource_file(file);
    Handle h = get_current_file_named_resource(kWoodcutPresetType, name);
    set_current_resource_file(previous);
    if (h == nullptr) return false;
    load_resource(h);
    // The handle is tested for data before it is read, and the size goes along so that a block of
    // another length is refused. p is filled before the resource is released.
    const bool read =
        *h != nullptr && read_woodcut_preset(reinterpret_cast<const uint8_t*>(*h), get_handle_size(h), p);
    release_resource(h);
    return read;
}

bool save_woodcut_preset(ConstStringPtr name, const woodcut_parameters& p) {
    const int16_t file = support_file();
    if (file == -1 || name == nullptr || name[0] == 0) return false;
    const int16_t previous = get_current_resource_file();
    set_current_resource_file(file);
    // Looked up before the new block is added, since afterwards two resources could bear the same
    // name.
    Handle old = get_current_file_named_resource(kWoodcutPresetType, name);
    // Answer 2 keeps the old preset and saves nothing; this early return has to release it and
    // restore the file itself.
    if (old != nullptr && run_alert_variant3(kReplaceAlert) == 2) {
        release_resource(old);
        set_current_resource_file(previous);
        return false;
    }
    Handle block = NewHandleClear(kWoodcutPresetSize);
    bool saved = block != nullptr;
    if (saved) {
        write_woodcut_preset(p, reinterpret_cast<uint8_t*>(*block));
        const int16_t id = get_unique_resource_id(kWoodcutPresetType);
        AddResource(block, kWoodcutPresetType, id, name);
        saved = get_resource_error() == 0;
        if (saved) {
            write_resource(block);
            saved = get_resource_error() == 0;
            // Detached whether or not the write succeeded, so that the block no longer belongs to
            // the resource file when free_handle disposes of it below.
            detach_resource(block);
        }
        // The old preset goes only once the new one is written.
        if (saved && old != nullptr) {
            delete_resource(old);
            old = nullptr;
        }
        update_resource_file(file);
        free_handle(block);
    }
    // Reached with old still set when the new preset could not be saved; the old one then stays in
    // the file.
    if (old != nullptr) release_resource(old);
    set_current_resource_file(previous);
    return saved;
}

bool woodcut_dialog_run(void* params) {
    effect_apply_target t;
    if (!effect_apply_target_now(&t)) return false;
    woodcut_parameters& p = *static_cast<woodcut_parameters*>(params);
    // A fresh state, so nothing of an earlier run remains. Parameters and target have to be set
    // before rebuild_table uses them.
    g = dialog_state{};
    g.params = &p;
    g.target = t;
    p.selected_swatch = -1;
    // Built before the dialog opens, so the first swatches and the first preview already have
    // their colours.
    rebuild_table();
    g.presets = build_woodcut_preset_menu();
    const effect_dialog_target shown{t.target, t.area, false, render_woodcut_preview, nullptr};
    const bool accepted = run_effect_dialog(woodcut_effect, params, shown);
    // While g still holds the pointers; clearing it first would lose them.
    free_woodcut_sliders();
    // The dialog is closed: its presets menu goes once, here.
    if (g.presets != nullptr) {
        remove_menu(g.presets);
        free_menu(g.presets);
    }
    // Saved before g is cleared, so that a run whose sliders failed is not taken as accepted.
    const bool failed = g.failed;
    g = dialog_state{};
    return accepted && !failed;
}

void woodcut_dialog_opened(void* dialog, void*) {
    // Must come first: the item boxes, the sliders and the popup below are all reached through
    // g.dialog.
    g.dialog = static_cast<WindowPtr>(dialog);
    set_preview_pan_with_command(true);
    set_dialog_item(g.dialog, kSwatchItem, user_item, woodcut_item_proc, nullptr);
    make_sliders();
    show_presets();
    set_dialog_item_checked(g.dialog, kBlackItem, g.params->output_black != 0);
    set_dialog_item_checked(g.dialog, kColorItem, g.params->output_color != 0);
    enable_sliders();
    // Noted at opening, so that only a later change counts as a new colour.
    g.primary = primary_color();
}

// True means the event was used here, with *item as its result; false leaves it to the runner.
bool woodcut_dialog_event(void* dialog, event_record* event, int16_t* item, void*) {
    WindowPtr d = static_cast<WindowPtr>(dialog);
    if (g.failed) {
        *item = 2;
        return true;
    }
    if (event->kind == null_event) {
        // A new primary colour (the colour palette's, say) becomes the selected swatch's fill colour; the
        // preview shows it at its next refresh.
        const uint32_t now = primary_color();
        if (now != g.primary) {
            // Noted even with no swatch selected, so a swatch selected later does not receive an
            // older change.
            g.primary = now;
            woodcut_parameters& p = *g.params;
            if (p.selected_swatch >= 0 && p.selected_swatch < p.n_colors) {
                p.fill_colors[p.selected_swatch] = now & 0x00ffffffu;
                draw_swatches();
            }
        }
        return false;
    }
    if (event->kind != mouse_down_event) return false;
    Point local{};
    if (!event_in_window_content(*event, d, &local)) return false;
    saved_port keep;
    set_port(d);
    if (in_rect(local, item_rect(kPreviewItem))) {
        if ((event->modifiers & command_key) == 0) return false; // the runner pans it
        // Without the colour ink there are no swatches to pick.
        if (g.params->output_color == 0) return false;
        set_cursor_by_id(kPreviewCommandCursor, false);
        follow_press(d, local, pick_from_preview);
        set_cursor_by_id(cursor_arrow, false);
        *item = 0;
        return true;
    }
    for (int i = 0; i < kSliders; ++i) {
        custom_slider* s = g.sliders[size_t(i)];
        // The point is packed with v in the high half and h in the low. The uint16_t casts matter
        // for negative values: an h of -1 becomes 0xFFFF and does not spill into v.
        if (s == nullptr || s->disabled ||
            !point_in_slider(uint32_t(uint16_t(local.v)) << 16 | uint16_t(local.h), s))
            continue;
        track_slider(s, local);
        take_sliders();
        // The new count needs a new table; it is built once, after the tracking has ended.
        if (i == s_colors) {
            rebuild_table();
            draw_swatches();
        }
        refresh_effect_preview();
        *item = 0;
        return true;
    }
    if (in_rect(local, item_rect(kSwatchItem))) {
        // The press is used up even when the colour ink is left out. Places between or outside the
        // swatches give -1, which select_swatch ignores.
        if (g.params->output_color != 0)
            follow_press(d, local, [](Point at) { select_swatch(swatch_at(at)); });
        *item = 0;
        return true;
    }
    return false;
}

bool woodcut_dialog_item_hit(void*, int16_t item, void*) {
    woodcut_parameters& p = *g.params;
    switch (item) {
    case kPresetItem: {
        const int16_t chosen = get_dialog_popup_value(g.dialog, kPresetItem);
        // Choosing the preset already shown does not load it again.
        if (g.presets == nullptr || chosen == g_preset_choice || chosen < 1 ||
            chosen > count_menu_items(g.presets))
            return false;
        g_preset_choice = chosen;
        Str255 name{};
        get_menu_item_text(g.presets, chosen, name);
        // Starts from the present parameters, as a preset holds no tables. apply_loaded refreshes
        // the preview itself.
        woodcut_parameters loaded = p;
        if (load_woodcut_preset(name, &loaded)) apply_loaded(loaded);
        return false;
    }
    case kSavePresetItem:
        save_preset();
        return false;
    case kBlackItem:
        p.output_black = p.output_black != 0 ? 0 : 1;
        set_dialog_item_checked(g.dialog, kBlackItem, p.output_black != 0);
        enable_sliders();
        return true;
    case kColorItem:
        p.output_color = p.output_color != 0 ? 0 : 1;
        set_dialog_item_checked(g.dialog, kColorItem, p.output_color != 0);
        // Only when the ink is switched on; the table follows the colour source, so with the
        // picture as source it is matched to the picture anew.
        if (p.output_color != 0) rebuild_table();
        enable_sliders();
        draw_swatches();
        return true;
    default:
        return false;
    }
}
