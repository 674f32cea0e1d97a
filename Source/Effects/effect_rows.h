#pragma once
// The one row loop of the operations that change an area of a picture row by row: for each row of the
// rectangle it reads the target's pixels, has the row maker make the new row, blends it into the old one
// by the opacity (and through the selection, or into the current mask channel as luminance) and writes
// it: into the target's tiles inside an undo step, or into the open effect preview. The row maker never
// learns which of the two it paints.
// Pixels are 32-bit: top byte the picture's mask value (a layer's transparency, the canvas's selection
// byte), then red, green, blue.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct canvas;
struct picture;
class IPictureDatabase;

// Makes count pixels of the new row at (y, x) of the target (target coordinates) into out; existing holds
// the target's pixels there when the pass reads them (else null). False when a buffer was refused.
struct row_maker {
    bool (*make)(void* context, const picture* target, int32_t y, int32_t x, int32_t count,
                 const uint32_t* existing, uint32_t* out) = nullptr;
    void* context = nullptr;
    bool reads_target = false; // the maker needs the target's pixels, whatever the blend
};

enum class row_blend : uint8_t {
    rect,              // every pixel of the rectangle
    through_selection, // weighted by the canvas's selection byte
    outside_selection, // weighted by its inverse
    mask_luminance,    // the new row's luminance into the current mask channel (or the transparency)
    mask_luminance_through_selection,
};

enum class row_sink : uint8_t { tiles, preview };

struct row_pass {
    canvas* doc = nullptr;
    picture* target = nullptr; // the canvas itself or one of its layers
    Rect rect{};               // in the target's coordinates
    double opacity = 1.0;
    row_blend blend = row_blend::rect;
    row_sink sink = row_sink::tiles;
    int16_t undo_kind = 0; // tiles: the undo step opened before the first row
    // tiles: a step that cannot be opened or cannot hold the area ends the pass (false) before any row
    bool step_required = false;
    bool colour_only = false; // the colours alone change, also where the layer's transparency is not kept
    row_maker maker{};
};

// Writes count pixels of a row at (y, x) of a plane: the colours alone, keeping the mask byte, or all.
void write_plane_row(IPictureDatabase* db, int32_t y, int32_t x, int32_t count, const uint32_t* row, bool colour_only);

// Runs the pass; false, with nothing written, when a buffer (or a required step) is refused. An empty
// clipped area is true.
[[nodiscard]] bool run_row_pass(const row_pass& pass);

// The 16-bit weight of an opacity: 0xffff at 1.0 and above.
uint32_t fill_opacity_weight(double opacity);
// A layer pixel e moved toward the source s by the 8-bit weight a, the colour composited over white and
// taken back out of it, so that a partial fill of a transparent pixel keeps the source colour.
uint32_t composite_fill_pixel(uint32_t e, uint32_t s, uint32_t a);
