#pragma once
// The widgets the tool property bar adds to a page: a label, a vertical divider, a numeric field with a
// drop-down slider made from a slider widget, and a copy of a check box.
#include <cstdint>

#include "Palettes/edit_text_object.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_slider.h"
#include "Platform/DAR32_14/dar_windows.h"

class CDropDownSliderControl;
struct custom_slider;

// A label: its text, fitted to the text's width.
class text_object : public palette_obj {
  public:
    explicit text_object(ConstStringPtr label);
    void FitContent() override;
    Str255 text = {};
};

// A thin vertical line between groups of widgets (divider kind 4).
class vertical_divider_object : public palette_obj {
  public:
    explicit vertical_divider_object(int16_t height);
    int16_t divider_kind = 4;
};

// A check box, copied from a live one of the same element: its titles, element and state.
class check_box_object : public palette_obj {
  public:
    explicit check_box_object(const palette_obj& from);
    void FitContent() override;
    bool HasState() const override { return true; }
    int16_t GetState() const override { return on; }
    void SetState(bool state, bool redraw) override;
    int16_t on = 0;
};

// A numeric field made from a slider widget: the slider's element, command and value, with a slider of its
// own that drops down from the field. The slider and the drop-down go with the field.
class slider_field_object : public edit_text_object {
  public:
    slider_field_object(const slider_object& from, WindowPtr window);
    ~slider_field_object() override;
    void FitContent() override;
    custom_slider* slider = nullptr;
    CDropDownSliderControl* drop_down = nullptr;
};
