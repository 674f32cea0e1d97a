/*
 * Connects the auto-painting controls to the shared playback settings. One procedure fills the
 * stroke pop-up from the strokes menu and selects the auto-paint stroke in it; the other finds the
 * setting behind a slider by its command name. register_autopaint_menu_procs hands both over in
 * one table, and has to run before the binders can find them.
 */
#include "Strokes/autopaint_menu_procs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Brushes/stroke_menu.h"
#include "Platform/DAR32_14/dar_controls.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Strokes/autopaint_playback.h"

namespace {

constexpr int16_t kToolBrushNames = 1004;
constexpr int16_t kAutoPaintStrokeName = 9;

} // namespace

void setup_autopaint_stroke_menu(ControlHandle popup) {
    if (popup == nullptr) return;
    autopaint_playback_settings* settings = get_playback_settings();
    MenuHandle menu = get_stroke_menu();
    const int16_t count = menu != nullptr ? count_menu_items(menu) : 0;
    Str255 wanted{};
    get_indexed_pstring(wanted, kToolBrushNames, kAutoPaintStrokeName);
    for (int16_t item = 1; wanted[0] != 0 && item <= count; ++item) {
        Str255 text{};
        get_menu_item_text(menu, item, text);
        // Comparing one byte more than the length takes in the Pascal length byte, so a longer
        // item that merely begins with the wanted name does not match. Without a match,
        // stroke_number keeps its earlier value.
        if (std::memcmp(text, wanted, static_cast<size_t>(wanted[0]) + 1) == 0) {
            settings->stroke_number = item;
            break;
        }
    }
    // The strokes menu stays the strokes code's: the pop-up only shows it.
    if (popup->owns_menu && popup->menu != menu) free_menu(popup->menu);
    popup->menu = menu;
    popup->owns_menu = false;
    popup->maximum = std::max<int16_t>(1, count);
    for (int16_t item = 1; item <= count; ++item)
        check_menu_item(menu, item, item == settings->stroke_number ? 1 : 0);
    set_control_value(popup, static_cast<int16_t>(settings->stroke_number));
}

int32_t* autopaint_slider_value_for(ConstStringPtr command) {
    if (command == nullptr) return nullptr;
    // The first byte is the length and the text follows without a terminator. Names must match
    // exactly, case included; the pointer returned leads straight into the live settings, and an
    // unknown name gives null.
    const std::string name(reinterpret_cast<const char*>(command + 1), command[0]);
    autopaint_playback_settings* s = get_playback_settings();
    if (name == "AutoPaint Randomness") return &s->randomness;
    if (name == "AutoPaint Pressure") return &s->pressure;
    if (name == "AutoPaint Length") return &s->length;
    if (name == "AutoPaint Direction") return &s->direction;
    if (name == "AutoPaint Size") return &s->size;
    return nullptr;
}

// The procedures of this folder's palette widgets, registered with the element binders.
namespace {

const element_binding<menu_setup_fn> kStrokesMenuSetups[] = {{419, setup_autopaint_stroke_menu}};
const element_procs kStrokesProcs{.menu_setups = kStrokesMenuSetups,
                                  .slider_setting = autopaint_slider_value_for};

} // namespace

void register_autopaint_menu_procs() {
    register_element_procs(kStrokesProcs);
}
