#include "Controls/custom_slider.h"

void set_slider_owner(custom_slider* slider, WindowPtr window) {
    if (slider) slider->owner = window;
}

void set_slider_text_proc(custom_slider* slider, slider_text_proc proc) {
    if (slider) slider->text_proc = proc;
}
