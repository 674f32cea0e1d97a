#pragma once
// The program's own horizontal slider of dialogs and palettes: a track between two arrow buttons, a
// pointer-shaped thumb under the track, the part left of the thumb in the highlight colour, a title on
// the left and the value as text on the right. It is bound to a 32-bit value of its owner, which it writes
// as the user moves it (then calling the owner back). Every live slider is in one ring, so that sliders
// covered by floating windows can be drawn in a plain style.
#include <cstdint>

#include "Base/ring_list.h"
#include "Platform/DAR32_14/dar_types.h"
#include "Platform/DAR32_14/dar_windows.h"

class palette_obj;
struct custom_slider;

using slider_change_proc = void (*)();
// Writes the value as a length-prefixed text; flag non-zero asks for the unit sign where there is one.
using slider_value_formatter = void (*)(int32_t value, unsigned char* out, int16_t flag);
// Draws a title or value text at (h, v) in colour (0x00RRGGBB) for the owner, clipped to rect; called with
// a null owner and rect it only measures. Returns the text's width.
using slider_text_proc = int16_t (*)(palette_obj* owner, const Rect* rect, int16_t mode, int16_t h, int16_t v,
                                     ConstStringPtr text, uint32_t colour);

struct custom_slider {
    custom_slider* next; // the ring of live sliders
    custom_slider* prev;
    WindowPtr window;
    Rect track; // between the arrows
    uint8_t covered;
    Rect frame; // the whole slider, arrows included
    Rect thumb;
    uint8_t has_title;
    uint8_t has_picture;
    int16_t picture_id;
    unsigned char title[32]; // length-prefixed, at most 31 characters
    int16_t position;        // pixels from the track's left edge
    int16_t track_length;
    uint8_t show_value;
    int32_t minimum, maximum, range;
    int32_t* value;
    int32_t arrow_step;
    slider_change_proc changed;
    slider_value_formatter formatter;
    int32_t last_shown;
    palette_obj* owner;
    slider_text_proc text_proc;
    int16_t value_chars; // the value text's width in characters
    uint8_t disabled;
};

// A new slider in rect of the window; null when memory is short. title is zero-terminated or null. With a
// bound value the slider is drawn at once. The owner frees it with list_remove_and_free.
custom_slider* new_slider(const Rect* rect, int32_t minimum, int32_t maximum, int32_t* value,
                          WindowPtr window, slider_change_proc changed, const char* title,
                          slider_value_formatter formatter, int32_t arrow_step, bool show_value);
// A percentage slider of a dialog in its user item's box: one pixel in from the box's top and bottom,
// from after the width of the title (dialog font 3, 9 pixels) to before room for "99.00" (font 4), the value
// shown as a percentage. Null when memory is short.
custom_slider* new_dialog_percent_slider(WindowPtr dialog, int16_t item, ConstStringPtr title, int32_t maximum,
                                         int32_t* value, slider_change_proc changed, int32_t arrow_step);
// point packed as v in the high and h in the low 16 bits, local to the slider's window.
bool point_in_slider(uint32_t point, const custom_slider* slider);
// Follows a press until the button is released.
void track_slider(custom_slider* slider, Point press);
// Clamps, stores and shows the value; the change callback is not called.
void set_slider_value(custom_slider* slider, int32_t value);
// Clamps and stores the value and places the thumb; draws nothing.
void set_slider_value_silently(custom_slider* slider, int32_t value);
// Places the thumb from the bound value and draws the whole slider; nothing without a bound value.
void sync_slider(custom_slider* slider);
void set_slider_title(custom_slider* slider, ConstStringPtr title);
void invalidate_slider(custom_slider* slider);
// Recomputes every live slider's covered flag.
void mark_covered_sliders();
void set_slider_owner(custom_slider* slider, palette_obj* owner);
void set_slider_text_proc(custom_slider* slider, slider_text_proc proc);
// The ring of live sliders (its head), made on first use.
list_node* live_slider_list();

// Value formatters, for 16.16 values.
void format_slider_percent_padded(int32_t value, unsigned char* out, int16_t flag);
void format_slider_percent(int32_t value, unsigned char* out, int16_t flag);
void format_slider_pixels(int32_t value, unsigned char* out, int16_t flag);
// The nearest whole number.
void format_slider_int(int32_t value, unsigned char* out, int16_t flag);
void format_slider_one_decimal(int32_t value, unsigned char* out, int16_t flag);
void format_slider_two_decimals(int32_t value, unsigned char* out, int16_t flag);
void format_slider_three_decimals(int32_t value, unsigned char* out, int16_t flag);
// A 16.16 angle in radians as whole degrees.
void format_slider_degrees(int32_t value, unsigned char* out, int16_t flag);
