// Capture Texture (File > Libraries > Papers): a seamless paper from the canvas's rectangular selection,
// named in dialog 98 with its crossfade width on a slider the program draws in item 4, and added to the
// working paper library, which then shows it as the current paper.
#include <algorithm>
#include <cstring>
#include <string>

#include "Base/current_document.h"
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
#include "Libraries/paper_commands.h"
#include "Libraries/paper_library.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/canvas_selection.h"

namespace {

// The item numbers must match the dialog's own item list; OK, Cancel and the crossfade box are
// told apart by them in the event loop.
constexpr int16_t kCaptureDialog = 98, kOkItem = 1, kCancelItem = 2, kNameItem = 3, kCrossfadeItem = 4;
constexpr int16_t kSliderTitles = 2, kCrossfadeTitle = 66;
constexpr int16_t kDefaultName = 6, kNameTooLong = 335, kNoRoomForPaper = 563;
constexpr int32_t kMostCrossfade = 100;

// The width offered when the dialog next opens, in whole units from 0 to kMostCrossfade. It
// outlives the dialog and changes on an accepted capture or through set_paper_crossfade_width.
int16_t g_crossfade = 16;

// The open dialog's slider and the value it moves (16.16, whole steps).
struct capture_dialog_state {
    WindowPtr dialog = nullptr;
    int32_t crossfade = 0;
    custom_slider* slider = nullptr;
};
// Kept at file scope because the draw callback receives no more than a window and an item number,
// and because the slider holds a pointer to the crossfade field.
capture_dialog_state g_capture;

void draw_capture_item(WindowPtr dialog, int16_t item) {
    if (dialog != g_capture.dialog || item != kCrossfadeItem || !g_capture.slider) return;
    saved_port keep;
    set_port(dialog);
    sync_slider(g_capture.slider);
}

// The slider over the item's box: after its title, before room for the widest value.
custom_slider* make_crossfade_slider(WindowPtr dialog) {
    constexpr int16_t kTitleFont = 3, kValueFont = 4, kTextSize = 9;
    // The literal is split after the length byte because a hex escape takes in all the hex digits
    // that follow it; in one piece, the digits of 100 would become part of the escape.
    static const unsigned char kWidestValue[] = "\x03"
                                                "100";
    Str255 title{};
    get_indexed_pstring(title, kSliderTitles, kCrossfadeTitle);
    const std::string text(reinterpret_cast<const char*>(title + 1), title[0]);
    Rect box = dialog_item_box(dialog, kCrossfadeItem);
    // With a box from 20 to 220, a title 60 wide and a value 18 wide, the slider runs from 81 to
    // 202.
    box.left = int16_t(box.left + 1 + measure_text_in_font(title, kTitleFont, kTextSize));
    box.right = int16_t(box.right - measure_text_in_font(kWidestValue, kValueFont, kTextSize));
    box.top = int16_t(box.top + 1);
    box.bottom = int16_t(box.bottom - 1);
    saved_port keep;
    set_port(dialog);
    // The range and the step are 16.16, so 1 << 16 moves the value by one whole unit.
    return new_slider(&box, 0, kMostCrossfade << 16, &g_capture.crossfade, dialog, nullptr, text.c_str(),
                      format_slider_int, 1 << 16, true);
}

// Also serves the path where the slider could not be made, hence the null tests. The slider is
// freed while its dialog still exists, and the state is cleared so that draw_capture_item ignores
// any later call.
void close_capture_dialog() {
    if (g_capture.slider) list_remove_and_free(as_node(g_capture.slider));
    if (g_capture.dialog) close_dialog(g_capture.dialog);
    g_capture = capture_dialog_state{};
    set_modal_menu_state(false);
}

} // namespace

int16_t paper_crossfade_width() {
    return g_crossfade;
}

void set_paper_crossfade_width(int16_t width) {
    g_crossfade = int16_t(std::clamp<int32_t>(width, 0, kMostCrossfade));
}

