#pragma once
// The float field and colour passes as the line-drawing effects and the woodcut
// (Effects/float_field_passes.h), below this folder, run them: the shell's hooks install this table with
// set_float_field_passes.
#include "Effects/float_field_passes.h"

float_field_passes float_field_pass_table();
