// The effect preview of effect dialogs over a document with a layer: the window centred in the source,
// a test effect run over it and composited with the document, rows through the output preview plug-in,
// white beyond a small source, grey without a picture, and panning by a drag injected into the preview
// item, which stops at the source's edges. Each preview is written to ui-elements/ for a person to see.
#include "Controls/effect_preview.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Controls/cursor_manager.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture.h"
#include "Selections/channel_entry.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/output_preview_plugin.h"
#include "PlugIns/suite_plugins.h"
#include "Platform/Win32/win32.h"
#include "support/dialog_fixture.h"
#include "support/engine_test_setup.h"
#include "support/saved_globals.h"

namespace {

constexpr int16_t kCanvasHeight = 160, kCanvasWidth = 240;
constexpr int16_t kLayerTop = 30, kLayerLeft = 50, kLayerHeight = 100, kLayerWidth = 140;
constexpr int16_t kContextMenuCursorForTest = 406; // any other cursor
constexpr Rect kPreviewItem{20, 20, 80, 100};      // 60 high, 80 wide

// The canvas shows a gradient; the layer is opaque except a transparent band at its right end.
uint32_t canvas_pixel(int x, int y) {
    return uint32_t(x & 0xFF) << 16 | uint32_t(y & 0xFF) << 8 | 0x40;
}
uint32_t layer_pixel(int x, int y) {
    if (x >= kLayerWidth - 10) return 0xFF000000u; // empty
    return uint32_t((x * 3) & 0xFF) << 8 | uint32_t((y * 2) & 0xFF) | 0x800000u;
}

// The test effect: inverts each pixel's colours.
void invert_rows(uint32_t* pixels, int16_t rows, int16_t columns) {
    for (int16_t r = 0; r < rows; ++r) {
        uint32_t* row = pixels + size_t(r) * size_t(effect_preview().row_length);
        for (int16_t i = 0; i < columns; ++i)
            row[i] ^= 0x00FFFFFFu;
        finish_preview_row(row, columns);
    }
    composite_effect_preview(pixels + size_t(rows) * size_t(effect_preview().row_length), rows);
}

std::vector<int16_t> g_converted_counts;
int32_t output_preview_entry(const char* selector, void* message) {
    if (std::string(selector) == kSelectorRunOutputPreview) {
        auto* m = static_cast<output_preview_message*>(message);
        g_converted_counts.push_back(m->count);
        EXPECT_EQ(m->source, m->destination);
        for (int16_t i = 0; i < m->count; ++i)
            m->destination[i] &= 0xFF00FF00u; // no red, no blue
    }
    return 0;
}

struct EffectPreviewTest : DialogFixture {
    canvas* c = nullptr;
    picture* layer = nullptr;
    WindowPtr dialog = nullptr;
    saved_globals kept;

