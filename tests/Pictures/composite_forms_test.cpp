// Every compositing form over one small document, compared pixel by pixel with the row form: spans,
// clipped rows, columns, rectangles, the thumbnails' rows, effect previews and point samples, and the forms
// that composite below a layer against the row form of the document with that layer and everything above
// it hidden. Each form is compared with the document as that form sees it: rectangles take channel views
// as clear, points leave out text and shading, previews leave out wet paint, the thumbnails' rows shading.
// Every coverage is whole (top byte 0 or 255) and every opacity full, so no blend is dithered and the
// forms must agree exactly.
#include <memory>
#include <sstream>
#include <vector>

#include "support/painting_placement.h"
#include "pictures_test_support.h"

#include "Controls/pixmap32.h"
#include "DrawKit/pixmap.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Daubery/zizuduv_ore.h"
#include "Selections/frisket.h"
#include "Shapes/shape_layer.h"
#include "support/polygon_shape.h"
#include "Strokes/impasto_depth.h"
#include "Text/text_block.h"
#include "Text/text_layer.h"
#include "Text/text_placement.h"

using namespace pictest;

namespace {

constexpr int16_t kRows = 24;
constexpr int16_t kColumns = 36;
using image = std::vector<uint32_t>; // kRows rows of kColumns pixels

// Whole coverage only: empty (top byte 255) or opaque (top byte 0), with a colour of the position.
uint32_t whole_pixel(int x, int y, uint32_t seed) {
    const uint32_t h = hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), seed);
    return ((h >> 24) < 96 ? 0xFF000000u : 0u) | (h & 0x00FFFFFFu);
}

shape_layer* make_square_shape() {
    shape_layer* s = new_plain_shape();
    set_polygon_path(s, {{8 << 16, 6 << 16}, {20 << 16, 6 << 16}, {20 << 16, 15 << 16}, {8 << 16, 15 << 16}});
    s->fill_color = 0x00CC2211;
    s->stroke_color = 0x00113355;
    s->flags |= shape_flag_filled | shape_flag_stroked;
    s->stroke_width = 2 << 16;
    // Mitred corners: the stroke's pixels are whole too.
    s->cap_join = 0x00;
    compute_shape_bounds(s);
    return s;
}

// The document, bottom to top: the canvas (lit impasto depth everywhere, wet paint still drying); a pixel
// layer with drying wet paint of its own and bounds narrower than its plane; a hidden opaque layer; a
// filled and stroked shape; a closed group holding a layer shown through its channel view; a text layer;
// an opaque layer without impasto.
struct document {
    std::unique_ptr<canvas_holder> holder;
    picture* base = nullptr;
    picture* hidden = nullptr;
    picture* shape = nullptr;
    picture* group = nullptr;
    picture* viewed = nullptr;
    picture* text = nullptr;
    picture* cover = nullptr;

    canvas* c() const { return holder->c; }

