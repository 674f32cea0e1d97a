#pragma once
// The widgets the tool property bar adds to a page: a label, a vertical divider, a numeric field with a
// drop-down slider made from a slider widget, and a copy of a check box.
#include <cstdint>
#include <string>

#include "Palettes/edit_text_object.h"
#include "Palettes/palette_obj.h"
#include "Palettes/palette_slider.h"
#include "Platform/DAR32_14/dar_windows.h"

class CDropDownSliderControl;
struct custom_slider;

// A label: its text, fitted to the text's width. Read from a definition it shows its name, which the
// program may replace by a number formatted with the label's own format text.
class text_object : public palette_obj {
  public:
    explicit text_object(ConstStringPtr label);
    explicit text_object(record_cursor* cursor);
    bool draw(void* target, const Rect& area, int16_t phase) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return 140; }
    void FitContent() override;
    void SetEnabled(bool enabled, bool redraw) override;
    void SetState(bool on, bool redraw) override;
    void SetValue16(int16_t value, bool redraw) override;
    void SetValue32(int32_t value, bool redraw) override;
    void SetData(const void* data, bool redraw) override;
    void SetText(ConstStringPtr text, bool redraw) override;
    Str255 text = {};
    uint8_t disabled = 0;
    uint8_t kept_byte = 0;
    int16_t kept[3] = {1, 9, -1};
    int32_t kept_long = 0;
    Str63 format = {}; // a printf format of one number, empty for a plain label
};

// A thin vertical line between groups of widgets (divider kind 4).
class vertical_divider_object : public palette_obj {
  public:
    explicit vertical_divider_object(int16_t height);
    explicit vertical_divider_object(record_cursor* cursor) : palette_obj(cursor) {}
    bool draw(void* target, const Rect& area, int16_t phase) override;
    int16_t divider_kind = 4;
};

// A themed check box with its name as label, toggling and running its command; or a copy of a live one
// of the same element for the property bar: its titles, element and state.
class check_box_object : public palette_obj {
  public:
    explicit check_box_object(const palette_obj& from);
    explicit check_box_object(record_cursor* cursor);
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return 202; }
    void FitContent() override;
    bool HasState() const override { return true; }
    int16_t GetState() const override { return on; }
    void SetState(bool state, bool redraw) override;
    void SetValue16(int16_t value, bool redraw) override;
    void SetEnabled(bool enabled, bool redraw) override;
    ConstStringPtr label() const; // what it shows beside its mark
    int16_t on = 0; // ticked
    uint8_t disabled = 0;
    uint8_t pressed = 0;
    uint8_t style = 0;
    int16_t reserved_a = -1, reserved_b = -1, label_size = 9;
    Str63 help_text = {};
    Str63 command_name = {};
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

// A format text fit for one number, as a format that takes a long, or a double when *real is set; empty
// when it holds no conversion, more than one, or one that is not numeric.
std::string single_number_format(ConstStringPtr format, bool* real);
