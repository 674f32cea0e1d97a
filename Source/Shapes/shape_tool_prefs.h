#pragma once
// The shape tool preferences: the look new shapes and new quick curves take, the colours of the path
// editing overlay and two values of the stroke code. The record is kept between runs as 'SHPF' id 1 in the
// preferences file (AppShell/preferences.h reads and writes it); start-up loads it and gives new shapes
// its defaults (default_shape_attributes).
#include <cstdint>

// The record's fields by their stored offsets; the initial values are those of a fresh record.
struct shape_tool_prefs_record {
    // 0: the look of new quick curves (open: 0x1 filled, 0x2 stroked; closed: 0x4, 0x8; 0x10 large handles).
    uint32_t curve_flags = 0xa;
    uint32_t flags = 2;                // 4: bit 1 filled, bit 2 stroked, bit 3 even-odd, bits 20-31 methods
    uint32_t outline_color = 0x6060FF; // 8: the path editing overlay's outline
    uint32_t anchor_color = 0xFF0000;  // 12: its selected anchors
    uint32_t handle_color = 0x6060FF;  // 16: its handles
    uint32_t fill_color = 0;           // 24: 0x00RRGGBB
    uint32_t stroke_color = 0;         // 28
    int16_t fill_opacity = -1;         // 32: the low 16 bits of the stored word; 0xFFFF opaque
    int16_t stroke_opacity = -1;       // 36
    int32_t miter_limit = 0x70000;     // 40: 16.16
    int32_t stroke_width = 0x30000;    // 44: 16.16
    uint16_t flatness = 1;             // 48
    uint8_t cap_join = 0;              // 50 and 52: the cap in the low 4 bits, the join in the high 4 bits
    int32_t stroke_code_value = 0x140000; // 56: 16.16, the stroke code's own
    uint8_t stroke_code_byte = 0;         // 60: the stroke code's own
};
constexpr int32_t kShapeToolPrefsSize = 61;

extern shape_tool_prefs_record shape_tool_prefs;

// Brings the image new shapes are copied from (default_shape_attributes) up to date with the record: its
// layer flags (the open-path bit never passes), colours, opacities, width, miter limit, flatness (1..100, a
// stored 0 reads as 1), cap and join (each 0..2).
void take_shape_defaults();

// The 61 bytes copied out and back (the preferences dialog keeps a copy to put back on Cancel); setting
// the record gives new shapes its defaults and saves it.
void get_shape_tool_prefs(shape_tool_prefs_record* out);
void set_shape_tool_prefs(const shape_tool_prefs_record& record);

// Writes the record into the preferences file through the writer the shell installs
// (save_shape_tool_prefs); without one the record is kept in memory only.
void set_shape_tool_prefs_writer(void (*write)());
void write_shape_tool_prefs();