    void SetUp() override {
        DialogFixture::SetUp();
        static bool library = false;
        if (!library) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("effect_preview"));
            library = true;
        }
        ASSERT_TRUE(alloc_composite_buffers());
        c = new_canvas(kCanvasHeight, kCanvasWidth, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(c, nullptr);
        std::vector<uint32_t> row(kCanvasWidth);
        for (int y = 0; y < kCanvasHeight; ++y) {
            for (int x = 0; x < kCanvasWidth; ++x)
                row[size_t(x)] = canvas_pixel(x, y);
            slot_database(c->image_plane)->pb_put(short(y), 0, kCanvasWidth, row.data());
        }
        layer = new_picture(kLayerHeight, kLayerWidth, 0xFF000000u);
        ASSERT_NE(layer, nullptr);
        layer->origin_v = kLayerTop;
        layer->origin_h = kLayerLeft;
        layer->bounds = Rect{kLayerTop, kLayerLeft, kLayerTop + kLayerHeight, kLayerLeft + kLayerWidth};
        layer->opacity = 0xFFFF;
        layer->transparency_on = 1;
        list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(layer)));
        for (int y = 0; y < kLayerHeight; ++y) {
            for (int x = 0; x < kLayerWidth; ++x)
                row[size_t(x)] = layer_pixel(x, y);
            slot_database(layer->image_plane)->pb_put(short(y), 0, kLayerWidth, row.data());
        }
        kept.keep(current_canvas);
        current_canvas = c;
        const Rect bounds{100, 100, 220, 260};
        dialog = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\007Preview"), true, 1,
                            window_in_front(), false, nullptr);
        ASSERT_NE(dialog, nullptr);
        set_port(dialog);
        set_fore_color24(0xE0E0E0);
        const Rect all{0, 0, 120, 160};
        paint_rect(&all);
    }
    void TearDown() override {
        close_effect_preview();
        kept.put_back();
        if (c) dispose_layer(c);
        DialogFixture::TearDown();
    }

    // The dialog's pixel at a local point, as the presenter shows it.
    uint32_t shown(Point local) {
        win32_present();
        int width = 0, height = 0;
        const uint32_t* frame = display::frame(&width, &height);
        const Point o = port_global_origin(dialog);
        return frame[size_t(o.v + local.v) * size_t(width) + size_t(o.h + local.h)] & 0xFFFFFF;
    }
    uint32_t display_at(int16_t row, int16_t column) {
        uint32_t p = 0;
        EXPECT_TRUE(get_preview_pixel(
            Point{int16_t(kPreviewItem.top + row), int16_t(kPreviewItem.left + column)}, &p));
        return p & 0xFFFFFF;
    }
    // A press in the preview item, taken from the queue as a dialog's filter gets it; then moves of the
    // held mouse by the steps and the release.
    void drag_in_preview(std::vector<POINT> steps) {
        const POINT start = dialog_input::screen_point(dialog, Point{50, 60});
        display::inject_mouse_move(start.x, start.y, 0, 0);
        display::inject_mouse_down(start.x, start.y, display::button_left, 0);
        event_record press{};
        while (wait_next_event(every_event, &press, 0, nullptr) && press.kind != mouse_down_event) {
        }
        ASSERT_EQ(press.kind, mouse_down_event);
        POINT at = start;
        for (const POINT& s : steps) {
            at = POINT{at.x + s.x, at.y + s.y};
            display::inject_mouse_move(at.x, at.y, display::button_left, 0);
        }
        display::inject_mouse_up(at.x, at.y, display::button_left, 0);
        track_effect_preview(&press);
    }
};

TEST_F(EffectPreviewTest, TheWindowStartsCentredInTheSource) {
    const struct {
        Rect source;
        int16_t offset_v, offset_h;
    } cases[] = {
        {Rect{0, 0, 100, 1000}, 20, 460}, // 1000 wide in a preview 80 wide: 500 - 40
        {Rect{0, 0, 40, 50}, 0, 0},       // smaller than the preview
        {Rect{10, 20, 71, 101}, 0, 0},    // one more than the preview each way
        {Rect{0, 0, 300, 200}, 120, 60},
    };
    for (const auto& k : cases) {
        ASSERT_TRUE(open_effect_preview(dialog, layer, &k.source, &kPreviewItem, 0, 0));
        EXPECT_EQ(effect_preview().offset_v, k.offset_v);
        EXPECT_EQ(effect_preview().offset_h, k.offset_h);
        EXPECT_EQ(effect_preview().mask_byte, 3);
        EXPECT_EQ(effect_preview().row_length, 80);
        close_effect_preview();
    }
}

TEST_F(EffectPreviewTest, ATestEffectIsCompositedWithTheDocumentAndDrawnIntoTheItem) {
    const Rect source{0, 0, kLayerHeight, kLayerWidth};
    ASSERT_TRUE(open_effect_preview(dialog, layer, &source, &kPreviewItem, 0, 0));
    const Rect window = get_preview_rects();
    EXPECT_EQ(window.top, 20);
    EXPECT_EQ(window.left, 30);
    uint32_t* pixels = update_effect_preview();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, layer_pixel(30, 20) & 0xFFFFFF) << "the layer's own pixels";
    invert_rows(pixels, 60, 80);
    draw_effect_preview();
    // Opaque layer pixels show inverted, drawn into the item.
    EXPECT_EQ(display_at(0, 0), (layer_pixel(30, 20) ^ 0xFFFFFF) & 0xFFFFFF);
    EXPECT_EQ(display_at(59, 40), (layer_pixel(70, 79) ^ 0xFFFFFF) & 0xFFFFFF);
    EXPECT_EQ(shown(Point{kPreviewItem.top, kPreviewItem.left}), (layer_pixel(30, 20) ^ 0xFFFFFF) & 0xFFFFFF);
    EXPECT_FALSE(get_preview_pixel(Point{int16_t(kPreviewItem.bottom), kPreviewItem.left}, nullptr));
    EXPECT_FALSE(dialog_input::write_window_png(dialog, "effect_preview.png").empty());
}

