/*
 * Runs the preferences dialog as separate modal pages that edit one shared preferences_record.
 * run_preferences_dialog gathers the record, then loops: each page copies its controls into its
 * part of the record when it is left by OK or by its page pop-up, and returns either the next
 * page's number or an end code. Only an OK leads to apply_preferences, which puts the values in
 * force and writes them. The pages share one remembered window position, so that a change of page
 * looks like one window changing its contents.
 */
#include "AppShell/preferences_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "AppShell/cursor_family.h"
#include "Base/app_globals.h"
#include "Base/menu_state.h"
#include "Color/choose_color.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_numbers.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "DocumentWindows/document_frame.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_start.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Tollix/tollix_volume.h"
#include "Platform/Win32/win32.h"
#include "Scripts/undo_record.h"
#include "Strokes/tracking_panel.h"

namespace {

// Dialog resource ids and item numbers; the item numbers must match the items of those dialogs.
constexpr int16_t kGeneralDialog = 21, kMemoryDialog = 12;
constexpr int16_t kOk = 1, kCancel = 2;
// General page items.
constexpr int16_t kFirstIcon = 13, kLastIcon = 20, kCursorImage = 21;
// Items 22 to 25 must stay consecutive, since general_page treats that range as plain check boxes.
// The numbers in the names are bit positions in the options byte, not item numbers.
constexpr int16_t kOptionBit0 = 22, kOptionBit3 = 23, kOptionBit4 = 24, kAskBeforeCommit = 25;
constexpr int16_t kIconRadio = 26, kOutlineRadio = 27, kGhost = 28, kFamilyPopup = 29, kCursorColor = 31;
constexpr int16_t kUnitPopup = 36, kCursorLabel = 38, kPagePopup = 60;
// The four effect boxes stand for bits 0 to 3 of the effect options in item order: item 62 is bit
// 0 and item 65 is bit 3.
constexpr int16_t kFirstEffect = 62, kLastEffect = 65;
constexpr int16_t kGeneralLines[] = {48, 49, 50, 59, 61, 66};
constexpr int16_t kUnusedFields[] = {56, 57, 58};
// Memory page items.
constexpr int16_t kMemoryLines[] = {3, 9};
constexpr int16_t kPercentItem = 7, kMemoryPagePopup = 10, kVolumePopup = 11;
constexpr int16_t kVolumeMenu = 175;
constexpr uint64_t kLeastScratchSpace = 0x1400000; // 20 MB
// The outline shares the number range of the icon cursors, so value 1 has no icon of its own.
constexpr int32_t kOutlineCursor = 1;
constexpr int32_t kPositionLift = 60;

// Content corner of the page last closed, or of the probe made at the start of a run. It is used
// only once g_has_position is true.
Point g_page_position{0, 0};
bool g_has_position = false;

void set_check(WindowPtr dialog, int16_t item, bool on) {
    if (ControlHandle c = dialog_item_control(dialog, item)) set_control_value(c, on ? 1 : 0);
}
// An item without a control reads as unchecked, just as set_check passes over it.
bool checked(WindowPtr dialog, int16_t item) {
    ControlHandle c = dialog_item_control(dialog, item);
    return c && get_control_value(c) != 0;
}

void draw_etched_item(WindowPtr dialog, int16_t item) {
    draw_etched_frame(dialog_item_box(dialog, item));
}

// The General page being shown, for its drawing procedures.
struct general_state {
    general_page_record* record = nullptr;
    int32_t cursor = 0; // 0 to 8, 1 the outline
    int16_t family = 1;
    uint32_t color = 0;
};
general_state* g_general = nullptr;

// The brush cursor's 16 x 16 image from its cursor resource on the button face; nothing for the outline.
void draw_cursor_image(WindowPtr dialog, int16_t item) {
    if (!g_general) return;
    const Rect box = dialog_item_box(dialog, item);
    // The drawing colour is kept and put back at the end, so that items drawn afterwards are not
    // tinted.
    const uint32_t keep = get_fore_color24();
    const uint32_t face = GetSysColor(COLOR_BTNFACE);
    // Windows gives the colour as 0xBBGGRR and the drawing call takes 0xRRGGBB, so red and blue
    // change places: 0xC8D0D4 becomes 0xD4D0C8.
    set_fore_color24((face & 0xFF) << 16 | (face & 0xFF00) | (face >> 16 & 0xFF));
    // The whole box is painted first, which wipes the former cursor; for the outline this is all
    // that is drawn.
    paint_rect(&box);
    if (g_general->cursor != kOutlineCursor) {
        Handle h = get_resource(four_cc("CURS"), brush_cursor_id(g_general->cursor));
        // A cursor resource starts with 32 bytes of image and 32 bytes of mask, two bytes a row
        // with the high byte first. Anything shorter than 64 bytes is not read.
        if (h && get_handle_size(h) >= 64) {
            const uint8_t* bits = reinterpret_cast<const uint8_t*>(*h);
            // Centres the 16 pixels in the box: with left 100 and right 132 the image starts at
            // (100 + 132 - 16) / 2 = 108.
            const int16_t left = int16_t((box.left + box.right - 16) / 2),
                          top = int16_t((box.top + box.bottom - 16) / 2);
            for (int y = 0; y < 16; ++y) {
                const uint16_t image = uint16_t(bits[2 * y] << 8 | bits[2 * y + 1]);
                const uint16_t mask = uint16_t(bits[32 + 2 * y] << 8 | bits[32 + 2 * y + 1]);
                for (int x = 0; x < 16; ++x) {
                    // The highest bit is the leftmost pixel: column 0 tests 0x8000, column 3 tests
                    // 0x1000.
                    const uint16_t bit = uint16_t(0x8000 >> x);
                    // A pixel set in neither the image nor the mask is transparent and keeps the
                    // button face. An image bit gives black, a mask bit alone gives white.
                    if (!(mask & bit) && !(image & bit)) continue;
                    set_fore_color24(image & bit ? 0x000000 : 0xFFFFFF);
                    const Rect px{int16_t(top + y), int16_t(left + x), int16_t(top + y + 1),
                                  int16_t(left + x + 1)};
                    paint_rect(&px);
                }
            }
        }
        if (h) release_resource(h);
    }
    set_fore_color24(keep);
}

void draw_cursor_color(WindowPtr dialog, int16_t item) {
    if (g_general) draw_color_swatch(dialog_item_box(dialog, item), g_general->color);
}

void redraw_item(WindowPtr dialog, int16_t item, user_item_proc proc) {
    // The procedure draws in the current port, so the dialog is made current first, and saved_port
    // holds the port that was current before.
    saved_port keep;
    set_port(dialog);
    proc(dialog, item);
}

// The icon radio of a cursor value: the first icon is value 0, the others value index + 1.
int16_t icon_item_of(int32_t cursor) {
    // Cursor values 0 and 2 to 8 fall on items 13 to 20: 0 gives 13, 2 gives 14, 8 gives 20. The
    // outline, 1, would also come out as 13, so the caller rules it out first.
    return int16_t(kFirstIcon + (cursor == 0 ? 0 : cursor - 1));
}
int32_t cursor_of_icon(int16_t item) {
    const int index = item - kFirstIcon;
    // The reverse step skips the outline: item 13 gives 0, item 14 gives 2, item 20 gives 8.
    return index == 0 ? 0 : index + 1;
}

void show_cursor_choice(WindowPtr dialog, const general_state& s) {
    // Brings all cursor items into line with s.cursor. The outline hides the icons, the image and
    // its label and disables the family pop-up, none of which apply to it. The stored choice
    // itself is not changed here.
    const bool outline = s.cursor == kOutlineCursor;
    set_check(dialog, kOutlineRadio, outline);
    set_check(dialog, kIconRadio, !outline);
    for (int16_t i = kFirstIcon; i <= kLastIcon; ++i) {
        if (outline)
            hide_dialog_item(dialog, i);
        else
            show_dialog_item(dialog, i);
        set_check(dialog, i, !outline && i == icon_item_of(s.cursor));
    }
    if (outline) {
        hide_dialog_item(dialog, kCursorImage);
        hide_dialog_item(dialog, kCursorLabel);
    } else {
        show_dialog_item(dialog, kCursorImage);
        show_dialog_item(dialog, kCursorLabel);
    }
    set_dialog_item_enabled(dialog, kFamilyPopup, !outline);
}

void show_effect_boxes(WindowPtr dialog) {
    // The fourth box can be used only while the third is checked. Its own check mark is left
    // alone, so general_page still records it when it is disabled.
    set_dialog_item_enabled(dialog, kLastEffect, checked(dialog, kFirstEffect + 2));
}

WindowPtr open_page(int16_t dialog_id) {
    // The dialog is moved to the shared position before show_page shows it, so it does not jump on
    // the screen. Null means the error has already been reported.
    WindowPtr dialog = open_centered_dialog(dialog_id, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) {
        report_error(11);
        return nullptr;
    }
    move_to_page_position(dialog);
    return dialog;
}

void show_page(WindowPtr dialog) {
    show_modal_dialog(dialog);
    // Paired with the call in close_page: a page that was shown must be closed through close_page,
    // or the menus stay in their modal state.
    set_modal_menu_state(true);
}

void close_page(WindowPtr dialog) {
    // The position has to be read before the window is closed. The id of 0 goes unused, as a
    // dialog is given.
    remember_page_position(dialog, 0);
    close_dialog(dialog);
    set_modal_menu_state(false);
}

std::string menu_item_text(MenuHandle menu, int16_t item) {
    Str255 text{};
    get_menu_item_text(menu, item, text);
    return pstring_text(text);
}

} // namespace

