// Make Paper Texture's dialog (108) and menu command: the name typed in item 3, the spacing and angle on
// sliders the program draws in items 4 and 5, the spot pattern in the pop-up of item 7, and the tile
// drawn repeated over the preview item 8 as the values change.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <cstring>
#include <vector>

#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Controls/volume_space.h"
#include "Effects/paper_texture.h"
#include "Libraries/paper_library.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// Item and message numbers must match dialog 108 and its text lists. Item 6 is not used by the
// code here.
constexpr int16_t kPaperDialog = 108, kOkItem = 1, kCancelItem = 2, kNameItem = 3;
constexpr int16_t kSpacingItem = 4, kAngleItem = 5, kPatternItem = 7, kPreviewItem = 8;
constexpr int16_t kPatternMenu = 97;
constexpr int16_t kSliderTitles = 2, kSpacingTitle = 69, kAngleTitle = 70;
constexpr int16_t kDefaultName = 6, kNameTooLong = 335, kNoRoomForPaper = 563;
// A name of 31 characters is accepted and one of 32 is refused, although the text field's buffer
// can carry up to 255.
constexpr size_t kMostName = 31;
// Slider values are 16.16 fixed point: 0x10000 is 1.0 pixel, 0x640000 is 100.0, and the step is
// one whole pixel.
constexpr int32_t kSpacingLow = 0x10000, kSpacingHigh = 0x640000, kSpacingStep = 0x10000;
// The angle is 16.16 radians: pi times 65536 is 205887.4, rounded up to 205888. One degree is
// 1143.8, cut to 1143 for the step.
constexpr int32_t kAngleHigh = 205888, kAngleStep = 1143;

// The open dialog's working values, found by the slider action and the item procedure.
struct paper_dialog_state {
    WindowPtr dialog = nullptr;
    int32_t spacing = 5 << 16, angle = 0;
    int16_t pattern = 1;
    custom_slider* spacing_slider = nullptr;
    custom_slider* angle_slider = nullptr;
};
// The sliders are given the addresses of the spacing and angle in this record, so it must outlive
// them and there can be only one such dialog open at a time.
paper_dialog_state g_paper;

// Turns 16.16 into text with two decimals, so 0x58000 reads "5.50". The last parameter is ignored.
void format_spacing(int32_t value, unsigned char* out, int16_t) {
    char text[32];
    std::snprintf(text, sizeof text, "%4.2f", value / 65536.0);
    set_pstring(out, text, 256);
}

// The tile, repeated from the item's top-left corner over the whole item; nothing when no tile is made.
void draw_preview(WindowPtr dialog) {
    // The tile is rebuilt from the working values on each call, so the preview always follows the
    // sliders and the pop-up without a cached copy to keep in step.
    const Rect box = dialog_item_box(dialog, kPreviewItem);
    const int16_t rows = int16_t(box.bottom - box.top), columns = int16_t(box.right - box.left);
    if (rows <= 0 || columns <= 0) return;
    Handle paper =
        make_paper_texture(float(g_paper.spacing / 65536.0), float(g_paper.angle / 65536.0), g_paper.pattern);
    int16_t side = 0;
    const uint8_t* grain = nullptr;
    // From here the grain pointer leads into the paper's block, so the block is kept until the
    // pixels have been filled.
    if (!paper_tile_of(paper, &side, &grain)) {
        free_handle(paper);
        return;
    }
    std::vector<uint32_t> pixels(size_t(rows) * size_t(columns));
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t x = 0; x < columns; ++x) {
            // The remainders wrap the position into the tile: with a side of 10, column 23 takes
            // grain column 3.
            const uint32_t g = grain[size_t(y % side) * size_t(side) + size_t(x % side)];
            // Multiplying copies the grey level into three bytes, so 0x80 becomes 0x808080.
            pixels[size_t(y) * size_t(columns) + size_t(x)] = g * 0x010101u;
        }
    free_handle(paper);
    copy_pixels_to_port(pixels.data(), rows, columns, box.left, box.top);
}

