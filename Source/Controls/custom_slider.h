#pragma once
// The custom slider control of dialogs: the window it draws in and the callback that draws its value.
#include <cstdint>

#include "Platform/DAR32_14/dar_windows.h"

struct custom_slider;
using slider_text_proc = void (*)(custom_slider* slider, int32_t value, unsigned char* text);

struct custom_slider {
    WindowPtr owner;
    slider_text_proc text_proc;
    Rect bounds;
    int32_t minimum, maximum, value;
};

void set_slider_owner(custom_slider* slider, WindowPtr window);
void set_slider_text_proc(custom_slider* slider, slider_text_proc proc);
