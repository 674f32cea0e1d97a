#pragma once
// A palette's text or number field: a one-line text field in a themed frame. Its plain form (read from
// an edit text record) has integer limits; its numeric form (read from a slider record with the numeric
// flag, or made from a slider by the property bar) has a small arrow box that drops a slider down, steps
// with the arrow keys and converts typed numbers by the slider's value format. Typed text is taken when
// the keyboard focus leaves the field: the field's command then runs and reads the value back.
#include <cstdint>

#include "Palettes/palette_obj.h"
#include "Palettes/widget_records.h"

class CDropDownSliderControl;
struct custom_slider;

class edit_text_object : public palette_obj {
  public:
    edit_text_object() : palette_obj(palette_kind_edit_text) {}
    // From a record: numeric reads the slider record (its arrow box cut from the right of bounds), else
    // the plain edit text record.
    edit_text_object(record_cursor* cursor, palette_record* owner, bool numeric);
    ~edit_text_object() override;
    bool HasValue32() const override { return true; }
    bool HasIndex() const override { return from_record && (minimum != 0 || maximum != 0); }
    bool HasText() const override { return from_record && minimum == 0 && maximum == 0; }
    int32_t GetValue32() const override;
    int16_t GetIndex() const override;
    void GetText(StringPtr out) const override;
    void SetValue32(int32_t v, bool redraw) override;
    void SetValue16(int16_t v, bool redraw) override;
    void SetState(bool on, bool redraw) override;
    void SetText(ConstStringPtr text, bool redraw) override;
    bool draw(void* target, const Rect& area, int16_t phase) override;
    bool click(const event_record& event) override;
    bool key_down(const event_record& event) override;
    void write_definition(record_cursor* cursor, int16_t write_kind) const override;
    int32_t definition_size() const override { return from_record ? 200 : 0; }
    void offset_by(int16_t dh, int16_t dv) override;
    bool has_alt_rect() const override { return from_record && (flags & kObjNumericEdit); }
    void resize_by(int16_t dh, int16_t dv) override;
    void set_palette(palette_record* owner) override;
    void focus_ended() override;

    // Shows a 16.16 value (by the drop-down slider's value format, else "%4.3f") with a selection.
    void show_value(int32_t v, bool redraw, int16_t start, int16_t end);
    void set_text_with_selection(ConstStringPtr text, bool redraw, int16_t start, int16_t end);
    // Runs the command with the field and its modifier word.
    void commit_text();
    // A typed 16.16 number in the stored unit of the value format.
    int32_t display_to_stored(int32_t v) const;

    Str63 command_name = {};  // length-prefixed: the command run with the field's value
    int16_t command_flag = 0; // handed to the command as its modifiers
    int32_t value = 0;        // the value shown, which the field's slider is bound to

    custom_slider* drop_slider = nullptr;
    CDropDownSliderControl* drop_control = nullptr;
    int16_t slider_spare = 0;
    int16_t value_format = -1;
    int16_t text_font = -1, text_size = 9;
    int32_t minimum = 0, maximum = 0, step = 0;
    Str63 help_text = {};
    bool from_record = false;
    mutable palette_text_box text_box;

  private:
    void make_drop_slider(WindowPtr window);
};

// The stored value of a typed number under a value format (16.16 in and out); false when it has none
// (the logarithm of a number not above 0).
bool edit_display_to_stored(int32_t v, int16_t value_format, int32_t* out);