// One procedure serves the three drawn items and picks by item number. The slider tests matter
// because the pointers are null until the sliders have been made.
void draw_paper_item(WindowPtr dialog, int16_t item) {
    if (dialog != g_paper.dialog) return;
    saved_port keep;
    set_port(dialog);
    if (item == kSpacingItem && g_paper.spacing_slider) sync_slider(g_paper.spacing_slider);
    if (item == kAngleItem && g_paper.angle_slider) sync_slider(g_paper.angle_slider);
    if (item == kPreviewItem) draw_preview(dialog);
}

// Draws at once, without waiting for the item procedure to be called, after a new pattern has been
// chosen.
void redraw_preview() {
    if (g_paper.dialog == nullptr) return;
    saved_port keep;
    set_port(g_paper.dialog);
    draw_preview(g_paper.dialog);
}

// A slider over the item's box: after the wider of the two titles, before room for the widest value.
custom_slider* make_paper_slider(WindowPtr dialog, int16_t item, int16_t title_index, int32_t low,
                                 int32_t high, int32_t* value, slider_value_formatter format, int32_t step) {
    constexpr int16_t kTitleFont = 3, kValueFont = 4, kTextSize = 9;
    // The literal is split because a hex escape takes as many hex digits as follow it: written in
    // one piece, the 1, 0 and 0 would become part of the length byte.
    static const unsigned char kWidestValue[] = "\x06"
                                                "100.00";
    Str255 title{}, spacing{}, angle{};
    get_indexed_pstring(title, kSliderTitles, title_index);
    get_indexed_pstring(spacing, kSliderTitles, kSpacingTitle);
    get_indexed_pstring(angle, kSliderTitles, kAngleTitle);
    const std::string text(reinterpret_cast<const char*>(title + 1), title[0]);
    Rect box = dialog_item_box(dialog, item);
    // Measuring both titles, not just this slider's own, makes the two tracks start at the same
    // distance from their items' left edges.
    const int16_t widest = std::max(measure_text_in_font(spacing, kTitleFont, kTextSize),
                                    measure_text_in_font(angle, kTitleFont, kTextSize));
    // With titles 40 and 55 wide and a value 30 wide, an item from 0 to 200 leaves a slider box
    // from 55 to 170.
    box.left = static_cast<int16_t>(box.left + widest);
    box.right = static_cast<int16_t>(box.right - measure_text_in_font(kWidestValue, kValueFont, kTextSize));
    box.top = static_cast<int16_t>(box.top + 1);
    box.bottom = static_cast<int16_t>(box.bottom - 1);
    saved_port keep;
    set_port(dialog);
    return new_slider(&box, low, high, value, dialog, nullptr, text.c_str(), format, step, true);
}

// Also serves a half-built dialog: whatever was not made is still null and is passed over. The
// sliders go before the window they were made in, and the record is reset last so that no stale
// pointer stays behind.
void close_paper_dialog() {
    for (custom_slider** s : {&g_paper.spacing_slider, &g_paper.angle_slider})
        if (*s != nullptr) list_remove_and_free(as_node(*s));
    if (g_paper.dialog != nullptr) close_dialog(g_paper.dialog);
    g_paper = paper_dialog_state{};
    set_modal_menu_state(false);
}

// The event's position is global and is converted through the current port, so the dialog's port
// has to be set first.
void press_slider(custom_slider* slider, const event_record& event) {
    saved_port keep;
    set_port(g_paper.dialog);
    Point local = event.where;
    global_to_local(&local);
    // The point is packed with v in the high half and h in the low: v 10, h 20 gives 0x000A0014.
    // The 16-bit casts stop a negative h from spreading its sign into v.
    if (!point_in_slider(uint32_t(uint16_t(local.v)) << 16 | uint16_t(local.h), slider)) return;
    track_slider(slider, local);
    draw_preview(g_paper.dialog);
}

} // namespace

