#include "Palettes/palette_windows.h"

#include <vector>

#include "Controls/contents_manager.h"
#include "Palettes/layout_records.h"
#include "Palettes/edit_text_object.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_manager.h"
#include "Palettes/palette_slider.h"
#include "Palettes/quick_guide.h"
#include "Palettes/palette_window_events.h"
#include "Palettes/tooltip_windows.h"
#include "Platform/DAR32_14/dar_ports.h"

namespace {
struct shell_palette_state {
    bool quick_guide_shown = false;
};

shell_palette_state& state() {
    static shell_palette_state s;
    return s;
}

// The text box of a widget that takes typing: a text field, or a slider whose value has a text form.
palette_text_box* typing_box(palette_obj* o) {
    if (o && o->kind == palette_kind_edit_text) {
        auto* field = static_cast<edit_text_object*>(o);
        return field->from_record && field->text_box.made() ? &field->text_box : nullptr;
    }
    if (o && o->kind == palette_kind_slider) {
        auto* slider = static_cast<slider_object*>(o);
        return slider->from_record && !slider->disabled && slider->takes_typing() && slider->text_box.made()
                   ? &slider->text_box
                   : nullptr;
    }
    return nullptr;
}

// The field after (or before) o in the ring of widgets of its card or page; o itself when it is alone.
palette_obj* neighbour_field(palette_obj* o, bool backwards) {
    constexpr int kLongestRing = 4096; // far more widgets than a page holds: a damaged ring ends the walk
    palette_obj* last = nullptr;
    int steps = 0;
    for (palette_obj* p = o->next; p && p != o && steps < kLongestRing; p = p->next, ++steps) {
        if (!typing_box(p)) continue;
        if (!backwards) return p;
        last = p;
    }
    return last ? last : o;
}

// The field takes the keyboard showing its value, all of it selected.
void take_keyboard(palette_obj* o) {
    palette_text_box* box = typing_box(o);
    if (!box) return;
    set_palette_focus(o);
    if (o->kind == palette_kind_slider) static_cast<slider_object*>(o)->show_value(true);
    if (o->palette && o->palette->window) set_port(o->palette->window);
    box->activate();
    box->select(0, 0x7FFF);
    box->draw(false);
}
} // namespace

int16_t palette_list_count() {
    return static_cast<int16_t>(palette_list().size());
}

WindowPtr palette_list_window(int16_t index) {
    if (index < 1 || index > palette_list_count()) return nullptr;
    return palette_list()[static_cast<size_t>(index - 1)]->window;
}

void prepare_palette_list() {}

void move_palette(int16_t index, int16_t h, int16_t v) {
    WindowPtr w = palette_list_window(index);
    if (!w) return;
    Rect whole{}, content{};
    get_window_bounds(w, window_bounds_with_frame, &whole);
    get_window_bounds(w, window_bounds_content, &content);
    move_window(w, static_cast<int16_t>(h + (content.left - whole.left)),
                static_cast<int16_t>(v + (content.top - whole.top)), false);
}

void place_palette(int16_t index, int16_t h, int16_t v) {
    move_palette(index, h, v);
    // Shown through its record, so that hiding every floating window (Window > Hide Palettes) counts it.
    if (index >= 1 && index <= palette_list_count())
        set_palette_window_shown(palette_list()[static_cast<size_t>(index - 1)], true);
}

void hide_second_list_palette(int16_t entry) {
    (void)entry;
}
bool load_palette_layout(int16_t layout) {
    ContentsManager* contents = ContentsManager::Instance();
    if (!contents || layout < 1) return false;
    apply_layout_item(contents->prefsFile.GetRefNum(), layout);
    return true;
}
void refresh_palette_layout_state() {
    // The document area lies below the docked bar only while the bar shows.
    arrange_docked_palettes();
}
void update_palette_menus() {}
void refit_palettes_to_frame() {
    arrange_docked_palettes();
}
void refit_palettes_after_display_change() {
    replace_palettes_on_monitors();
    refit_palettes_to_frame();
}

void quick_guide_hide() {
    state().quick_guide_shown = false;
    get_quick_guide()->disable_browser(true);
}
void quick_guide_show() {
    state().quick_guide_shown = true;
    get_quick_guide()->enable_browser(true);
}
void quick_guide_note_frame_minimizing(bool minimizing) {
    // The view is a window of its own: it goes with the minimised frame and comes back with it.
    if (minimizing)
        get_quick_guide()->disable_browser(false);
    else
        get_quick_guide()->enable_browser(false);
}

bool palette_tooltips_on() {
    return tooltips_enabled();
}
bool palette_tooltip_shown() {
    return get_tooltip_window() != nullptr;
}
void hide_palette_tooltip() {
    hide_tooltip();
}
void toggle_tooltips() {
    save_tooltip_state(!tooltips_enabled());
}

bool palette_text_field_has_focus() {
    return get_palette_focus() != nullptr;
}
void clear_palette_text_focus() {
    clear_palette_focus();
}
bool palette_focus_key_down(const event_record& event) {
    palette_obj* focus = get_palette_focus();
    return focus && focus->key_down(event);
}
bool select_palette_focus_text() {
    palette_text_box* box = typing_box(get_palette_focus());
    if (!box || !box->active()) return false;
    box->select(0, 0x7FFF);
    box->draw(false);
    return true;
}

bool move_palette_focus_text(bool backwards) {
    if (!get_palette_focus()) return false;
    palette_obj* field = commit_palette_focus();
    if (!field) return true;
    take_keyboard(neighbour_field(field, backwards));
    return true;
}
void blink_palette_caret() {}

void* hovered_palette_control() {
    return hovered_object();
}
void update_hovered_palette_control(Point global) {
    update_hovered_object(global);
}
