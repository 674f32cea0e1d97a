/*
 * Holds the one playback settings record behind the auto-painting palette and keeps the palette's
 * element states in step with it. The setters for numbers only write their field, while the three
 * random setters also show the new flag on an element. A refresh reads the record and
 * current_canvas and sets the boxes and both buttons again. Play hands the same record to
 * auto_paint_play.
 */
#include "Strokes/autopaint_playback.h"

#include "Base/current_document.h"
#include "Brushes/stroke_menu.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Strokes/auto_playback.h"

// A function-local static: the defaults are in place at the first call, and the address stays
// valid for later callers to keep.
autopaint_playback_settings* get_playback_settings() {
    static autopaint_playback_settings settings;
    return &settings;
}

void set_autopaint_randomness(int32_t v) {
    get_playback_settings()->randomness = v;
}
void set_autopaint_pressure(int32_t v) {
    get_playback_settings()->pressure = v;
}
void set_autopaint_length(int32_t v) {
    get_playback_settings()->length = v;
}
void set_autopaint_direction(int32_t v) {
    get_playback_settings()->direction = v;
}
void set_autopaint_size(int32_t v) {
    get_playback_settings()->size = v;
}

void set_autopaint_pressure_random(uint8_t on) {
    get_playback_settings()->pressure_random = on;
    set_element_state(kElementAutoPaintPresRndUpdate, on != 0, false);
}
void set_autopaint_length_random(uint8_t on) {
    get_playback_settings()->length_random = on;
    set_element_state(kElementAutoPaintLengthRndUpdate, on != 0, false);
}
void set_autopaint_direction_random(uint8_t on) {
    get_playback_settings()->direction_random = on;
    set_element_state(kElementAutoPaintDirectionRndUpdate, on != 0, false);
}

// The index counts from 0, the record and the menu item from 1: index 0 stores 1 and selects item
// 1.
void set_autopaint_stroke(autopaint_playback_settings* settings, int16_t index) {
    settings->stroke_number = index + 1;
    select_stroke_menu_item(static_cast<int16_t>(index + 1), true);
}

void play_autopaint_script(autopaint_playback_settings* settings) {
    auto_paint_play(settings);
}

void stop_autopaint_script(autopaint_playback_settings*) {
    set_element_state(kElementAPScriptPlaying, true, true);
    set_element_state(kElementAPScriptStopping, false, true);
}

void refresh_auto_paint_controls() {
    const autopaint_playback_settings* settings = get_playback_settings();
    set_element_state(kElementAutoPaintPresRndUpdate, settings->pressure_random != 0, false);
    set_element_state(kElementAutoPaintLengthRndUpdate, settings->length_random != 0, false);
    set_element_state(kElementAutoPaintDirectionRndUpdate, settings->direction_random != 0, false);
    set_element_state(kElementAPScriptPlaying, true, true);
    set_element_state(kElementAPScriptStopping, false, true);
    // Without a canvas both buttons are disabled, but they keep the on and off states just set.
    const bool document = current_canvas != nullptr;
    enable_element(document, kElementAPScriptPlaying, false);
    enable_element(document, kElementAPScriptStopping, false);
}
