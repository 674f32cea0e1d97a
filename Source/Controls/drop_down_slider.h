#pragma once
// The slider that drops down from a palette's numeric field into the shared drop-down window, and the
// split label: a box with one text above a dividing line and one below.
#include <cstdint>

#include "Controls/custom_slider.h"
#include "Controls/drop_down_list.h"

class edit_text_object;

constexpr int16_t kDropDownSliderWidth = 100;
constexpr int16_t kDropDownSliderHeight = 12;

class CDropDownSliderControl : public CSelectorWindow {
  public:
    CDropDownSliderControl(custom_slider* slider, edit_text_object* field) : slider(slider), field(field) {}
    ~CDropDownSliderControl() override;

    // Opens the slider at a screen point; while the button is still down the press goes on as a drag of
    // the thumb, after which the value is applied and the slider hidden.
    void Popup(Point screen);
    void Update(event_record* event) override;
    void Click(event_record* event) override;
    // The arrow keys step the value by the slider's arrow step within its range.
    bool KeyDown(event_record* event) override;

    custom_slider* Slider() const { return slider; }

  private:
    // Runs the field's command with its value.
    void ApplyValue();
    custom_slider* slider;
    edit_text_object* field;
};

struct split_label {
    Rect rect;
    GrafPtr port;
    unsigned char upper[256]; // length-prefixed
    unsigned char lower[256];
};

// The one split label, made on first use with an empty rectangle, no port and empty texts.
split_label* get_split_label();
// A null text is ignored.
void set_split_label_upper(ConstStringPtr text);
void set_split_label_lower(ConstStringPtr text);
// Draws the label into the current port (port is not used); erase clears the rectangle first.
void draw_split_label(GrafPtr port, const Rect* rect, bool erase);
void redraw_split_label();
void set_split_label_bounds(const Rect* rect, GrafPtr port);
