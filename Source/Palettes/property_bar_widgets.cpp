/*
 * Builds small widgets from a label, a height or a live palette widget, and sizes them. The copies
 * take names and state by value in their constructors, so nothing here passes later changes of the
 * source on to them. Fitting moves only the right and bottom edges, so left and top must be set
 * first.
 */
#include "Palettes/property_bar_widgets.h"

#include <algorithm>
#include <cstring>

#include "Base/ring_list.h"
#include "Controls/custom_slider.h"
#include "Controls/drop_down_slider.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_text.h"

namespace {

constexpr int16_t kLabelHeight = 12;
constexpr int16_t kFieldWidth = 40, kFieldHeight = 16;

} // namespace

text_object::text_object(ConstStringPtr label) : palette_obj(palette_kind_text) {
    copy_pstring(text, label, sizeof text);
}

void text_object::FitContent() {
    frame.right = int16_t(frame.left + get_pstring_width(text));
    frame.bottom = int16_t(frame.top + kLabelHeight);
}

vertical_divider_object::vertical_divider_object(int16_t height)
    : palette_obj(palette_kind_vertical_divider) {
    frame = Rect{0, 0, height, 2};
}

check_box_object::check_box_object(const palette_obj& from) : palette_obj(palette_kind_check_box) {
    copy_pstring(element_name, from.element_name, sizeof element_name);
    copy_pstring(long_title, from.long_title, sizeof long_title);
    copy_pstring(short_title, from.short_title, sizeof short_title);
    on = from.HasState() ? from.GetState() : 0;
    // Keeps the source's size but moves it to the origin: top 10, left 20, bottom 26, right 100
    // becomes 0, 0, 16, 80.
    frame =
        Rect{0, 0, int16_t(from.frame.bottom - from.frame.top), int16_t(from.frame.right - from.frame.left)};
}

void check_box_object::SetState(bool state, bool redraw) {
    const int16_t now = state ? 1 : 0;
    if (on == now) return;
    on = now;
    Redraw(redraw);
}

slider_field_object::slider_field_object(const slider_object& from, WindowPtr window) {
    copy_pstring(element_name, from.element_name, sizeof element_name);
    copy_pstring(command_name, from.command_name, sizeof command_name);
    // Copied before the slider is made, because new_slider is handed the address of this field's
    // own value.
    if (from.slider && from.slider->value) value = *from.slider->value;
    if (from.slider) {
        const Rect r{0, 0, kDropDownSliderHeight, kDropDownSliderWidth};
        slider = new_slider(&r, from.slider->minimum, from.slider->maximum, &value, window, nullptr, nullptr,
                            from.slider->formatter, from.slider->arrow_step, false);
        if (slider) drop_down = new CDropDownSliderControl(slider, this);
    }
}

slider_field_object::~slider_field_object() {
    // The drop-down was built on the slider, so it goes before the slider is unlinked and freed.
    delete drop_down;
    if (slider) list_remove_and_free(reinterpret_cast<list_node*>(slider));
}

void slider_field_object::FitContent() {
    frame.right = int16_t(frame.left + kFieldWidth);
    frame.bottom = int16_t(frame.top + kFieldHeight);
}
