#pragma once
// The current gradient: its record, its name, the state its fills read (type, angle, spirality) and the
// 8192-entry colour ramp that every reader of the gradient indexes (fills, the brush engine, previews,
// Express In Image). A record in memory order: int16 kind at 0 (1 the two current colours, 2 a list of
// colours, 3 colour stops), int16 type 0..3 at 2, int16 count at 4 (-1: the two current colours), int16
// order 0..5 at 6, int32 angle (16.16 radians) at 8, int32 spirality (16.16) at 12, 16 zero bytes, then
// the data from byte 32: kind 2 the count's colours 0x00RRGGBB, kind 1 the secondary and primary colours.
#include <cstdint>
#include <string>
#include <vector>

constexpr int16_t kGradientColourRecord = 1, kGradientListRecord = 2, kGradientStopRecord = 3;
constexpr int kGradientRecordHeader = 32;
constexpr int kGradientColourRecordSize = 40;
constexpr int kGradientFillRampSize = 8192;
// The ramp holds the colour at position i x 16 (16.16) in entry i: entry 4096 is 1.0, and the entries
// after it repeat the colour at 1.0.
constexpr int kGradientRampOne = 4096;

struct current_gradient_state {
    std::vector<uint8_t> record; // empty while there is none
    std::string name;
    // The record as the gradient library holds it under the name, which a cancelled edit restores.
    std::vector<uint8_t> library_record;
    // 0x00RRGGBB; made at start with all its entries, so that the brush engine may keep its address.
    std::vector<uint32_t> ramp = std::vector<uint32_t>(kGradientFillRampSize, 0u);
    int16_t type = 0;            // what fills use, copied from the record when a gradient is chosen
    int32_t angle = 0;           // 16.16 radians
    int32_t spirality = 0x10000; // 16.16
    bool changed = true;         // set by every change; cleared by a ramp build
    bool ramp_rebuilt = false;   // set by every ramp build; cleared by whoever shows it
    bool ramp_built = false;     // the ramp holds a gradient at all
    // The colours and order of the last build of a gradient of the current colours.
    bool cache_valid = false;
    uint32_t cache_primary = 0, cache_secondary = 0;
    int16_t cache_order = 0;
    bool fill_with = false; // fills use the gradient ("Fill With" 1)
};
extern current_gradient_state current_gradient;

// The record of that name again as the library holds it (nothing when the name is not the current one).
void reload_current_gradient(const std::string& name);

// Fields of a record in memory order; a field beyond its end reads as `otherwise`.
int16_t gradient_field16(const std::vector<uint8_t>& record, size_t at, int16_t otherwise = 0);
int32_t gradient_field32(const std::vector<uint8_t>& record, size_t at, int32_t otherwise = 0);
void put_gradient_field16(std::vector<uint8_t>& record, size_t at, int16_t value);
void put_gradient_field32(std::vector<uint8_t>& record, size_t at, int32_t value);

// Whether a record may become the current one: its header whole; kind 1 with its two colours; kind 2
// with at least one colour and all its colours inside it; kind 3 as the gradient editor takes it.
bool gradient_record_valid(const std::vector<uint8_t>& record);

// The current colours a gradient of kind 1 runs between, and the colour function of an edited
// gradient (kind 3, the order applied), which the shell installs; without them black to white.
struct gradient_colour_source {
    uint32_t (*primary)() = nullptr;
    uint32_t (*secondary)() = nullptr;
    uint32_t (*edited_colour_at)(int32_t position) = nullptr;
    // Takes an edited gradient's stops from the current record, before its colours are read.
    bool (*prepare_edited)() = nullptr;
};
// An edited gradient (kind 3) became the current one: its stops are read from the record.
void prepare_edited_gradient();
void set_gradient_colour_source(const gradient_colour_source& source);

// A record between memory order and the big-endian order of the library files, as the resource layer
// converts 'FSRA' data; the shell installs the conversion (without it the bytes stay as they are).
using gradient_byte_order_proc = void (*)(bool to_file, std::vector<uint8_t>& record);
void set_gradient_byte_order(gradient_byte_order_proc proc);
void gradient_record_to_file_order(std::vector<uint8_t>& record);
void gradient_record_to_memory_order(std::vector<uint8_t>& record);

// The colour of the current record at a 16.16 position 0..0x10000, its order applied.
uint32_t evaluate_gradient(int32_t position);
// Fills the ramp when the gradient changed since the last build (for a gradient of the current colours,
// when they or the order changed); nothing without a current record.
void build_gradient_ramp();

// The gradient of the current colours (no library item) becomes the current one when there is none or
// the current one is such a gradient; a library gradient stays. The palettes' gradient elements follow.
void load_default_gradient();
// The current colours changed: a gradient of them takes them (secondary at 32, primary at 36).
void update_colour_gradient();
// The 40-byte record of the default gradient with the current colours.
std::vector<uint8_t> default_gradient_record();
// Redraws what shows the current gradient: its name and previews, the fill swatch.
void show_current_gradient();
