#pragma once
// Shared set-up of the picture tests: the tile library started once over a private scratch folder,
// and small builders of documents with layers.
#include <cstdint>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"

namespace pictest {

void ensure_library();

// A canvas filled with a pattern unless a fill is given.
canvas* make_canvas(int16_t height, int16_t width);
// A pixel-kind picture of the given size placed with its pixel (0,0) at (origin_h, origin_v); its
// bounds cover the whole plane unless set afterwards.
picture* make_layer(int16_t height, int16_t width, int16_t origin_h, int16_t origin_v,
                    int16_t kind = picture_kind_pixel);
picture* make_group(bool open = false);
// Appends child at the top of parent's child list.
void append(layer_header* parent, picture* child);

// Fills a plane from a function of (column, row).
void paint(IPictureDatabase* db, int width, int height, const std::function<uint32_t(int, int)>& fn);
uint32_t pixel_at(IPictureDatabase* db, int x, int y);

// A pseudo-random but repeatable value.
uint32_t hash(uint32_t a, uint32_t b, uint32_t c);

// The largest difference between two pixels over their three colour channels.
int colour_distance(uint32_t a, uint32_t b);

// Frees the canvas and its layers at the end of a test.
struct canvas_holder {
    canvas* c;
    explicit canvas_holder(canvas* cv) : c(cv) {}
    ~canvas_holder();
    canvas_holder(const canvas_holder&) = delete;
    canvas_holder& operator=(const canvas_holder&) = delete;
};

} // namespace pictest
