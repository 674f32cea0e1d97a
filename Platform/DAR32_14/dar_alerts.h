#pragma once
// Alerts of the window layer: a modal dialog window made from an 'ALRT' template, with the template's
// message (its ^0 to ^3 replaced by the parameter texts) beside the icon of its kind and its buttons along
// the bottom, item 1 the rightmost. The parameter texts replace ^0 to ^3 in every static text of a dialog.
//
// 'ALRT' (big-endian): bounds (top, left, bottom, right; global), kind (u16: 0 note, 1 caution, 2 stop),
// default button (u16, from 1; 0 none), button count (u16), the button titles and the message as
// length-prefixed texts. A template shorter than its fields, or with no button, counts as missing.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_dialogs.h"

constexpr ResType kAlertTemplateType = 0x414C5254; // 'ALRT'

struct alert_template {
    Rect bounds{};
    int16_t kind = 0; // 0 note, 1 caution, 2 stop
    int16_t default_item = 1;
    std::vector<std::string> buttons;
    std::string text;
};
// Reads a template; false when it is missing, shorter than its fields or has no button.
bool read_alert_template(Handle h, alert_template* out);

// The four parameter texts (length-prefixed; null leaves a text empty).
void set_param_texts(ConstStringPtr p0, ConstStringPtr p1, ConstStringPtr p2, ConstStringPtr p3);
std::string get_param_text(int16_t index);
// A text with ^0 to ^3 replaced by the parameter texts, cut at 255 characters.
std::string expand_param_texts(const char* text, size_t length);

// Run the alert of that id modally in front of all and return the item that ended it. The filter (the
// dialog's standard one when null) sees each event first; Return and Enter then hit the default button,
// Escape button 2. Without its template (missing or damaged) an alert shows parameter text 0 with an OK
// button at the top left of the screen; under the headless presenter the alert
// ends with 0 once the injected input has run out. The three differ only in the icon: the template's own
// kind, a stop sign and a caution sign.
int16_t run_alert_first_kind(int16_t id, modal_filter_proc filter);
int16_t run_alert_dialog(int16_t id, modal_filter_proc filter);
int16_t show_alert(int16_t id, modal_filter_proc filter);
// Runs an alert made in code as run_alert_first_kind runs one from a resource (it counts as id 0); -1
// without a button.
int16_t run_alert_template(const alert_template& t, modal_filter_proc filter);
// Test support: the number of alerts shown so far; *last (when not null) gets the latest one's template id
// and message as shown.
struct layer_alert_record {
    int16_t id = 0;
    char text[256] = {};
};
int layer_alerts_shown(layer_alert_record* last);
// The alert window while one runs (null otherwise), for tests that look at it.
WindowPtr current_alert_window();
