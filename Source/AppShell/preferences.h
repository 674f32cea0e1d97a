#pragma once
// Preference resources of the preferences file: the general preference record ('PTRP' id 2), the undo depth
// ('UNPR'), the shape defaults ('SHPF'), the settings record ('PSTS') and the picture show index ('UDII').
// Every routine makes the preferences file current for its work and restores the current file after.
// The routines take the preferences file's reference number (the contents manager's prefsFile item); a
// reference that is not an open file reads as missing preferences and writes nothing.
#include <cstdint>
#include <string>

#include "Platform/DAR32_14/dar_types.h"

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
constexpr uint8_t kPrefsFilterBelow100 = 0x08;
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

// Zero-fills the record and sets every default; the library names come from the support item names.
void set_general_prefs_defaults();
// Reads 'PTRP' id 2 from the preferences file alone. A record of the wrong size, an old version, the discard
// bit set or a value out of range is deleted and replaced by the defaults, which are written back. Then the
// window layer's options, the processor flags of the core library and the tile library are set from it.
void load_general_prefs(int16_t prefs_ref);
// Stores the record as 'PTRP' id 2 and writes the file; nothing is written without memory for the block.
void write_general_prefs(int16_t prefs_ref);
// The undo depth kept as 'UNPR' id 0: its signed first byte, at most 5; 5 when missing or damaged.
int16_t load_undo_depth(int16_t prefs_ref);
// Writes the undo depth ('UNPR' id 0, "Undo Max Level") and then the general record.
void save_prefs_at_quit(int16_t prefs_ref);
// Takes 'SHPF' id 1 into the shape defaults when it is whole; otherwise stores the default record.
void load_shape_prefs(int16_t prefs_ref);

// The settings record 'PSTS' (the first of its type in the preferences file).
struct psts_settings {
    uint16_t values[5] = {1, 1, 1, 0, 0};
    uint32_t color = 0x606060;
};
constexpr int32_t psts_settings_size = 16;
void load_psts_settings(int16_t prefs_ref, psts_settings* settings);
void save_psts_settings(int16_t prefs_ref, const psts_settings& settings);

// The picture show's next index ('UDII' id 0): 0 when missing, damaged or outside 0 .. count - 1.
int32_t read_picture_show_index(int16_t prefs_ref, int32_t count);
void store_picture_show_index(int16_t prefs_ref, int32_t index);

// A resource from the open files whose data is loaded only once the tile library has made room for it;
// null when it is missing or the room cannot be made.
[[nodiscard]] Handle load_prepared_resource(ResType type, int16_t id);

// The tile library's error callback: the text (length-prefixed, or null) becomes the alert's fourth
// parameter text, then message `code` of string list 1 is shown.
void report_rip_error(short code, unsigned char* text);