TEST_F(EffectPreviewTest, TheEmptyPartOfTheLayerShowsTheCanvasThroughAndASmallSourceIsPaddedWhite) {
    // The right end of the layer: its last 10 columns are empty.
    const Rect source{0, 80, 30, kLayerWidth}; // 30 high, 60 wide: smaller than the preview
    ASSERT_TRUE(open_effect_preview(dialog, layer, &source, &kPreviewItem, 0, 0));
    uint32_t* pixels = update_effect_preview();
    ASSERT_NE(pixels, nullptr);
    invert_rows(pixels, 30, 60);
    EXPECT_EQ(display_at(0, 0), (layer_pixel(80, 0) ^ 0xFFFFFF) & 0xFFFFFF);
    EXPECT_EQ(display_at(5, 55), canvas_pixel(kLayerLeft + 135, kLayerTop + 5)) << "the canvas through";
    EXPECT_EQ(display_at(0, 60), kPreviewWhite) << "beyond the source's width";
    EXPECT_EQ(display_at(30, 0), kPreviewWhite) << "below the source";
    EXPECT_EQ(display_at(59, 79), kPreviewWhite);
    // No row end counts as the end of the work pixels.
    composite_effect_preview(nullptr, 60);
    EXPECT_EQ(display_at(0, 0), (layer_pixel(80, 0) ^ 0xFFFFFF) & 0xFFFFFF);
}

TEST_F(EffectPreviewTest, WithOutputPreviewOnEveryProcessedRowPassesThroughThePlugIn) {
    constexpr char kModule[] = "test output preview module";
    ASSERT_TRUE(register_plugin_module(kModule, output_preview_entry));
    suite_plugin* plugin = new_suite_plugin(kModule, "Output Preview", "Output Preview");
    ASSERT_NE(plugin, nullptr);
    add_suite_plugin(plugin);
    int16_t n = 1;
    while (nth_suite_plugin(n) != plugin)
        ++n;
    color_plugin_number = n;
    g_converted_counts.clear();
    const Rect source{0, 0, kLayerHeight, kLayerWidth};
    for (const bool on : {false, true}) {
        c->output_preview_on = on ? 1 : 0;
        g_converted_counts.clear();
        ASSERT_TRUE(open_effect_preview(dialog, layer, &source, &kPreviewItem, 0, 0));
        uint32_t* pixels = update_effect_preview();
        // Each row is processed as 70 pixels: the plug-in sees 70, the rest is padded white.
        for (int16_t r = 0; r < 60; ++r)
            EXPECT_EQ(finish_preview_row(pixels + r * 80, 70), 80);
        if (on) {
            EXPECT_EQ(g_converted_counts, std::vector<int16_t>(60, 70));
            EXPECT_EQ(pixels[0] & 0xFF00FF, 0u) << "converted by the plug-in";
        } else {
            EXPECT_TRUE(g_converted_counts.empty());
            EXPECT_EQ(pixels[0] & 0xFFFFFF, layer_pixel(30, 20) & 0xFFFFFF);
        }
        EXPECT_EQ(pixels[70] & 0xFFFFFF, kPreviewWhite);
        EXPECT_EQ(pixels[79] & 0xFFFFFF, kPreviewWhite);
        close_effect_preview();
    }
    color_plugin_number = 0;
    c->output_preview_on = 0;
    dispose_suite_plugin(plugin);
    unregister_plugin_module(kModule);
}

TEST_F(EffectPreviewTest, WithoutAPictureTheItemIsGrey) {
    const Rect source{0, 0, 50, 50};
    ASSERT_TRUE(open_effect_preview(dialog, nullptr, &source, &kPreviewItem, 0, 0));
    EXPECT_EQ(update_effect_preview(), nullptr);
    composite_effect_preview(nullptr, 0);
    draw_effect_preview();
    EXPECT_EQ(shown(Point{kPreviewItem.top, kPreviewItem.left}), kPreviewGrey);
    EXPECT_EQ(shown(Point{int16_t(kPreviewItem.bottom - 1), int16_t(kPreviewItem.right - 1)}), kPreviewGrey);
    EXPECT_EQ(shown(Point{int16_t(kPreviewItem.bottom), kPreviewItem.left}), 0xE0E0E0u);
    EXPECT_EQ(get_fore_color24(), 0u) << "the foreground is black again";
}

