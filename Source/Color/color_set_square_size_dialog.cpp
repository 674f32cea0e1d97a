/*
 * Runs the modal dialog that sets the width and height of the colour set's squares, showing
 * changes while it is open. Sliders and number fields work on one shared g_state: a slider change
 * goes through apply_both to the set and both fields, and a valid number typed moves its slider
 * and updates the set. OK takes over the fields once more and keeps the result; leaving in another
 * way puts back the sizes found on entry.
 */
#include "Color/color_set_square_size_dialog.h"

#include <cstdint>
#include <string>

#include "Base/menu_state.h"
#include "Base/ring_list.h"
#include "Color/color_set_commands.h"
#include "Color/current_color_set.h"
#include "Controls/alerts.h"
#include "Controls/custom_slider.h"
#include "Controls/dialog_items.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_ports.h"

namespace {

constexpr int16_t kSquareSizeDialog = 23;
constexpr int16_t kOk = 1, kCancel = 2, kWidthSlider = 5, kWidthField = 6, kHeightSlider = 7,
                  kHeightField = 8;
constexpr int32_t kSmallest = 4, kLargest = 64;

// What the sliders' change callback reaches: it has no argument of its own.
struct square_size_state {
    WindowPtr dialog = nullptr;
    int32_t width = 0, height = 0;
    custom_slider* width_slider = nullptr;
    custom_slider* height_slider = nullptr;
};
square_size_state g_state;

void apply_both() {
    set_color_set_square_size(int16_t(g_state.width), int16_t(g_state.height));
    set_dialog_item_number(g_state.dialog, kWidthField, g_state.width);
    set_dialog_item_number(g_state.dialog, kHeightField, g_state.height);
}

// A whole number of the field within 4..64, or -1.
int32_t field_value(int16_t item) {
    const std::string text = dialog_item_string(g_state.dialog, item);
    if (text.empty() || text.size() > 3) return -1;
    int32_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        v = v * 10 + (c - '0');
    }
    return v >= kSmallest && v <= kLargest ? v : -1;
}

// The slider is given the address of a g_state member as its value, so g_state must be filled in
// before this call and not replaced while the slider exists.
custom_slider* slider_over(int16_t item, int32_t* value) {
    const Rect r = dialog_item_box(g_state.dialog, item);
    return new_slider(&r, kSmallest, kLargest, value, g_state.dialog, apply_both, nullptr, nullptr, 1, false);
}

void draw_sliders(WindowPtr dialog, int16_t item) {
    if (dialog != g_state.dialog) return;
    saved_port keep;
    set_port(dialog);
    custom_slider* slider = item == kWidthSlider ? g_state.width_slider : g_state.height_slider;
    // The slider is null until square_size_dialog has made it and again after free_sliders, and a
    // draw at such a time does nothing.
    if (slider) sync_slider(slider);
}

// The fields' numbers within range, taken over as OK closes the dialog (a number typed and Return).
void take_fields() {
    const int32_t w = field_value(kWidthField), h = field_value(kHeightField);
    if (w > 0) g_state.width = w;
    if (h > 0) g_state.height = h;
    if (w > 0 || h > 0) set_color_set_square_size(int16_t(g_state.width), int16_t(g_state.height));
}

// Clearing the pointers makes a second call harmless and lets draw_sliders see that the sliders
// are gone.
void free_sliders() {
    for (custom_slider** s : {&g_state.width_slider, &g_state.height_slider})
        if (*s) {
            list_remove_and_free(as_node(*s));
            *s = nullptr;
        }
}

} // namespace

void square_size_dialog() {
    const int16_t kept_width = g_color_set.square_width, kept_height = g_color_set.square_height;
    WindowPtr dialog = open_centered_dialog(kSquareSizeDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) return;
    // The previous state is kept and put back at the end, so a use of this dialog inside another
    // does not lose the outer one's pointers.
    const square_size_state outer = g_state;
    g_state = square_size_state{dialog, kept_width, kept_height, nullptr, nullptr};
    set_dialog_item(dialog, kWidthSlider, user_item, draw_sliders, nullptr);
    set_dialog_item(dialog, kHeightSlider, user_item, draw_sliders, nullptr);
    g_state.width_slider = slider_over(kWidthSlider, &g_state.width);
    g_state.height_slider = slider_over(kHeightSlider, &g_state.height);
    bool keep = false;
    if (!g_state.width_slider || !g_state.height_slider) {
        report_error(message_out_of_memory);
    } else {
        set_dialog_item_number(dialog, kWidthField, g_state.width);
        set_dialog_item_number(dialog, kHeightField, g_state.height);
        show_modal_dialog(dialog);
        select_dialog_field(dialog, kWidthField); // typing replaces the width
        set_modal_menu_state(true);
        for (;;) {
            int16_t item = 0;
            event_record event{};
            const dialog_step step = next_dialog_step(dialog, &item, &event);
            // Leaves keep false, so an end reported by the dialog step counts as a cancel.
            if (step == dialog_step::end) break;
            if (step == dialog_step::other) continue;
            if (item == kOk) {
                take_fields();
                keep = true;
                break;
            }
            if (item == kCancel) break;
            if ((item == kWidthSlider || item == kHeightSlider) && event.kind == mouse_down_event) {
                custom_slider* slider = item == kWidthSlider ? g_state.width_slider : g_state.height_slider;
                saved_port port;
                set_port(dialog);
                Point local = event.where;
                global_to_local(&local);
                // The point is packed with the vertical part in the high 16 bits: 10 down and 20
                // across give 0x000A0014. The casts to uint16_t stop a negative horizontal part
                // from spilling into the high half.
                if (point_in_slider(uint32_t(uint16_t(local.v)) << 16 | uint16_t(local.h), slider))
                    track_slider(slider, local);
            } else if (item == kWidthField || item == kHeightField) {
                // A number within range moves its slider and shows at once; anything else waits.
                const int32_t v = field_value(item);
                // While 12 is being typed, the first "1" is below the smallest size and waits;
                // "12" is then applied.
                if (v < 0) continue;
                custom_slider* slider = item == kWidthField ? g_state.width_slider : g_state.height_slider;
                set_slider_value(slider, v);
                // Nothing here stores v in g_state, so this relies on set_slider_value having
                // written it through the slider's value pointer.
                set_color_set_square_size(int16_t(g_state.width), int16_t(g_state.height));
            }
        }
        set_modal_menu_state(false);
    }
    // The sliders go first: they were made for this dialog's window, and free_sliders finds them
    // through g_state, which is replaced two steps later.
    free_sliders();
    close_dialog(dialog);
    g_state = outer;
    // Changes were applied while the dialog was open, so cancelling has to set the old sizes
    // again.
    if (!keep) set_color_set_square_size(kept_width, kept_height);
}
