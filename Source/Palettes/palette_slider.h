#pragma once
// A slider widget of a palette: the program's slider control and the title the widget keeps from its
// definition, which is drawn whenever the widget is rebuilt or redrawn.
#include "Palettes/palette_obj.h"

struct custom_slider;

class slider_object : public palette_obj {
  public:
    slider_object() : palette_obj(palette_kind_slider) {}
    custom_slider* slider = nullptr;
    Str31 title = {};        // length-prefixed
    int16_t value_type = 0;  // how the value is shown as text (1 to 11; 0 none)
    Str63 command_name = {}; // length-prefixed: the command the slider runs
};