general_page_record general_page_from_prefs() {
    general_page_record r;
    const general_prefs_record& p = general_prefs;
    r.brush_library = p.library_name(prefs_offset::brush_library);
    r.paper_library = p.library_name(prefs_offset::paper_library);
    r.path_library = p.library_name(prefs_offset::path_library);
    r.image_portfolio = p.library_name(prefs_offset::image_portfolio);
    r.session_age_limit = p.u16(prefs_offset::session_age_limit);
    const float step = p.f32(prefs_offset::brush_size_step);
    // The step is cut to a whole number, 2.7 becoming 2. The clamp comes before the cast because
    // converting a float outside the range of the target type is undefined, and NaN or infinity
    // gives 0.
    r.brush_size_step = std::isfinite(step) ? int16_t(std::clamp<float>(step, -32768.0f, 32767.0f)) : 0;
    // The 16.16 step as a percentage above 100, rounded as the page always did.
    const int64_t magnifier = int64_t(p.i32(prefs_offset::magnifier_step));
    // For 0x14000 (1.25): 8192000 - 6488064 - 32768 = 1671168, and shifted down by 16 that is 25.
    // Taking off 99.5 instead of 100 is what rounds to the nearest percent.
    r.magnifier_percent = uint16_t((magnifier * 100 - (99 << 16) - 0x8000) >> 16);
    const uint8_t options = p.u8(prefs_offset::options);
    r.option_bit0 = options & 0x01 ? 1 : 0;
    r.option_bit3 = options & 0x08 ? 1 : 0;
    r.option_bit4 = options & 0x10 ? 1 : 0;
    // The record stores the opposite sense, "no questions", so the value is turned round here and
    // turned back in general_page_to_prefs.
    r.ask_before_commit = p.u8(prefs_offset::no_layer_questions) ? 0 : 1;
    r.brush_ghost = p.u8(prefs_offset::brush_ghost);
    r.default_unit = p.u16(prefs_offset::measuring_unit);
    r.brush_cursor = p.u16(prefs_offset::brush_cursor);
    r.platform_bits = p.u16(prefs_offset::platform_bits);
    const uint8_t effects = p.u8(prefs_offset::effect_options);
    for (int i = 0; i < 4; ++i)
        r.effect_bits[i] = effects >> i & 1;
    r.cursor_family = p.u16(prefs_offset::cursor_family);
    r.brush_cursor_color = p.u32(prefs_offset::brush_cursor_color);
    return r;
}