    void build() {
        holder = std::make_unique<canvas_holder>(make_canvas(kRows, kColumns));
        canvas* cv = c();
        ASSERT_NE(cv, nullptr);
        ASSERT_TRUE(ensure_depth_database(cv));
        paint(slot_database(cv->extra_plane), kColumns, kRows, [](int x, int y) {
            return 0x8000u + (hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 8) & 0x3FFu);
        });
        cv->impasto_shown = 1;
        cv->lighting = new_surface_lighting();
        ASSERT_TRUE(make_plane_slot(cv->aux_plane, cv, kRows, kColumns, 0, tdt_pixels, 0.0, 0.0));
        paint(slot_database(cv->aux_plane), kColumns, kRows, [](int x, int y) {
            return (x * 3 + y) % 5 == 0
                       ? 0x60000000u |
                             (hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 9) & 0x00FFFFFFu)
                       : 0u;
        });
        cv->wet_paint = new ZizuduvOre(cv, 153);
        cv->wet_paint->SetWetRect(Rect{0, 0, kRows, kColumns});

        base = make_layer(16, 22, 3, 2);
        base->bounds = Rect{4, 4, 16, 23};
        paint(slot_database(base->image_plane), 22, 16, [](int x, int y) { return whole_pixel(x, y, 2); });
        ASSERT_TRUE(make_plane_slot(base->aux_plane, base, 16, 22, 0, tdt_pixels, 0.0, 0.0));
        // Wet paint that covers fully lays its own colour with whole coverage.
        paint(slot_database(base->aux_plane), 22, 16,
              [](int x, int y) { return (x + 2 * y) % 7 == 0 ? 0x00336699u : 0u; });
        base->wet_paint = new ZizuduvOre(base, 153);
        base->wet_paint->SetWetRect(Rect{0, 0, 16, 22});
        append(cv, base);

        hidden = make_layer(kRows, kColumns, 0, 0);
        paint(slot_database(hidden->image_plane), kColumns, kRows, [](int, int) { return 0x00FF00FFu; });
        hidden->flags |= layer_flag_hidden;
        append(cv, hidden);

        shape = as_picture(make_square_shape());
        append(cv, shape);

        group = make_group(false);
        append(cv, group);
        viewed = make_layer(12, 14, 18, 9);
        paint(slot_database(viewed->image_plane), 14, 12, [](int x, int y) { return whole_pixel(x, y, 3); });
        viewed->channel_view = 1;
        append(group, viewed);

        text_layer* t = create_text_layer(0, 0, cv);
        ASSERT_NE(t, nullptr);
        text_block* b = t->block;
        paint_text_with_positions(b);
        text = as_picture(t);
        text->bounds = Rect{3, 22, 11, 33};
        append(cv, text);

        cover = make_layer(10, 12, 12, 12);
        paint(slot_database(cover->image_plane), 12, 10, [](int x, int y) {
            return hash(static_cast<uint32_t>(x), static_cast<uint32_t>(y), 4) & 0x00FFFFFFu;
        });
        append(cv, cover);
    }
};

// How a form sees the document, where it differs from the row form.
struct sight {
    bool channel_views_clear = false;
    bool without_text = false;
    bool without_shading = false;
    bool without_wet_paint = false;
};

enum class stop_at { none, group, text, cover };

picture* stop_layer(const document& d, stop_at s) {
    switch (s) {
    case stop_at::group:
        return d.group;
    case stop_at::text:
        return d.text;
    case stop_at::cover:
        return d.cover;
    case stop_at::none:
        break;
    }
    return nullptr;
}

// The row form over the whole canvas, top to bottom, of the document as a form sees it, with the stop
// layer and every layer after it in the walk hidden.
image rows_as_seen(document& d, const sight& s, picture* stop) {
    canvas* c = d.c();
    std::vector<picture*> hidden_here;
    bool past_stop = false;
    for_each_layer_start(&c->children, 1);
    for (picture* l = next_layer_in_walk(); l; l = next_layer_in_walk()) {
        past_stop = past_stop || l == stop;
        if (past_stop && !(l->flags & layer_flag_hidden)) hidden_here.push_back(l);
    }
    if (s.without_text && !(d.text->flags & layer_flag_hidden)) hidden_here.push_back(d.text);
    for (picture* l : hidden_here)
        l->flags |= layer_flag_hidden;
    const uint8_t view = d.viewed->channel_view;
    if (s.channel_views_clear) d.viewed->channel_view = 0;
    const uint8_t shaded = c->impasto_shown;
    if (s.without_shading) c->impasto_shown = 0;
    ZizuduvOre* const canvas_wet = c->wet_paint;
    ZizuduvOre* const base_wet = d.base->wet_paint;
    if (s.without_wet_paint) c->wet_paint = d.base->wet_paint = nullptr;

    image out(static_cast<size_t>(kRows * kColumns));
    reset_composite_cache();
    for (int16_t y = 0; y < kRows; ++y)
        composite_canvas_row(c, y, 0, kColumns, out.data() + y * kColumns, false);

    c->wet_paint = canvas_wet;
    d.base->wet_paint = base_wet;
    c->impasto_shown = shaded;
    d.viewed->channel_view = view;
    for (picture* l : hidden_here)
        l->flags &= ~layer_flag_hidden;
    return out;
}

using form_fn = image (*)(canvas* c, picture* stop);

