/*
 * Moves values between a dialog's items and plain C++ types, and runs the loop that waits for a
 * hit. Check boxes and radio buttons go through the item's control, texts through a Pascal string,
 * and numbers through the text setter. A caller shows the dialog first and then calls
 * wait_dialog_item until it gets an item that ends it; ask_unless_told_not_to is a complete loop
 * of that kind, from opening to closing.
 */
#include "Controls/dialog_values.h"

#include <algorithm>
#include <cstring>

#include "Base/menu_state.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_decor.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_windows.h"

bool dialog_item_checked(WindowPtr dialog, int16_t item) {
    ControlHandle c = dialog_item_control(dialog, item);
    return c && get_control_value(c) != 0;
}

void set_dialog_item_checked(WindowPtr dialog, int16_t item, bool checked) {
    if (ControlHandle c = dialog_item_control(dialog, item)) set_control_value(c, checked ? 1 : 0);
}

void choose_dialog_radio(WindowPtr dialog, int16_t first, int16_t count, int16_t chosen) {
    // chosen is an index, not an item number: first 5, count 3, chosen 1 sets item 6 and clears 5
    // and 7. An index outside the range clears the whole group.
    for (int16_t i = 0; i < count; ++i)
        set_dialog_item_checked(dialog, int16_t(first + i), i == chosen);
}

void set_dialog_item_string(WindowPtr dialog, int16_t item, const std::string& text) {
    Str255 p{};
    set_pstring(p, text);
    set_dialog_item_text(dialog, item, p);
}

std::string dialog_item_string(WindowPtr dialog, int16_t item) {
    Str255 p{};
    get_dialog_item_text(dialog, item, p);
    return std::string(reinterpret_cast<const char*>(p + 1), p[0]);
}

void set_dialog_item_number(WindowPtr dialog, int16_t item, int64_t value) {
    set_dialog_item_string(dialog, item, std::to_string(value));
}

void select_dialog_field(WindowPtr dialog, int16_t item) {
    select_item_text(dialog, item, 0, 32767);
}

void show_modal_dialog(WindowPtr dialog) {
    set_cursor_by_id(cursor_arrow, false);
    show_window(dialog);
    // Shown in front, the dialog takes the keyboard as the active window.
    activate_window(dialog);
    draw_dialog(dialog);
    outline_default_button(dialog);
}

int16_t wait_dialog_item(WindowPtr dialog, const dialog_event_look& look) {
    for (;;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item, nullptr, look);
        if (step == dialog_step::end) return 0;
        // Hits without a positive item keep the wait going, so 0 can stand for the end of input
        // alone.
        if (step == dialog_step::item && item > 0) return item;
    }
}

bool ask_unless_told_not_to(int16_t dialog_id, int16_t check_item, bool* do_not_ask) {
    if (*do_not_ask) return true;
    // Nothing has been changed yet when this fails, so the early return has no menu state to undo.
    WindowPtr d = show_centered_dialog(dialog_id, nullptr, window_in_front());
    if (d == nullptr) return false;
    set_dialog_item_checked(d, check_item, false);
    set_modal_menu_state(true);
    bool answer = false;
    for (;;) {
        const int16_t item = wait_dialog_item(d);
        if (item == 0 || item == 2) break;
        if (item == 1) {
            answer = true;
            break;
        }
        // *do_not_ask was false on entry and the box was cleared to match, so toggling the flag
        // and copying it keeps the two in step. Other items fall through and the wait resumes.
        if (item == check_item) {
            *do_not_ask = !*do_not_ask;
            set_dialog_item_checked(d, check_item, *do_not_ask);
        }
    }
    close_dialog(d);
    set_modal_menu_state(false);
    return answer;
}
