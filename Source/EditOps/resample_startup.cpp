// Least form: resampling allocates what it uses as it goes.
#include "EditOps/resample_startup.h"

bool alloc_resample_buffers() {
    return true;
}
