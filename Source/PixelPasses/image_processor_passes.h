#pragma once
// The smoothing drivers as the image processor (Effects/image_processor.h), below this folder, runs them:
// the shell's hooks install this table with set_image_processor_passes.
#include "Effects/image_processor.h"

// One driver run chosen by the pass's operation and target, with a context of its own; false when the
// driver could not have its line buffers (it then changed nothing).
bool run_image_processor_driver(const image_processor_pass& pass);
// The drivers, soften's margin and the progress relay of the row passes.
image_processor_passes image_processor_pass_table();