void general_page_to_prefs(const general_page_record& r) {
    general_prefs_record& p = general_prefs;
    // Only the fields the page record carries are written; the others, such as the colour set
    // name, keep their values in general_prefs.
    p.set_u8(prefs_offset::version, 9);
    p.set_library_name(prefs_offset::brush_library, r.brush_library);
    p.set_library_name(prefs_offset::paper_library, r.paper_library);
    p.set_library_name(prefs_offset::path_library, r.path_library);
    p.set_library_name(prefs_offset::image_portfolio, r.image_portfolio);
    p.set_u16(prefs_offset::session_age_limit, r.session_age_limit);
    p.set_f32(prefs_offset::brush_size_step, float(r.brush_size_step));
    // The reverse of the percentage above: 25 gives 0x10000 + 1638400 / 100 = 0x14000. The shift
    // is done in 64 bits because a 16-bit percentage shifted by 16 can exceed a signed 32-bit
    // number.
    p.set_i32(prefs_offset::magnifier_step, int32_t(0x10000 + (int64_t(r.magnifier_percent) << 16) / 100));
    // Bits 5 and 6 (the palette colour mode) stay; the other unnamed bits are cleared.
    uint8_t options = p.u8(prefs_offset::options) & kPrefsPaletteModeMask;
    if (r.option_bit0) options |= 0x01;
    if (r.option_bit3) options |= 0x08;
    if (r.option_bit4) options |= 0x10;
    p.set_u8(prefs_offset::options, options);
    p.set_u8(prefs_offset::no_layer_questions, r.ask_before_commit ? 0 : 1);
    p.set_u8(prefs_offset::brush_ghost, r.brush_ghost);
    p.set_u16(prefs_offset::measuring_unit, r.default_unit);
    p.set_u16(prefs_offset::brush_cursor, r.brush_cursor);
    p.set_u16(prefs_offset::platform_bits, r.platform_bits);
    // Built up from zero, so bits above the four boxes are cleared; boxes on, on, on, off give 7.
    uint8_t effects = 0;
    for (int i = 0; i < 4; ++i)
        if (r.effect_bits[i]) effects |= uint8_t(1 << i);
    p.set_u8(prefs_offset::effect_options, effects);
    p.set_u16(prefs_offset::cursor_family, r.cursor_family);
    p.set_u32(prefs_offset::brush_cursor_color, r.brush_cursor_color);
}

