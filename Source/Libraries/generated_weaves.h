#pragma once
// The weaves a first run's weave library starts with, made by our own code: a plain cloth, a twill, a
// basket weave and a tartan, so that Fill with a weave has real choices before anyone saves a weave.
#include <cstdint>

#include "Libraries/weave_library.h"

struct generated_weave {
    const char* name;
    weave_record (*make)();
};

int32_t generated_weave_count();
// The index-th weave (its record whole as parse_weave_record reads it), or null outside them.
const generated_weave* generated_weave_at(int32_t index);
