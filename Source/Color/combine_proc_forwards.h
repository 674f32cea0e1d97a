#pragma once
// The tile library's six float-combine procs as the brush engine calls them back.
#include <cstdint>

void forward_fc_max_mask_flat(uint32_t* dst, const uint32_t* src, int16_t count);
void forward_fc_max_mask_norm(uint32_t* dst, const uint32_t* src, int16_t count);
void forward_fc_max_mask_inv(uint32_t* dst, const uint32_t* src, int16_t count);
void forward_fc_opacity_mask_flat(uint32_t* dst, const uint32_t* src, int16_t count);
void forward_fc_opacity_mask_norm(uint32_t* dst, const uint32_t* src, int16_t count);
void forward_fc_opacity_mask_inv(uint32_t* dst, const uint32_t* src, int16_t count);
