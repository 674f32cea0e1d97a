#include "Color/colour_set_quit.h"

#include "Color/color_set_file.h"
#include "Color/current_color_set.h"

bool save_color_set_if_modified() {
    if (!g_color_set.modified) return true;
    // Before the contents manager knows the support files there is no working copy to keep it in.
    Str255 name{};
    int16_t volume = 0;
    int32_t folder = 0;
    if (!color_set_working_copy(name, &volume, &folder)) return true;
    return write_color_set(true);
}
