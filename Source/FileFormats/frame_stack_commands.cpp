/*
 * The only command here has an empty body, so nothing changes.
 */
#include "FileFormats/frame_stack_commands.h"

void make_nozzle_from_movie() {}
