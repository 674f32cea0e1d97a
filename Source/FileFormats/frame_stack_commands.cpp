#include "FileFormats/frame_stack_commands.h"

void make_nozzle_from_movie() {}
void record_canvas_rotation_180() {}
