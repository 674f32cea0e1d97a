#include "DocumentWindows/view_command_services.h"

#include "DocumentWindows/screen_mode.h"
#include "DocumentWindows/zoom_controls.h"

void toggle_screen_mode() {
    if (screen_mode_on)
        leave_screen_mode();
    else
        enter_screen_mode();
}
void toggle_impasto_display() {}
void toggle_document_preview() {}
void record_token_51(int16_t) {}
void clear_canvas(canvas*) {}
void record_delete_command(int16_t) {}
