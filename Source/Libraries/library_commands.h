#pragma once
// Art material library commands that the command tables call. The image, pattern and nozzle libraries'
// Open Library commands make the chosen library block file the one held for the kind (the pattern library
// also loads its first pattern); the pattern commands are pattern_commands.cpp's, the nozzle commands
// nozzle_library_commands.cpp's, the weave commands weave_library_commands.cpp's.

void open_paper_library_command();
void toggle_paper_invert();
void capture_pattern_dialog(int flag);
void define_pattern(int flag);
void add_image_to_library();
void add_nozzle_to_library();
void check_out_pattern();
void check_out_nozzle();
void open_image_library_command();
void open_pattern_library_command();
void open_nozzle_library_command();
void edit_weave();
void get_weave_color_set();
void put_color_set_in_weave();
void save_weave();
void open_weave_library_command();
