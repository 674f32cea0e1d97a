#pragma once
// Preference resources of the preferences file: the general preference record ('PTRP' id 2, the record
// itself in Base/general_prefs.h), the undo depth
// ('UNPR'), the shape defaults ('SHPF'), the settings record ('PSTS') and the picture show index ('UDII').
// Every routine makes the preferences file current for its work and restores the current file after.
// The routines take the preferences file's reference number (the contents manager's prefsFile item); a
// reference that is not an open file reads as missing preferences and writes nothing.
#include <cstdint>
#include <string>

#include "Base/general_prefs.h"
#include "Platform/DAR32_14/dar_types.h"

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
// The networked session's settings ('NETP'): read at start-up (damaged or missing: the defaults), written
// at quit beside the others.
void load_network_prefs(int16_t prefs_ref);
// Writes the undo depth ('UNPR' id 0, "Undo Max Level") and then the general record.
void save_prefs_at_quit(int16_t prefs_ref);
// Takes 'SHPF' id 1 into the shape tool preferences when it is whole; otherwise stores a fresh record and
// keeps the one held. Either way new shapes then take the defaults held (take_shape_defaults).
void load_shape_prefs(int16_t prefs_ref);
// Writes the shape tool preferences held as 'SHPF' id 1 (a record of another size is replaced); nothing is
// written without memory for the block.
void save_shape_tool_prefs(int16_t prefs_ref);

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
