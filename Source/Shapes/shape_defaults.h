#pragma once
// The defaults new shapes take: fill and stroke flags, composite methods, colours and the further values
// the shape preferences ('SHPF') carry. The preferences code loads them at start-up.
#include <cstdint>

struct shape_defaults_record {
    // 'SHPF' offset 0: the look of new quick curves (open: 0x1 filled, 0x2 stroked; closed: 0x4, 0x8).
    uint32_t curve_flags = 0xa;
    uint32_t flags = 2;      // bit 1 filled, bit 2 stroked, bits 20-25 and 26-31 composite methods
    uint32_t fill_color = 0; // 0x00RRGGBB
    int32_t value_28 = 0;    // the 'SHPF' fields by their stored offsets
    int16_t value_32 = -1;
    int16_t value_36 = -1;
    int32_t value_40 = 0x70000; // 16.16
    int32_t value_44 = 0x30000; // 16.16
    uint16_t value_48 = 1;
    uint8_t packed = 0; // high 4 bits and low 4 bits of two small values
};

extern shape_defaults_record shape_defaults;

// Brings the image new shapes are copied from (default_shape_attributes) up to date with the flags and
// fill colour above; the open-path bit never passes.
void take_shape_defaults();