// Takes copies, so the pages can change the record freely while the settings in use wait for
// apply_preferences.
void gather_preferences(preferences_record* record) {
    record->file_save = load_save_options();
    record->undo_depth = undo_depth;
    get_tracking_settings(&record->tracking);
    get_shape_tool_prefs(&record->shapes);
    record->general = general_page_from_prefs();
    record->memory.memory_percent = general_prefs.i32(prefs_offset::memory_percent);
    record->memory.scratch_folder = general_prefs.scratch_folder();
    ContentsManager* contents = ContentsManager::Instance();
    // This part is read from the preferences file itself, as no copy is held in memory;
    // load_psts_settings supplies defaults when the record is missing.
    load_psts_settings(contents->prefsFile.GetRefNum(), &record->psts);
}

void apply_preferences(const preferences_record& record) {
    ContentsManager* contents = ContentsManager::Instance();
    const int16_t prefs = contents->prefsFile.GetRefNum();
    store_save_options(record.file_save);
    set_undo_depth(record.undo_depth);
    set_tracking_settings(&record.tracking);
    set_shape_tool_prefs(record.shapes);
    // The memory page's values go into general_prefs here, because general_page_to_prefs carries
    // only the General page and the write further down stores both.
    general_prefs.set_i32(prefs_offset::memory_percent, record.memory.memory_percent);
    general_prefs.set_scratch_folder(record.memory.scratch_folder);
    IRIP& rip = RIP_instance();
    rip.SetPhysicalMemoryUsage(record.memory.memory_percent);
    // Must be read before general_page_to_prefs replaces the options byte, or the comparison below
    // would never see a change.
    const uint8_t filtered = general_prefs.u8(prefs_offset::options) & kPrefsFilterBelow100;
    general_page_to_prefs(record.general);
    // The views show the picture drawn the other way at once.
    if ((general_prefs.u8(prefs_offset::options) & kPrefsFilterBelow100) != filtered) invalidate_all_document_windows();
    set_platform_flags(0, 0, 0x1000, record.general.platform_bits & 0x20 ? 0x1000 : 0);
    // Called after the new scratch folder is in general_prefs, since the path is read back from
    // there.
    rip.SetSystemPreferences(general_prefs.scratch_folder().c_str(), g_app.mmx_flag != 0);
    // The general record is written only after every field has been changed.
    write_general_prefs(prefs);
    save_psts_settings(prefs, record.psts);
}

