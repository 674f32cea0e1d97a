#pragma once
// Making the current variant take effect: the brush engine re-derives its pen handling and the dab is
// rebuilt when it is next needed.
#include <cstdint>

// Nothing for an empty variant (version_number 0). full also refreshes every brush control. Answers 0.
int16_t apply_current_variant(bool full);
