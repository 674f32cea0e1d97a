/*
 * Puts a two-way question in a modal dialog and turns the button pressed into 1 or 0. The mode
 * picks a row of string numbers, the message string is filled with the item's kind and name, and
 * the dialog's texts are replaced before it is shown. An event loop then runs until a button is
 * hit or the dialog ends. No state is kept here between calls.
 */
#include "Libraries/missing_item_question.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "AppShell/mouse_down.h"
#include "Base/menu_state.h"
#include "Controls/cursor_manager.h"
#include "Controls/dialog_step.h"
#include "Controls/dialog_utilities.h"
#include "Controls/dialog_values.h"
#include "Libraries/library_kinds.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_dialogs.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Display/display.h"

namespace {
constexpr int16_t kQuestionDialog = 152;
constexpr int16_t kMessageItem = 3;
constexpr int16_t kTexts = 400;
// The message and the two buttons' titles of each mode.
struct question_texts {
    int16_t message, go_on, stop;
};
// Indexed by mode, in the order message, go_on, stop: mode 1 shows string 31 with the button
// titles 34 and 35.
constexpr question_texts kModes[2] = {{30, 32, 33}, {31, 34, 35}};

std::string list_text(int16_t list, int16_t index) {
    Str255 text = {};
    get_indexed_pstring(text, list, index);
    return pstring_text(text);
}

// The message with its three %s filled in order; other conversions are shown as they stand.
std::string message_text(const std::string& format, const std::string& kind, const std::string& name) {
    // The kind stands twice because the third %s names it again. Inserted text is not scanned, so
    // a name that itself holds %s is shown as it is, and the test of next against 3 leaves a
    // fourth %s in the text instead of reading past this array.
    const std::string values[3] = {kind, name, kind};
    std::string out;
    int next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's' && next < 3) {
            out += values[next++];
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}
} // namespace

int16_t ask_missing_library_item(int16_t kind, const uint8_t* name, int16_t mode) {
    // A mode other than 1 is taken as 0, so the index stays within the table.
    const question_texts& texts = kModes[mode == 1 ? 1 : 0];
    Str255 label = {};
    get_library_kind_label(kind, label);
    const std::string text = message_text(list_text(kTexts, texts.message), pstring_text(label),
                                          name ? pstring_text(name) : std::string());
    WindowPtr dialog = open_centered_dialog(kQuestionDialog, nullptr, reinterpret_cast<WindowPtr>(-1));
    if (!dialog) return 0;
    Str255 message = {};
    set_pstring(message, text);
    set_dialog_item_text(dialog, kMessageItem, message);
    // A title missing from the string lists leaves the dialog's own.
    for (int16_t item = 1; item <= 2; ++item) {
        Str255 title = {};
        get_indexed_pstring(title, kTexts, item == 1 ? texts.go_on : texts.stop);
        ControlHandle button = dialog_item_control(dialog, item);
        if (button && title[0] != 0) set_control_title(button, title);
    }
    show_modal_dialog(dialog);
    set_modal_menu_state(true);
    // Stays 0 when the dialog ends without a button, which the caller reads as stop.
    int16_t answer = 0;
    for (bool done = false; !done;) {
        int16_t item = 0;
        const dialog_step step = next_dialog_step(dialog, &item);
        if (step == dialog_step::end) break;
        if (step == dialog_step::other) continue;
        if (item == 1 || item == 2) {
            answer = item == 1 ? 1 : 0;
            done = true;
        }
    }
    close_dialog(dialog);
    set_modal_menu_state(false);
    return answer;
}
