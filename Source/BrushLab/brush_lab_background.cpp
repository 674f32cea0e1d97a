#include "BrushLab/brush_lab_background.h"

#include <cstddef>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/canvas_invalidation.h"
#include "Pictures/picture.h"
#include "Scripts/undo_steps.h"

namespace {

constexpr int16_t kClearUndoCommand = 49; // the undo step of Delete and Clear, which this is to the user

bool needs_source(int16_t kind) {
    return kind == lab_background_pattern || kind == lab_background_document;
}

bool known_kind(int16_t kind) {
    return kind == lab_background_checkered || kind == lab_background_color || kind == lab_background_none ||
           needs_source(kind);
}

// One row of the source picture, or false when it has no pixels.
bool source_row(picture* source, int16_t y, std::vector<uint32_t>& row) {
    IPictureDatabase* db = source ? slot_database(source->image_plane) : nullptr;
    if (!db || source->width <= 0 || source->height <= 0) return false;
    row.resize(std::size_t(source->width));
    db->pb_get(y, 0, source->width, row.data());
    return true;
}

// Fills out (the canvas's row y, 32-bit, top byte the selection) with the background, the top byte kept.
void background_row(const brush_lab_background& b, const canvas* c, int16_t y, std::vector<uint32_t>& source,
                    uint32_t* out) {
    const int16_t width = c->width;
    auto put = [&](int16_t x, uint32_t rgb) { out[x] = (out[x] & 0xFF000000u) | (rgb & 0xFFFFFFu); };
    switch (b.kind) {
    case lab_background_checkered:
        // Squares counted from one pixel before the corner, as the checkerboard fill counts them.
        for (int16_t x = 0; x < width; ++x)
            put(x, (((x + 1) / kLabCheckerSquare) & 1) == (((y + 1) / kLabCheckerSquare) & 1)
                       ? kLabCheckerLight
                       : kLabCheckerDark);
        return;
    case lab_background_color:
        for (int16_t x = 0; x < width; ++x)
            put(x, b.color);
        return;
    case lab_background_pattern: {
        if (b.source->height <= 0 || b.source->width <= 0) break;
        const int16_t sy = int16_t(y % b.source->height);
        if (!source_row(b.source, sy, source)) break;
        for (int16_t x = 0; x < width; ++x)
            put(x, source[std::size_t(x % b.source->width)]);
        return;
    }
    case lab_background_document: {
        if (y >= b.source->height || !source_row(b.source, y, source)) break;
        for (int16_t x = 0; x < width; ++x)
            put(x, x < b.source->width ? source[std::size_t(x)] : c->paper_color);
        return;
    }
    default:
        break;
    }
    for (int16_t x = 0; x < width; ++x)
        put(x, c->paper_color);
}

} // namespace

uint32_t lab_background_pixel(const brush_lab_background& background, const canvas* c, int32_t x, int32_t y) {
    if (!c || x < 0 || y < 0 || x >= c->width || y >= c->height) return 0;
    std::vector<uint32_t> source;
    std::vector<uint32_t> row(std::size_t(c->width), 0);
    if (needs_source(background.kind) && !background.source) return c->paper_color & 0xFFFFFF;
    background_row(background, c, int16_t(y), source, row.data());
    return row[std::size_t(x)] & 0xFFFFFF;
}

bool paint_brush_lab_background(canvas* c, const brush_lab_background& background) {
    if (!c || !known_kind(background.kind)) return false;
    if (needs_source(background.kind) && !background.source) return false;
    IPictureDatabase* db = slot_database(c->image_plane);
    if (!db || c->width <= 0 || c->height <= 0) return false;
    Rect all{0, 0, c->height, c->width};
    // A step of its own, as clearing is: it also closes the stroke's step before it, whose saved tiles the
    // rows below must not write into.
    begin_undo_rect(c, &all, kClearUndoCommand);
    std::vector<uint32_t> row(std::size_t(c->width)), source;
    for (int16_t y = 0; y < c->height; ++y) {
        db->pb_get(y, 0, c->width, row.data());
        background_row(background, c, y, source, row.data());
        db->pb_put(y, 0, c->width, row.data());
    }
    commit_undo_record();
    invalidate_canvas_rect(c, &all);
    return true;
}
