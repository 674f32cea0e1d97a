#pragma once
// Shared set-up of the dab tests: the tile library, the engine's two records filled once with test
// globals (kept for the whole run, as the program keeps its own), pictures to paint on and a paper
// grain the tests choose.
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "Brushes/brush_variant.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Platform/Daubery/dab_engine.h"
#include "Platform/Daubery/engine_records.h"

namespace dabtest {

struct World {
    GessaryGlobalContext context{};
    GessaryGlobalFunctions functions{};
    BrushVariant variant;
    BrushVariant built;
    picture* stroke_target = nullptr;
    picture* stroke_picture = nullptr;
    picture* clone_source = nullptr;
    canvas* current_canvas = nullptr;
    uint32_t main_colour = 0;
    void (*store_proc)() = nullptr;
    // Paper grain by picture position; null: flat paper of 128.
    std::function<uint8_t(int row, int col)> grain;
};

// The world, with DYInit and Daubery_brush_init done on first use.
World& world();

// A fresh variant of the given dab type and method: size radius, round, full opacity and grain 1,
// colour source; the built dab is rebuilt from it.
void set_variant(int32_t dab_type, int16_t pen_type, float radius, uint32_t profile = profile_flat);
int16_t rebuild();

// Pictures painted on; each test frees its own with the holder.
canvas* make_canvas(int16_t height, int16_t width, uint32_t fill);
picture* make_layer(int16_t height, int16_t width, uint32_t fill);
struct picture_holder {
    picture* p;
    explicit picture_holder(picture* pic) : p(pic) {}
    ~picture_holder();
    picture_holder(const picture_holder&) = delete;
    picture_holder& operator=(const picture_holder&) = delete;
};

// Makes pic the stroke's target (and the stroke picture); a canvas also becomes the current canvas.
void target(picture* pic);

IPictureDatabase* db_of(picture* pic);
uint32_t pixel(picture* pic, int x, int y);
void fill(picture* pic, const std::function<uint32_t(int, int)>& fn);

// A dab instance at (x, y) of radius r with the given colour, round, full opacity and grain.
DabInstance dab_at(float x, float y, float r, uint32_t colour = 0x00FF0000);

} // namespace dabtest
