#include "Selections/selection_command_services.h"

void float_selection(canvas*, picture*, uint8_t, uint8_t, int16_t, int16_t) {}
void clear_selection(canvas*) {}
void reset_operation_area(uint8_t) {}
void clear_selection_path() {}
void mask_attributes_command() {}
void layer_mask_attributes_command() {}
void open_selection_library_command() {}
