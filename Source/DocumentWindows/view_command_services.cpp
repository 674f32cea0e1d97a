#include "DocumentWindows/view_command_services.h"

void toggle_grid() {}
void toggle_screen_mode() {}
void toggle_tracing_paper() {}
void toggle_impasto_display() {}
void toggle_document_preview() {}
void nudge_selection(event_record*, int32_t, int32_t, uint8_t) {}
void record_token_51(int16_t) {}
void clear_canvas(canvas*) {}
void delete_selection_contents(canvas*, int16_t, int16_t) {}
void record_delete_command(int16_t) {}