bool make_paper_dialog(unsigned char* name, float* spacing, float* angle, int16_t* pattern) {
    set_cursor_by_id(cursor_arrow, false);
    WindowPtr dialog = open_centered_dialog(kPaperDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (dialog == nullptr) return false;
    MenuHandle menu = load_menu(kPatternMenu);
    // Adding a half before the cut rounds to the nearest 1/65536, so 5.0 becomes 327680. This
    // assignment must come before the sliders are made, as it clears their pointers.
    g_paper = paper_dialog_state{dialog, int32_t(*spacing * 65536.0f + 0.5f),
                                 int32_t(*angle * 65536.0f + 0.5f), std::clamp<int16_t>(*pattern, 1, 8)};
    // A spacing of 0.4 arrives as 26214 and is raised to 65536, keeping the values inside the
    // sliders' ends.
    g_paper.spacing = std::clamp(g_paper.spacing, kSpacingLow, kSpacingHigh);
    g_paper.angle = std::clamp(g_paper.angle, 0, kAngleHigh);
    g_paper.spacing_slider = make_paper_slider(dialog, kSpacingItem, kSpacingTitle, kSpacingLow, kSpacingHigh,
                                               &g_paper.spacing, format_spacing, kSpacingStep);
    g_paper.angle_slider = make_paper_slider(dialog, kAngleItem, kAngleTitle, 0, kAngleHigh, &g_paper.angle,
                                             format_slider_degrees, kAngleStep);
    // The three are tested together, so each may or may not exist here. The menu is freed
    // separately because closing the dialog does not cover it.
    if (g_paper.spacing_slider == nullptr || g_paper.angle_slider == nullptr || menu == nullptr) {
        if (menu != nullptr) free_menu(menu);
        report_error(message_out_of_memory);
        close_paper_dialog();
        return false;
    }
    for (int16_t item : {kSpacingItem, kAngleItem, kPreviewItem})
        set_dialog_item(dialog, item, user_item, draw_paper_item, nullptr);
    set_dialog_popup(dialog, kPatternItem, menu, g_paper.pattern);
    set_dialog_item_text(dialog, kNameItem, name);
    // Selects the whole name, so that typing replaces it.
    select_item_text(dialog, kNameItem, 0, 0x7FFF);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    bool accepted = false;
    for (;;) {
        // The name is read again on each pass so that OK is enabled only while there is text.
        Str255 typed{};
        get_dialog_item_text(dialog, kNameItem, typed);
        set_dialog_item_enabled(dialog, kOkItem, typed[0] != 0);
        int16_t item = 0;
        event_record event{};
        const dialog_step step = next_dialog_step(dialog, &item, &event);
        if (step == dialog_step::end) break;
        if (step != dialog_step::item) continue;
        if (item == kCancelItem) break;
        if (item == kOkItem) {
            if (typed[0] == 0) continue;
            if (typed[0] > kMostName) {
                report_error(kNameTooLong);
                continue;
            }
            // Copies the length byte and the text, at most 32 bytes. The caller's values are
            // written only on this path, so cancelling leaves them untouched.
            std::memcpy(name, typed, size_t(typed[0]) + 1);
            *spacing = float(g_paper.spacing / 65536.0);
            *angle = float(g_paper.angle / 65536.0);
            *pattern = g_paper.pattern;
            accepted = true;
            break;
        }
        if (item == kSpacingItem && event.kind == mouse_down_event)
            press_slider(g_paper.spacing_slider, event);
        if (item == kAngleItem && event.kind == mouse_down_event) press_slider(g_paper.angle_slider, event);
        if (item == kPatternItem) {
            const int16_t chosen = get_dialog_popup_value(dialog, kPatternItem);
            // Choosing the current pattern again is ignored, which spares building the same tile.
            if (chosen >= 1 && chosen <= 8 && chosen != g_paper.pattern) {
                g_paper.pattern = chosen;
                redraw_preview();
            }
        }
    }
    close_paper_dialog();
    free_menu(menu);
    return accepted;
}

void make_paper_command() {
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 file{};
    paper_library_location(&volume, &folder, file);
    // Checked before the dialog opens, so nobody sets up a paper that the library's volume could
    // not take.
    if (get_volume_free_space(volume) == 0 || is_volume_locked(volume)) {
        report_error(kNoRoomForPaper);
        return;
    }
    Str255 name{};
    get_indexed_pstring(name, kMessageList, kDefaultName);
    paper_screen_params p = paper_screen_kept;
    if (!make_paper_dialog(name, &p.spacing, &p.angle, &p.pattern)) return;
    // The parameters are kept as soon as OK is given, even if making the paper then fails; the
    // next run starts from them.
    paper_screen_kept = p;
    Handle paper = make_paper_texture(p.spacing, p.angle, p.pattern);
    if (paper == nullptr) return;
    // The selector is refreshed only when the library took the paper.
    if (add_paper_to_library(paper, name, true, true)) refresh_paper_selector();
}