// Takes the proposed name and width and overwrites both only when the user accepts; name must have
// room for kMostPaperName characters and the length byte.
bool run_capture_paper_dialog(unsigned char* name, int16_t* crossfade) {
    set_cursor_by_id(cursor_arrow, false);
    WindowPtr dialog = open_centered_dialog(kCaptureDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) return false;
    // Must come before the slider is made, since the slider is given the address of
    // g_capture.crossfade. A width of 16 is held as 0x100000.
    g_capture = capture_dialog_state{dialog, std::clamp<int32_t>(*crossfade, 0, kMostCrossfade) << 16};
    g_capture.slider = make_crossfade_slider(dialog);
    if (!g_capture.slider) {
        report_error(message_out_of_memory);
        close_capture_dialog();
        return false;
    }
    // Installed once the slider exists and before the dialog is shown, so that the first drawing
    // of the item finds it.
    set_dialog_item(dialog, kCrossfadeItem, user_item, draw_capture_item, nullptr);
    set_dialog_item_text(dialog, kNameItem, name);
    select_item_text(dialog, kNameItem, 0, 0x7FFF);
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    bool accepted = false;
    for (;;) {
        // The name is read again on each pass, so OK is disabled as soon as the field is emptied
        // and enabled once it holds a character.
        Str255 typed{};
        get_dialog_item_text(dialog, kNameItem, typed);
        set_dialog_item_enabled(dialog, kOkItem, typed[0] != 0);
        int16_t item = 0;
        event_record event{};
        const dialog_step step = next_dialog_step(dialog, &item, &event);
        if (step == dialog_step::end) break;
        if (step != dialog_step::item) continue;
        if (item == kCancelItem) break;
        if (item == kCrossfadeItem && event.kind == mouse_down_event) {
            saved_port keep;
            set_port(dialog);
            Point local = event.where;
            global_to_local(&local);
            // The point is packed with v in the high half and h in the low: v 10, h 30 gives
            // 0x000A001E. The casts to uint16_t keep a negative h from spreading its sign bits
            // over v.
            if (point_in_slider(uint32_t(uint16_t(local.v)) << 16 | uint16_t(local.h), g_capture.slider))
                track_slider(g_capture.slider, local);
            continue;
        }
        if (item != kOkItem || typed[0] == 0) continue;
        if (typed[0] > kMostPaperName) {
            // The dialog stays up for a shorter name.
            report_error(kNameTooLong);
            select_item_text(dialog, kNameItem, 0, 0x7FFF);
            continue;
        }
        std::memcpy(name, typed, size_t(typed[0]) + 1);
        *crossfade = int16_t((g_capture.crossfade + 0x8000) >> 16);
        accepted = true;
        break;
    }
    close_capture_dialog();
    return accepted;
}

void capture_paper() {
    canvas* doc = current_canvas;
    if (!doc) return;
    const operation_area_flags area = compute_operation_area(doc, true);
    // Goes on only for a rectangular selection smaller than the whole target; otherwise nothing
    // happens and no message is shown.
    if (!area.is_rectangle || area.whole_target) return;
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 file{};
    paper_library_location(&volume, &folder, file);
    // Tested before the dialog so that the user does not name a paper that has nowhere to go.
    if (get_volume_free_space(volume) == 0 || is_volume_locked(volume)) {
        report_error(kNoRoomForPaper);
        return;
    }
    Str255 name{};
    get_indexed_pstring(name, kMessageList, kDefaultName);
    int16_t crossfade = g_crossfade;
    if (!run_capture_paper_dialog(name, &crossfade)) return;
    // Remembered once the dialog is accepted, even if making or storing the paper then fails.
    g_crossfade = crossfade;
    Handle paper = capture_paper_from_rect(doc, doc->op_rect, crossfade);
    if (!paper) {
        report_error(message_out_of_memory);
        return;
    }
    // A failed add returns here, before a paper that is not in the library could be chosen by
    // name.
    if (!add_paper_to_library(paper, name, false, true)) return;
    after_paper_library_change();
    choose_paper(name);
    refresh_paper_selector();
}
