#pragma once
// The script command "blobs": the settings of the blobs effect (a count, the smallest and largest size,
// a subsampling, the method and a random seed), kept only. Its token has three lengths: 20 without the
// method, 22 with it, 26 with a seed as well (a seed of 0 is not stored; playing one draws a seed).
#include <cstdint>
#include <span>

#include "Scripts/script_registry.h"

struct blobs_settings {
    int16_t n = 0;
    float min_size = 0, max_size = 0;
    int16_t subsample = 0;
    int16_t method = 1; // an item of menu 2
    int32_t seed = 0;
};
extern blobs_settings g_blobs;

std::span<const script_command_handler> blobs_script_handlers();
