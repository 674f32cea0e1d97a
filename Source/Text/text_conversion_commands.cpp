/*
 * Gives callers the command to link against; a call returns without effect.
 */
#include "Text/text_conversion_commands.h"

void convert_text_to_shapes() {}
