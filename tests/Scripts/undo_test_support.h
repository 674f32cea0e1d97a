#pragma once
// Shared set-up of the undo tests: the tile library over a private scratch folder, small patterned
// documents and layers, and a holder that empties a document's undo lists before disposing it.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"

struct frisket;

namespace undotest {

void ensure_library();

// A document whose image holds a pattern that differs in every pixel.
canvas* make_document(int16_t height, int16_t width);
// A pixel layer of the given size with a pattern of its own, appended to the document's layers.
picture* add_layer(canvas* c, int16_t height, int16_t width);

uint32_t pattern(int x, int y, uint32_t seed);
// Every pixel of a plane, row by row.
std::vector<uint32_t> read_plane(IPictureDatabase* db, int width, int height);
// Writes value over a rectangle of the plane.
void fill_rect(IPictureDatabase* db, Rect r, uint32_t value);

// Makes the document current and, at the end, frees its steps, disposes it and resets the pool.
struct document {
    canvas* c;
    explicit document(canvas* cv);
    ~document();
    document(const document&) = delete;
    document& operator=(const document&) = delete;
};

// A selected square outline, (left, top) to (right, bottom) in whole pixels, closed by a fifth point.
frisket* square_frisket(int left, int top, int right, int bottom);

} // namespace undotest