TEST_F(EffectPreviewTest, ADragPansTheWindowAndStopsAtTheSourcesEdges) {
    const Rect source{0, 0, kLayerHeight, kLayerWidth};
    ASSERT_TRUE(open_effect_preview(dialog, layer, &source, &kPreviewItem, 0, 0));
    invert_rows(update_effect_preview(), 60, 80);
    // Right and down by 15: the window moves left and up over the source.
    drag_in_preview({{5, 5}, {10, 10}});
    EXPECT_EQ(effect_preview().offset_h, 15);
    EXPECT_EQ(effect_preview().offset_v, 5);
    // While panning the document's composite is shown, not the effect.
    EXPECT_EQ(display_at(0, 0), layer_pixel(15, 5) & 0xFFFFFF);
    // Far right and down: the window stops at the source's top-left corner.
    drag_in_preview({{100, 100}, {200, 200}});
    EXPECT_EQ(effect_preview().offset_h, 0);
    EXPECT_EQ(effect_preview().offset_v, 0);
    // Far left and up: it stops at the far corner, the source's size less the preview's.
    drag_in_preview({{-300, -300}});
    EXPECT_EQ(effect_preview().offset_h, kLayerWidth - 80);
    EXPECT_EQ(effect_preview().offset_v, kLayerHeight - 60);
    EXPECT_EQ(display_at(0, 0), layer_pixel(60, 40) & 0xFFFFFF);
    EXPECT_FALSE(dialog_input::write_window_png(dialog, "effect_preview_panned.png").empty());
    // The next update runs the effect over the new window.
    invert_rows(update_effect_preview(), 60, 80);
    EXPECT_EQ(display_at(0, 0), (layer_pixel(60, 40) ^ 0xFFFFFF) & 0xFFFFFF);
}

// The image the presenter shows for a cursor id.
std::vector<uint32_t> cursor_of(int16_t id) {
    set_cursor_by_id(id, false);
    const display::cursor_image* c = display::shown_cursor();
    return c ? std::vector<uint32_t>(c->pixels, c->pixels + 256) : std::vector<uint32_t>();
}

std::vector<uint32_t> shown_cursor_pixels() {
    const display::cursor_image* c = display::shown_cursor();
    return c ? std::vector<uint32_t>(c->pixels, c->pixels + 256) : std::vector<uint32_t>();
}

TEST_F(EffectPreviewTest, ThePreviewCursorFollowsThePointAndCommand) {
    // The manager keeps the cursors it loaded: these are fetched afresh from the program's resources.
    cursor_manager* m = get_cursor_manager();
    m->default_cursor = layer_arrow_cursor();
    for (int32_t id : {int32_t(kPreviewPanCursor), int32_t(kPreviewCommandCursor)}) {
        auto it = m->cursor_records.find(id);
        if (it == m->cursor_records.end()) continue;
        if (it->second != &m->default_cursor) delete it->second;
        m->cursor_records.erase(it);
    }
    files.push_back(
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm));
    ASSERT_NE(files.back(), -1);
    const std::vector<uint32_t> pan = cursor_of(kPreviewPanCursor),
                                command = cursor_of(kPreviewCommandCursor), arrow = cursor_of(cursor_arrow);
    ASSERT_NE(pan, arrow);
    ASSERT_NE(command, pan);
    const Rect source{0, 0, kLayerHeight, kLayerWidth};
    ASSERT_TRUE(open_effect_preview(dialog, layer, &source, &kPreviewItem, 0, 0));
    const struct {
        Point local;
        uint16_t modifiers;
        bool pan_with_command;
        const std::vector<uint32_t>* want;
    } cases[] = {
        {Point{30, 30}, 0, false, &pan},
        {Point{30, 30}, command_key, false, &pan},
        {Point{30, 30}, command_key, true, &command},
        {Point{30, 30}, 0, true, &pan},
        {Point{5, 5}, command_key, true, &arrow},
        {Point{80, 60}, 0, false, &arrow}, // just below the item
    };
    for (const auto& k : cases) {
        set_preview_pan_with_command(k.pan_with_command);
        set_cursor_by_id(kContextMenuCursorForTest, false);
        event_record e{};
        e.where = k.local;
        local_to_global(&e.where);
        e.modifiers = k.modifiers;
        set_preview_cursor(&e);
        EXPECT_EQ(shown_cursor_pixels(), *k.want) << k.local.v << "," << k.local.h << " " << k.modifiers;
    }
    set_preview_pan_with_command(false);
}

} // namespace

