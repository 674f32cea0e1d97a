#include "Libraries/library_commands.h"

void capture_pattern_dialog(int) {}
void define_pattern(int) {}
void add_image_to_library() {}
void add_nozzle_to_library() {}
void check_out_pattern() {}
void check_out_nozzle() {}
void open_image_library_command() {}
void open_pattern_library_command() {}
void open_nozzle_library_command() {}
void edit_weave() {}
void get_weave_color_set() {}
void put_color_set_in_weave() {}
void save_weave() {}
void open_weave_library_command() {}