void remember_page_position(WindowPtr dialog, int16_t dialog_id) {
    if (!dialog) {
        // With no dialog given, one is opened only to learn where it would be centred and is
        // closed again without being shown by this code.
        WindowPtr probe = open_centered_dialog(dialog_id, nullptr, reinterpret_cast<WindowPtr>(-1));
        if (!probe) return;
        Rect r{};
        get_window_bounds(probe, window_bounds_content, &r);
        // The place is lifted by 60 pixels but kept on or below the top edge: a top of 100 becomes
        // 40, a top of 45 becomes 0. A position taken from a real page below is kept as it is, or
        // each change of page would creep upwards.
        g_page_position = Point{int16_t(std::max<int>(0, r.top - kPositionLift)), r.left};
        g_has_position = true;
        close_dialog(probe);
        return;
    }
    Rect r{};
    get_window_bounds(dialog, window_bounds_content, &r);
    g_page_position = Point{r.top, r.left};
    g_has_position = true;
}

void move_to_page_position(WindowPtr dialog) {
    // Before a position has been remembered the dialog stays where it was opened.
    if (dialog && g_has_position) move_window(dialog, g_page_position.h, g_page_position.v, false);
}

int16_t general_page(general_page_record* record) {
    if (!record) return kPagesCancel;
    WindowPtr dialog = open_page(kGeneralDialog);
    if (!dialog) return kPagesCancel;
    general_state s;
    s.record = record;
    // Values past the last icon fall back to 0, since the value selects an item and a cursor
    // resource.
    s.cursor = record->brush_cursor <= 8 ? record->brush_cursor : 0;
    s.family = int16_t(record->cursor_family);
    s.color = record->brush_cursor_color;
    // The drawing procedures need g_general before the dialog is first drawn. The former pointer
    // is put back before returning, so it does not go on pointing at this function's local.
    general_state* const outer = g_general;
    g_general = &s;
    for (int16_t item : kGeneralLines)
        set_dialog_item(dialog, item, user_item | item_disabled, draw_etched_item, nullptr);
    for (int16_t item : kUnusedFields)
        hide_dialog_item(dialog, item);
    set_dialog_item(dialog, kCursorImage, user_item | item_disabled, draw_cursor_image, nullptr);
    // Left enabled, unlike the other drawn items, so that a click on the swatch is reported and
    // can open the colour chooser.
    set_dialog_item(dialog, kCursorColor, user_item, draw_cursor_color, nullptr);
    set_check(dialog, kOptionBit0, record->option_bit0);
    set_check(dialog, kOptionBit3, record->option_bit3);
    set_check(dialog, kOptionBit4, record->option_bit4);
    set_check(dialog, kAskBeforeCommit, record->ask_before_commit);
    set_check(dialog, kGhost, record->brush_ghost);
    for (int i = 0; i < 4; ++i)
        set_check(dialog, int16_t(kFirstEffect + i), record->effect_bits[i]);
    show_effect_boxes(dialog);
    show_cursor_choice(dialog, s);
    set_dialog_popup_value(dialog, kFamilyPopup, s.family >= 1 ? s.family : 1);
    set_dialog_popup_value(dialog, kUnitPopup, int16_t(record->default_unit));
    set_dialog_popup_value(dialog, kPagePopup, kPageGeneral);
    show_page(dialog);

    // Stays at cancel unless the page is left by OK or by the pop-up, so an ended dialog counts as
    // cancelled.
    int16_t result = kPagesCancel;
    for (bool done = false; !done;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item);
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        if (item == kOk || item == kPagePopup) {
            const int16_t page = item == kOk ? kPagesOk : get_dialog_popup_value(dialog, kPagePopup);
            // Choosing the page already shown changes nothing, and the dialog goes on.
            if (page == kPageGeneral) continue;
            record->option_bit0 = checked(dialog, kOptionBit0);
            record->option_bit3 = checked(dialog, kOptionBit3);
            record->option_bit4 = checked(dialog, kOptionBit4);
            record->ask_before_commit = checked(dialog, kAskBeforeCommit);
            record->brush_ghost = checked(dialog, kGhost);
            for (int i = 0; i < 4; ++i)
                record->effect_bits[i] = checked(dialog, int16_t(kFirstEffect + i));
            const int16_t unit = get_dialog_popup_value(dialog, kUnitPopup);
            // The same 1 to 7 that stored_prefs_usable demands; any other pop-up value leaves the
            // record's unit alone.
            if (unit >= 1 && unit <= 7) record->default_unit = uint16_t(unit);
            // Cursor, family and colour come from the local state, as no single control holds them
            // all. Until this point the record still has the old values, which the cancel branch
            // relies on.
            record->brush_cursor = uint16_t(s.cursor);
            record->cursor_family = uint16_t(s.family);
            record->brush_cursor_color = s.color;
            result = page;
            done = true;
        } else if (item == kCancel) {
            // A family changed live in the pop-up goes back to the record's.
            select_cursor_family(record->cursor_family);
            done = true;
        } else if (item >= kFirstIcon && item <= kLastIcon) {
            s.cursor = cursor_of_icon(item);
            show_cursor_choice(dialog, s);
            redraw_item(dialog, kCursorImage, draw_cursor_image);
        } else if (item == kIconRadio || item == kOutlineRadio) {
            // Returning from the outline picks the first icon. If an icon is already chosen, a
            // click on the icon radio keeps it.
            if (item == kOutlineRadio)
                s.cursor = kOutlineCursor;
            else if (s.cursor == kOutlineCursor)
                s.cursor = 0;
            show_cursor_choice(dialog, s);
            // The whole dialog is redrawn because many items have appeared or gone, while a change
            // between icons needs only the image.
            draw_dialog(dialog);
        } else if (item == kFamilyPopup) {
            s.family = get_dialog_popup_value(dialog, kFamilyPopup);
            // The family takes effect at once, so the cursor can be judged while the dialog is
            // open; the record gets it only when the page is left.
            select_cursor_family(s.family);
            draw_dialog(dialog);
        } else if (item == kCursorColor) {
            uint32_t picked = 0;
            // The chooser writes to a separate variable, so a colour is taken over only when it
            // reports success.
            if (choose_color(s.color, &picked, nullptr)) {
                s.color = picked;
                redraw_item(dialog, kCursorColor, draw_cursor_color);
            }
        } else if ((item >= kOptionBit0 && item <= kAskBeforeCommit) || item == kGhost ||
                   (item >= kFirstEffect && item <= kLastEffect)) {
            // A click does not change the box by itself here; the loop turns it over, then updates
            // the fourth effect box in case the third was the one clicked.
            set_check(dialog, item, !checked(dialog, item));
            show_effect_boxes(dialog);
        }
    }
    g_general = outer;
    close_page(dialog);
    return result;
}