image row_spans(canvas* c, picture*) {
    image out(static_cast<size_t>(kRows * kColumns));
    reset_composite_cache();
    const int16_t spans[][2] = {{0, 1}, {1, 16}, {17, kColumns - 17}};
    for (int16_t y = 0; y < kRows; ++y)
        for (const auto& s : spans)
            composite_canvas_row(c, y, s[0], s[1], out.data() + y * kColumns + s[0], false);
    return out;
}

image clipped_rows(canvas* c, picture*) {
    image out(static_cast<size_t>(kRows * kColumns));
    std::vector<uint32_t> wide(kColumns + 6);
    reset_composite_cache();
    for (int16_t y = 0; y < kRows; ++y) {
        composite_canvas_row_clipped(c, y, -3, kColumns + 6, wide.data());
        std::copy_n(wide.begin() + 3, kColumns, out.begin() + y * kColumns);
    }
    return out;
}

image columns_in_spans(canvas* c, picture* stop, const std::vector<std::pair<int16_t, int16_t>>& spans,
                       bool below) {
    image out(static_cast<size_t>(kRows * kColumns));
    std::vector<uint32_t> column(kRows);
    reset_composite_cache();
    for (int16_t x = 0; x < kColumns; ++x)
        for (const auto& [row, count] : spans) {
            if (below)
                composite_column_below_layer(c, stop, row, x, count, column.data());
            else
                composite_canvas_column(c, row, x, count, column.data(), false);
            for (int i = 0; i < count; ++i)
                out[static_cast<size_t>((row + i) * kColumns + x)] = column[static_cast<size_t>(i)];
        }
    return out;
}

image columns(canvas* c, picture*) {
    return columns_in_spans(c, nullptr, {{0, kRows}}, false);
}

image column_spans(canvas* c, picture*) {
    return columns_in_spans(c, nullptr, {{0, 7}, {7, kRows - 7}}, false);
}

image rectangles(canvas* c, const std::vector<Rect>& parts) {
    image out(static_cast<size_t>(kRows * kColumns));
    for (const Rect& r : parts) {
        const int16_t rows = r.bottom - r.top, count = r.right - r.left;
        image part(static_cast<size_t>(rows * count));
        reset_composite_cache();
        composite_canvas_rect(c, part.data(), rows, count, &r);
        for (int y = 0; y < rows; ++y)
            std::copy_n(part.begin() + y * count, count, out.begin() + (r.top + y) * kColumns + r.left);
    }
    return out;
}

image whole_rectangle(canvas* c, picture*) {
    return rectangles(c, {Rect{0, 0, kRows, kColumns}});
}

image rectangle_quarters(canvas* c, picture*) {
    return rectangles(c, {Rect{0, 0, 11, 17}, Rect{0, 17, 11, kColumns}, Rect{11, 0, kRows, 17},
                          Rect{11, 17, kRows, kColumns}});
}

image layers_over_rows(canvas* c, bool clear_views) {
    image out(static_cast<size_t>(kRows * kColumns));
    for (int16_t y = 0; y < kRows; ++y) {
        uint32_t* row = out.data() + y * kColumns;
        fetch_canvas_row(c, y, 0, kColumns, row);
        composite_layers_over_row(c, y, 0, kColumns, row, clear_views);
    }
    return out;
}

image layers_over_rows_as_set(canvas* c, picture*) {
    return layers_over_rows(c, false);
}

image layers_over_rows_views_clear(canvas* c, picture*) {
    return layers_over_rows(c, true);
}

image preview_without_preview(canvas* c, picture*) {
    image out(static_cast<size_t>(kRows * kColumns));
    const Rect all{0, 0, kRows, kColumns};
    reset_composite_cache();
    composite_preview_rect(c, out.data(), kRows, kColumns, &all, nullptr, false, nullptr);
    return out;
}

// At a pixel centre the neighbourhood starts at that pixel with no fraction, except in the last column
// and row, where it is held inside the canvas and the pixel lies a whole step on.
image points(canvas* c, picture* stop) {
    image out(static_cast<size_t>(kRows * kColumns));
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            uint32_t top[2], bottom[2];
            int32_t fx, fy;
            sample_composite_point(c, (x << 16) + 0x8000, (y << 16) + 0x8000, stop, top, bottom, &fx, &fy);
            const uint32_t* pair = fy == 0 ? top : bottom;
            out[static_cast<size_t>(y * kColumns + x)] = fx == 0 ? pair[0] : pair[1];
        }
    return out;
}

