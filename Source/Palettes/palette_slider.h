#pragma once
// A slider widget of a palette: the program's slider control with the widget's name as its label and a
// text box in which the value is shown and typed; the title the widget keeps from its definition is
// drawn whenever the widget is rebuilt or redrawn. Beside it the rails and dividers that draw groove and
// separator lines.
#include "Palettes/palette_obj.h"
#include "Palettes/widget_records.h"

struct custom_slider;

class slider_object : public palette_obj {
  public:
    slider_object() : palette_obj(palette_kind_slider) {}
    // From its record: the control over bounds (its value bound to the command's variable when the
    // command has a binding), the text box at alt_rect grown by a pixel up and down.
    slider_object(record_cursor* cursor, palette_record* owner);
    int16_t extent_grown_top = 0, extent_grown_bottom = 0; // what the grown text box added to the extent
    ~slider_object() override;
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    bool key_down(const event_record& event) override;
    int32_t definition_size() const override { return 222; }
    // The text box as stored: a pixel less up and down, and the extent without what that added.
    void stored_rects(Rect* bounds, Rect* extent, Rect* alt, Rect* aux) const override;
    void offset_by(int16_t dh, int16_t dv) override;
    bool has_alt_rect() const override { return from_record; }
    void resize_by(int16_t dh, int16_t dv) override;
    void set_palette(palette_record* owner) override;
    void focus_ended() override;
    void Redraw(bool now) override;
    void SetEnabled(bool enabled, bool redraw) override;
    void SetValue16(int16_t value, bool redraw) override;
    void SetValue32(int32_t value, bool redraw) override;
    bool HasValue32() const override { return from_record; }
    // Takes what was typed into the text box, then the value the control is bound to.
    int32_t GetValue32() const override;
    // Shows the bound value in the text box as the value format shows it, all selected or none.
    void show_value(bool select_all);
    // Whether the text box takes typed values: the value format has a text form.
    bool takes_typing() const { return value_type >= 1 && value_type <= 11; }

    custom_slider* slider = nullptr;
    Str31 title = {};        // length-prefixed
    int16_t value_type = 0;  // how the value is shown as text (1 to 11; 0 or -1 none)
    Str63 command_name = {}; // length-prefixed: the command the slider runs

    int32_t value = 0; // the slider's own value, unless the command binds it elsewhere
    int16_t kept_a = -1;
    uint8_t kept_bytes[2] = {};
    uint8_t disabled = 0;
    uint8_t tracking = 0;
    // The value the command last ran with, so that the text box leaving runs it only for a new value.
    int64_t last_sent = INT64_MIN;
    int32_t minimum = 0, maximum = 0x10000, step = 655;
    int16_t kept_b = -1, kept_c = 9, kept_d = 0;
    Str63 help_text = {};
    bool from_record = false;
    mutable palette_text_box text_box;
    // What the box was last given to show: typed text only differs from it (the shown text is rounded, and
    // taking it back would round the value).
    Str255 put_text = {};

  private:
    // The control over bounds, bound to the command's variable when the command has a binding.
    void make_control(WindowPtr window);
};

// Groove and separator lines; they have no class part.
class vertical_rail_object : public palette_obj {
  public:
    explicit vertical_rail_object(record_cursor* cursor) : palette_obj(cursor) {}
    bool draw(void* target, const Rect& area, int16_t phase) override;
};
class horizontal_rail_object : public palette_obj {
  public:
    explicit horizontal_rail_object(record_cursor* cursor) : palette_obj(cursor) {}
    bool draw(void* target, const Rect& area, int16_t phase) override;
};
class horiz_divider_object : public palette_obj {
  public:
    explicit horiz_divider_object(record_cursor* cursor) : palette_obj(cursor) {}
    bool draw(void* target, const Rect& area, int16_t phase) override;
};

// The slider record's range and step make a usable control: the minimum below the maximum and a step
// other than 0.
bool slider_record_usable(int32_t minimum, int32_t maximum, int32_t step);