int16_t memory_page(memory_page_record* record) {
    if (!record) return kPagesCancel;
    WindowPtr dialog = open_page(kMemoryDialog);
    if (!dialog) return kPagesCancel;
    for (int16_t item : kMemoryLines)
        set_dialog_item(dialog, item, user_item | item_disabled, draw_etched_item, nullptr);
    // Volumes the scratch file may go to: writable, local, fixed, with room.
    static const unsigned char kTitle[] = "\x07Volumes";
    MenuHandle volumes = create_menu(kVolumeMenu, kTitle);
    // count follows the menu's item numbers, which start at 1, and skipped volumes take no number:
    // if the second of three volumes is left out, the third becomes item 2. When the present
    // scratch folder is not listed, item 1 is chosen.
    int16_t chosen = 1, count = 0;
    for (const TQXVolume& v : TQXVolume::GetVolumeList()) {
        if (v.IsReadOnly() || v.IsRemovable() || v.IsNetwork() || v.GetFreeSpace() < kLeastScratchSpace)
            continue;
        TQXString1023 name;
        v.GetName(name);
        std::string text = name.StrGet();
        if (text.size() > 31) continue; // the scratch folder keeps at most 31 characters
        Str255 item{};
        set_pstring(item, text);
        append_menu(volumes, item);
        ++count;
        if (text == record->scratch_folder) chosen = count;
    }
    // With no suitable volume the pop-up gets no menu, and the scratch folder in the record is
    // left unchanged on leaving.
    if (volumes && count > 0) set_dialog_popup(dialog, kVolumePopup, volumes, chosen);
    set_dialog_popup_value(dialog, kMemoryPagePopup, kPageMemory);
    {
        Str255 text{};
        const std::string digits = std::to_string(record->memory_percent);
        set_pstring(text, digits);
        set_dialog_item_text(dialog, kPercentItem, text);
    }
    // Selects the whole number, 0x7FFF being past any end, so typing replaces it.
    select_item_text(dialog, kPercentItem, 0, 0x7FFF);
    show_page(dialog);

    int16_t result = kPagesCancel;
    for (bool done = false; !done;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item);
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        if (item == kOk || item == kMemoryPagePopup) {
            const int16_t page = item == kOk ? kPagesOk : get_dialog_popup_value(dialog, kMemoryPagePopup);
            if (page == kPageMemory) continue;
            int32_t percent = 0;
            int16_t kind = 0;
            Handle h = nullptr;
            Rect box{};
            query_dialog_item(dialog, kPercentItem, &kind, &h, &box);
            // The page asks for 5 to 100, narrower than the 1 to 100 a stored record may have. A
            // refused number keeps the page open for OK and for a change of page alike, so the
            // pop-up is set back to this page and the number is selected for retyping.
            if (!get_item_long(h, &percent, 5, 100)) {
                set_dialog_popup_value(dialog, kMemoryPagePopup, kPageMemory);
                select_item_text(dialog, kPercentItem, 0, 0x7FFF);
                continue;
            }
            record->memory_percent = percent;
            if (count > 0)
                record->scratch_folder =
                    menu_item_text(volumes, get_dialog_popup_value(dialog, kVolumePopup));
            result = page;
            done = true;
        } else if (item == kCancel) {
            done = true;
        }
    }
    close_page(dialog);
    // The menu was made here and is freed here, after the dialog whose pop-up uses it has been
    // closed.
    if (volumes) free_menu(volumes);
    return result;
}

void run_preferences_dialog(int16_t first_page) {
    preferences_record record;
    gather_preferences(&record);
    // Done at each start, so a new run opens at the centred place again and not where the last run
    // was closed.
    remember_page_position(nullptr, kGeneralDialog);
    // The range test relies on the page numbers running from the General page up to the Memory
    // page; anything outside opens the General page.
    int16_t page = first_page >= kPageGeneral && first_page <= kPageMemory ? first_page : kPageGeneral;
    while (page != kPagesOk && page != kPagesCancel) {
        switch (page) {
        case kPageGeneral:
            page = general_page(&record.general);
            break;
        case kPageTracking:
            page = tracking_panel(&record.tracking);
            break;
        case kPageMemory:
            page = memory_page(&record.memory);
            break;
        default:
            // A page number without a case ends the loop as a cancel, which keeps it from going
            // round for ever.
            page = kPagesCancel;
            break;
        }
    }
    if (page == kPagesOk) apply_preferences(record);
}