namespace {

TEST_F(EffectPreviewTest, InCompositeModeTheSourceIsTheDocumentsCompositeAndIsShownAsProcessed) {
    // The layer's area in document coordinates, read through all layers.
    const Rect source{kLayerTop, kLayerLeft + 80, kLayerTop + 30, kLayerLeft + kLayerWidth};
    ASSERT_TRUE(open_effect_preview(dialog, layer, &source, &kPreviewItem, 0, 1));
    uint32_t* pixels = update_effect_preview();
    ASSERT_NE(pixels, nullptr);
    // The layer's window is moved by its position: window (30, 130) of the layer is document (60, 180).
    // Its opaque part shows the layer, its empty band the canvas.
    EXPECT_EQ(pixels[0] & 0xFFFFFF, canvas_pixel(kLayerLeft + 130, kLayerTop + 30)) << "empty band";
    invert_rows(pixels, 30, 60);
    EXPECT_EQ(display_at(0, 0), (canvas_pixel(kLayerLeft + 130, kLayerTop + 30) ^ 0xFFFFFF) & 0xFFFFFF)
        << "shown as processed, not composited again";
    EXPECT_EQ(display_at(0, 60), kPreviewWhite);
}

TEST_F(EffectPreviewTest, AShownMaskChannelIsReadIntoTheChosenByteAndPansGrey) {
    mask_channel* mask = new_mask_channel(c, c, nullptr);
    ASSERT_NE(mask, nullptr);
    std::vector<uint32_t> row(kCanvasWidth);
    for (int y = 0; y < kCanvasHeight; ++y) {
        for (int x = 0; x < kCanvasWidth; ++x)
            row[size_t(x)] = uint32_t((x + y) & 0xFF);
        slot_database(mask->plane)->pb_put_mask(short(y), 0, kCanvasWidth, row.data(), 0, false);
    }
    channel_entry* entry = new_channel_entry(c, nullptr, channel_canvas_mask, nullptr, mask);
    ASSERT_NE(entry, nullptr);
    set_current_channel(c, entry);
    c->channel_view = 2;
    const Rect source{0, 0, kLayerHeight, kLayerWidth};
    ASSERT_TRUE(open_effect_preview(dialog, layer, &source, &kPreviewItem, 0, 0));
    // Window (20, 30) of the layer lies at document (50, 80).
    const uint32_t value = (kLayerLeft + 30 + kLayerTop + 20) & 0xFF;
    uint32_t* pixels = update_effect_preview();
    EXPECT_EQ(pixels[0] >> 24, value) << "the top byte by default";
    composite_effect_preview(pixels + 60 * 80, 60);
    EXPECT_EQ(display_at(0, 0), pixels[0] & 0xFFFFFF) << "a shown mask is not composited";
    // Byte 0: the document's image with the mask in its lowest byte.
    set_preview_mask_byte(0);
    pixels = update_effect_preview();
    EXPECT_EQ(pixels[0] & 0xFFFF00, canvas_pixel(kLayerLeft + 30, kLayerTop + 20) & 0xFFFF00);
    EXPECT_EQ(pixels[0] & 0xFF, value);
    // Panning reads the mask as grey.
    set_preview_mask_byte(3);
    drag_in_preview({{0, 1}});
    const uint32_t moved = (kLayerLeft + 30 + kLayerTop + 19) & 0xFF;
    EXPECT_EQ(display_at(0, 0), moved * 0x010101u);
    c->channel_view = 0;
    set_current_channel(c, nullptr);
}

} // namespace

namespace {

TEST_F(EffectPreviewTest, BeyondTheDocumentTheCompositeShowsThePaper) {
    c->paper_color = 0x00F0E0D0;
    // A source reaching 20 rows and 20 columns past the canvas's bottom-right corner.
    const Rect source{kCanvasHeight - 40, kCanvasWidth - 50, kCanvasHeight + 20, kCanvasWidth + 20};
    ASSERT_TRUE(open_effect_preview(dialog, c, &source, &kPreviewItem, 0, 1));
    uint32_t* pixels = update_effect_preview();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels[0] & 0xFFFFFF, canvas_pixel(kCanvasWidth - 50, kCanvasHeight - 40));
    EXPECT_EQ(pixels[49] & 0xFFFFFF, canvas_pixel(kCanvasWidth - 1, kCanvasHeight - 40));
    EXPECT_EQ(pixels[50] & 0xFFFFFF, 0xF0E0D0u) << "right of the document";
    EXPECT_EQ(pixels[45 * 80] & 0xFFFFFF, 0xF0E0D0u) << "below the document";
    EXPECT_EQ(pixels[79] & 0xFFFFFF, kPreviewWhite) << "beyond the source";
}

} // namespace
