#pragma once
// What the library's own files share and the program never sees: the settings given through the
// facade, the use counter, and small tile helpers.
#include <cstddef>
#include <cstdint>

#include "GessaryRIPLib/GessaryRIPLib.h"

namespace rip {

// Settings given through IRIP before and after init.
struct LibrarySettings {
    unsigned char scratch_folder[256] = {}; // length-prefixed, always followed by a zero byte
    bool processor_flag = true;
    bool (*free_memory_request)() = nullptr;
    void (*report_error)(short code, unsigned char* text) = nullptr;
};
LibrarySettings& settings();

// Every access to a tile takes the next value of this counter as its stamp (it starts at 1).
extern uint32_t use_counter;
inline void stamp(ITile* tile) {
    tile->use_stamp = use_counter++;
}

// The counter of cells' content generations (ITileControl::content_generation).
extern uint64_t generation_counter;

// A free tile holds nothing; its buffer and fill value stay.
inline void make_free(ITile* tile) {
    tile->tile_flags = tf_free;
    tile->owner_cell = nullptr;
    tile->use_stamp = 0;
    tile->owner_db = nullptr;
    tile->pixel_bounds = Rect{0, 0, 0, 0};
}

// The value a tile of this database reads as once its content could not be kept.
inline uint32_t lost_value(const IPictureDatabase* db) {
    if (db == nullptr) return kRipLostPixel;
    switch (db->data_type) {
    case tdt_pixels:
        return kRipLostPixel;
    case tdt_packed_colour:
        return kRipLostPackedColour;
    default:
        return db->base_value;
    }
}

// Coordinates are 16-bit: the far edges of the last tiles of a 32767-pixel grid stop at 32767.
inline int16_t clamp16(int value) {
    return static_cast<int16_t>(value > INT16_MAX ? INT16_MAX : (value < INT16_MIN ? INT16_MIN : value));
}

// The pixel rectangle of the tile at (column, row).
inline Rect tile_rect(int column, int row) {
    return Rect{clamp16(row * kRipTileSide), clamp16(column * kRipTileSide),
                clamp16(row * kRipTileSide + kRipTileSide), clamp16(column * kRipTileSide + kRipTileSide)};
}

inline void fill_words(uint32_t* dst, uint32_t value, size_t n) {
    for (size_t i = 0; i < n; ++i)
        dst[i] = value;
}

// True while reads ahead may be started (the asynchronous slots could be set up).
bool async_mode();
// Whether the object is a database that exists now (made and not yet destroyed).
bool database_exists(const IPictureDatabase* db);

} // namespace rip