image rows_below(canvas* c, picture* stop) {
    image out(static_cast<size_t>(kRows * kColumns));
    reset_composite_cache();
    for (int16_t y = 0; y < kRows; ++y)
        composite_row_below_layer(c, stop, y, 0, kColumns, out.data() + y * kColumns);
    return out;
}

image columns_below(canvas* c, picture* stop) {
    return columns_in_spans(c, stop, {{0, kRows}}, true);
}

struct form_case {
    const char* name;
    form_fn form;
    sight seen;
    stop_at stop;
};

constexpr sight kAsRows{};
constexpr sight kViewsClear{true, false, false, false};
constexpr sight kUnshaded{false, false, true, false};
constexpr sight kUnshadedViewsClear{true, false, true, false};
constexpr sight kDry{false, false, false, true};
constexpr sight kPoint{false, true, true, false};

const form_case kForms[] = {
    {"RowSpans", row_spans, kAsRows, stop_at::none},
    {"ClippedRows", clipped_rows, kAsRows, stop_at::none},
    {"Columns", columns, kAsRows, stop_at::none},
    {"ColumnSpans", column_spans, kAsRows, stop_at::none},
    // A rectangle combines each pixel layer as if its channel view were clear.
    {"Rectangle", whole_rectangle, kViewsClear, stop_at::none},
    {"RectangleQuarters", rectangle_quarters, kViewsClear, stop_at::none},
    // The thumbnails' rows lay the layers over canvas pixels they were given, unshaded.
    {"LayersOverRows", layers_over_rows_as_set, kUnshaded, stop_at::none},
    {"LayersOverRowsViewsClear", layers_over_rows_views_clear, kUnshadedViewsClear, stop_at::none},
    // An effect preview reads the planes without their wet paint.
    {"Preview", preview_without_preview, kDry, stop_at::none},
    // A point is sampled without text and without shading.
    {"Points", points, kPoint, stop_at::none},
    {"RowsBelowNothing", rows_below, kAsRows, stop_at::none},
    {"RowsBelowGroup", rows_below, kAsRows, stop_at::group},
    {"RowsBelowText", rows_below, kAsRows, stop_at::text},
    {"RowsBelowCover", rows_below, kAsRows, stop_at::cover},
    {"ColumnsBelowNothing", columns_below, kAsRows, stop_at::none},
    {"ColumnsBelowGroup", columns_below, kAsRows, stop_at::group},
    {"ColumnsBelowText", columns_below, kAsRows, stop_at::text},
    {"ColumnsBelowCover", columns_below, kAsRows, stop_at::cover},
    {"PointsBelowGroup", points, kPoint, stop_at::group},
    {"PointsBelowText", points, kPoint, stop_at::text},
    {"PointsBelowCover", points, kPoint, stop_at::cover},
};

class CompositeForms : public ::testing::TestWithParam<form_case> {
  protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(doc.build()); }
    document doc;
};

TEST_P(CompositeForms, MatchTheRowFormOfTheDocumentAsTheFormSeesIt) {
    const form_case& f = GetParam();
    picture* stop = stop_layer(doc, f.stop);
    const image expected = rows_as_seen(doc, f.seen, stop);
    const image got = f.form(doc.c(), stop);
    int wrong = 0;
    std::ostringstream first;
    for (int y = 0; y < kRows; ++y)
        for (int x = 0; x < kColumns; ++x) {
            const uint32_t e = expected[static_cast<size_t>(y * kColumns + x)];
            const uint32_t g = got[static_cast<size_t>(y * kColumns + x)];
            if (e == g) continue;
            if (++wrong <= 5)
                first << " (" << x << "," << y << ") " << std::hex << g << " not " << e << std::dec;
        }
    EXPECT_EQ(wrong, 0) << "first differences:" << first.str();
    // The forms leave the document as they found it.
    EXPECT_EQ(doc.viewed->channel_view, 1);
}

INSTANTIATE_TEST_SUITE_P(Document, CompositeForms, ::testing::ValuesIn(kForms),
                         [](const ::testing::TestParamInfo<form_case>& info) { return info.param.name; });

} // namespace
