#pragma once
// The general preference record: the 701 bytes stored as 'PTRP' id 2 in the preferences file, which every
// subsystem reads its preferences from (reading and writing it: AppShell/preferences.h).
#include <cstdint>
#include <string>

constexpr int32_t general_prefs_size = 701;
// The brush cursor preference indexes the nine brush cursors: 0 to this.
constexpr uint16_t kLastBrushCursor = 8;

// Offsets of the fields of the stored general preference record. All fields are in memory (little-endian)
// order, except that the resource's byte-order conversion stores the brush cursor big-endian.
namespace prefs_offset {
constexpr int version = 0;                // i8, a record below 9 is discarded
constexpr int options = 1;                // u8 option bits (kPrefs... below)
constexpr int brush_cursor = 2;           // u16 index 0-8 into the brush cursor ids (kLastBrushCursor)
constexpr int paper_library = 4;          // 64 bytes, zero-terminated
constexpr int platform_bits = 68;         // u16: bit 2 colour management and print, bit 5 layer option 0x1000
constexpr int pick_up_underlying = 70;    // u8
constexpr int modifier_tool_cursors = 71; // u8
constexpr int scratch_folder = 132;     // 256 bytes, length-prefixed: folder of the tile library's temp file
constexpr int brush_library = 388;      // 64 bytes, zero-terminated
constexpr int path_library = 452;       // 64 bytes, zero-terminated
constexpr int image_portfolio = 516;    // 64 bytes, zero-terminated
constexpr int color_set = 580;          // 64 bytes, zero-terminated
constexpr int magnifier_step = 644;     // i32, 16.16
constexpr int measuring_unit = 648;     // u16, item of string list 6 (1-7)
constexpr int session_age_limit = 650;  // u16 days
constexpr int no_layer_questions = 652; // u8
constexpr int palette_tooltips = 653;   // u8
constexpr int build_dabs_at_once = 654; // u8
constexpr int brush_size_step = 655;    // f32
constexpr int brush_ghost = 659;        // u8
constexpr int auto_select_layer = 660;  // u8
constexpr int preserve_transparency = 661; // u8
constexpr int effect_options = 674;        // u8, bits 0-3
constexpr int primary_color = 675;         // u32 0x00RRGGBB
constexpr int secondary_color = 679;       // u32 0x00RRGGBB
constexpr int memory_percent = 683;        // i32, percentage of physical memory for the tile library
constexpr int cursor_family = 687;         // u16
constexpr int brush_cursor_color = 689;    // u32 0x00RRGGBB
constexpr int show_welcome = 693;          // u8
constexpr int welcome_glory = 694;         // u8
constexpr int artists_page = 695;          // i16
constexpr int overlay_opacity = 697;       // f32, 0.0 to 1.0
constexpr int library_name_size = 64;
constexpr int scratch_folder_size = 256;
} // namespace prefs_offset

// Option bits at prefs_offset::options.
constexpr uint8_t kPrefsCloneSourceTracking = 0x01;
constexpr uint8_t kPrefsNoBackgroundTileWriting = 0x02;
constexpr uint8_t kPrefsDiscardRecord = 0x04;
constexpr uint8_t kPrefsFilterBelow100 = 0x08; // the smooth zoomed-out display
constexpr uint8_t kPrefsSelectionCleanUp = 0x10;
constexpr uint8_t kPrefsPaletteModeMask = 0x60; // three-way mode 0, 1, 2 in bits 5-6

// The general preference record: the 701 stored bytes, read and written through typed accessors at the
// offsets above.
struct general_prefs_record {
    uint8_t bytes[general_prefs_size];

    uint8_t u8(int off) const { return bytes[off]; }
    void set_u8(int off, uint8_t v) { bytes[off] = v; }
    uint16_t u16(int off) const;
    void set_u16(int off, uint16_t v);
    uint32_t u32(int off) const;
    void set_u32(int off, uint32_t v);
    int32_t i32(int off) const { return int32_t(u32(off)); }
    void set_i32(int off, int32_t v) { set_u32(off, uint32_t(v)); }
    float f32(int off) const;
    void set_f32(int off, float v);
    // A 64-byte zero-terminated library name (at most 63 characters are kept).
    std::string library_name(int off) const;
    void set_library_name(int off, const std::string& name);
    // The length-prefixed scratch folder.
    std::string scratch_folder() const;
    void set_scratch_folder(const std::string& folder);
};

extern general_prefs_record general_prefs;
