#pragma once
// Start-up of the resampling buffers.
#include <cstdint>

[[nodiscard]] bool alloc_resample_buffers();
