// Annotations drawn over a document window: the label's place by the direction of its line, and the
// line in black from the sampled point to the label with the colour name beside it, for the canvas's own
// annotations and those of a pixel layer (kept in the layer's coordinates). The window's redraw also
// outlines the selected mosaic tiles.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "DocumentWindows/document_redraw.h"
#include "DocumentWindows/view_transform.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/menu_item_record.h"
#include "Effects/annotation_display.h"
#include "Effects/annotation_drawing.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Effects/annotations.h"
#include "Effects/mosaic_tile_store.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/Win32/win32.h"
#include "support/mosaic_tiles.h"
#include "view_test_support.h"

namespace {

TEST(AnnotationLabel, SitsBesideOrAboveOrBelowItsPoint) {
    struct label_case {
        const char* name;
        Point source, dest;
        Rect expect;
    };
    // A text 40 pixels wide: the label is 44 wide and 12 high.
    const label_case cases[] = {
        {"to the right", {100, 100}, {105, 160}, {96, 160, 108, 204}},
        {"to the left", {100, 100}, {95, 40}, {86, -4, 98, 40}},
        {"upwards", {100, 100}, {40, 110}, {26, 88, 38, 132}},
        {"straight down", {100, 100}, {160, 100}, {162, 78, 174, 122}},
        {"as far across as down: above or below", {100, 100}, {130, 130}, {132, 108, 144, 152}},
        {"no length: above", {100, 100}, {100, 100}, {86, 78, 98, 122}},
    };
    for (const label_case& k : cases) {
        const Rect r = annotation_label_rect(k.source, k.dest, 40);
        EXPECT_EQ(r.top, k.expect.top) << k.name;
        EXPECT_EQ(r.left, k.expect.left) << k.name;
        EXPECT_EQ(r.bottom, k.expect.bottom) << k.name;
        EXPECT_EQ(r.right, k.expect.right) << k.name;
    }
}

// One stored record: source y, source x, dest y, dest x, then the text.
Handle one_annotation(int16_t sy, int16_t sx, int16_t dy, int16_t dx, const char* text) {
    Handle h = NewHandleClear(kAnnotationRecordSize);
    if (!h) return nullptr;
    const int16_t points[4] = {sy, sx, dy, dx};
    std::memcpy(*h, points, sizeof points);
    std::strncpy(reinterpret_cast<char*>(*h) + 8, text, 31);
    return h;
}

// A white 160 x 100 picture in a 240 x 200 window, shown unrotated at 100 % with its centre at the
// window's (120, 100).
void open_white_picture(viewtest::document_window& win, canvas** out) {
    ASSERT_NO_FATAL_FAILURE(viewtest::ensure_library());
    canvas* c = new_canvas(100, 160, nullptr, 0x00FFFFFF, false);
    ASSERT_NE(c, nullptr);
    *out = c;
    ASSERT_NO_FATAL_FAILURE(win.open(c, 200, 240));
    c->zoom = 0x10000;
    c->view_rotation[0] = c->view_rotation[3] = 0x10000;
    c->view_anchor[0] = 120 << 16;
    c->view_anchor[1] = 100 << 16;
    c->view_centre[0] = 80 << 16;
    c->view_centre[1] = 50 << 16;
    rebuild_canvas_view(c);
}

// The colour the window shows at a point of its content.
uint32_t window_pixel(const viewtest::document_window& win, Point p) {
    win32_surface s{};
    if (!win32_get_surface(win.window->native, &s)) return 0xDEADu;
    return s.pixels[size_t(s.client_y + p.v) * size_t(s.stride) + size_t(s.client_x + p.h)] & 0xFFFFFF;
}

TEST(AnnotationOverlay, LinesAndLabelsOfTheCanvasAndItsLayers) {
    viewtest::document_window win;
    canvas* c = nullptr;
    ASSERT_NO_FATAL_FAILURE(open_white_picture(win, &c));
    picture* l = new_picture(40, 50, 0xff000000u);
    ASSERT_NE(l, nullptr);
    l->origin_h = 100;
    l->origin_v = 50;
    l->bounds = Rect{50, 100, 90, 150};
    list_node* head = layer_children(c);
    list_insert_after(head->prev, as_node(static_cast<layer_header*>(l)));
    Handle own = one_annotation(10, 10, 10, 60, "Red");
    Handle layer_own = one_annotation(5, 5, 30, 5, "Umber*"); // canvas (55, 105) down to (80, 105)
    ASSERT_NE(own, nullptr);
    ASSERT_NE(layer_own, nullptr);
    unpack_annotations(c, own);
    unpack_annotations(l, layer_own);
    free_handle(own);
    free_handle(layer_own);

    set_port(win.window);
    Rect port;
    get_window_port_rect(win.window, &port);
    set_fore_color24(0xFFFFFF);
    paint_rect(&port);
    draw_annotations(c, c);
    auto at = [&](Point p) { return window_pixel(win, p); };
    auto window_of = [&](int y, int x) {
        return map_picture_to_window_short(c, Point{int16_t(y), int16_t(x)});
    };
    // The canvas's line runs across from (10, 10) to (60, 10); the layer's down from (105, 55) to (105, 80).
    struct line_case {
        const char* name;
        Point from, to;
    };
    const line_case lines[] = {
        {"the canvas's", window_of(10, 10), window_of(10, 60)},
        {"the layer's, in its own coordinates", window_of(55, 105), window_of(80, 105)}};
    for (const line_case& k : lines) {
        const Point mid{int16_t((k.from.v + k.to.v) / 2), int16_t((k.from.h + k.to.h) / 2)};
        EXPECT_EQ(at(k.from), 0u) << k.name;
        EXPECT_EQ(at(mid), 0u) << k.name;
    }
    // Each label has dark text pixels inside its rectangle.
    struct label_case {
        const char* name;
        Point source, dest;
    };
    const label_case labels[] = {{"Red", window_of(10, 10), window_of(10, 60)},
                                 {"Umber*", window_of(55, 105), window_of(80, 105)}};
    for (const label_case& k : labels) {
        const Rect r = annotation_label_rect(k.source, k.dest, 10);
        int dark = 0;
        for (int v = r.top; v < r.bottom; ++v)
            for (int h = r.left; h < r.left + 10; ++h)
                if (at(Point{int16_t(v), int16_t(h)}) < 0x808080u) ++dark;
        EXPECT_GT(dark, 3) << k.name << ": its label is drawn";
    }
    win.close();
    current_canvas = nullptr;
    dispose_layer(c);
}

// Redrawing the window outlines a selected tile in red over the picture; a tile not selected is not.
TEST(AnnotationOverlay, TheRedrawOutlinesSelectedMosaicTiles) {
    viewtest::document_window win;
    canvas* c = nullptr;
    ASSERT_NO_FATAL_FAILURE(open_white_picture(win, &c));
    ASSERT_NO_FATAL_FAILURE(mosaictest::ensure_store());
    mosaic_tile* selected = mosaictest::square_tile(20, 20, 30, 0x00FFFFFF);
    mosaic_tile* plain = mosaictest::square_tile(100, 20, 30, 0x00FFFFFF);
    ASSERT_TRUE(selected != nullptr && plain != nullptr);
    selected->flags = kTileSelected;
    mosaictest::append(mosaic_tile_list(c), selected);
    mosaictest::append(mosaic_tile_list(c), plain);

    redraw_document_window(c);
    auto at = [&](int y, int x) {
        return window_pixel(win, map_picture_to_window_short(c, Point{int16_t(y), int16_t(x)}));
    };
    struct pixel_case {
        const char* name;
        int y, x;
        uint32_t colour;
    };
    const pixel_case cases[] = {{"the selected tile's top edge", 20, 35, 0xFF0000},
                                {"its closing edge, back to the first corner", 35, 20, 0xFF0000},
                                {"inside it", 35, 35, 0xFFFFFF},
                                {"the other tile's top edge", 20, 115, 0xFFFFFF}};
    for (const pixel_case& k : cases)
        EXPECT_EQ(at(k.y, k.x), k.colour) << k.name;
    win.close();
    current_canvas = nullptr;
    dispose_layer(c);
}

// The Toggle Annotations command shows or hides them, and its item text follows.
TEST(AnnotationOverlay, TheToggleCommandShowsAndHidesThem) {
    const uint8_t saved = annotations_shown;
    struct toggle_case {
        const char* name;
        uint8_t before, after;
    };
    const toggle_case cases[] = {{"shown: hidden", 1, 0}, {"hidden: shown", 0, 1}};
    for (const toggle_case& k : cases) {
        annotations_shown = k.before;
        event_record event{};
        event.kind = 3;
        menu_item_record record;
        record.active = 1;
        record.menu_id = 1;
        record.item = 1;
        record.value = reinterpret_cast<uintptr_t>(&event);
        run_command_by_guid(kGuidCanvasShowAnnotations, &record);
        EXPECT_EQ(annotations_shown, k.after) << k.name;
    }
    annotations_shown = saved;
}

} // namespace
