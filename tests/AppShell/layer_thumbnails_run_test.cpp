// The Layers card's thumbnails in a started program, after each thing a user does through the main loop: a
// stroke on the canvas, a new layer and a stroke on it, Edit > Undo, Select All and Convert Selection to
// Shape, the shape hidden and shown by its eye. After each, every row on the screen shows its own item's
// pixels as a thumbnail made afresh shows them (the canvas row the whole picture), the layer rows the step
// changed differ from before and the others do not.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/command_guids.h"
#include "Base/current_document.h"
#include "Base/menu_state.h"
#include "CommandRegistry/guid_commands.h"
#include "Controls/pixmap32.h"
#include "Controls/ui_elements.h"
#include "DocumentWindows/document_window_open.h"
#include "Palettes/card_palettes.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_obj.h"
#include "Pictures/layer_thumb_list.h"
#include "Pictures/picture.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Win32/win32.h"
#include "support/card_toggle.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"

namespace layer_thumbnails_run {

using program_scenario::run_until;

constexpr int16_t kLayersList = 193;

bool settle_windows() {
    event_loop_state state{};
    return run_until(state, [] { return first_window_needing_update() == nullptr; });
}

bool choose_item(const std::vector<std::string>& path, const std::function<bool()>& done) {
    const UINT command = frame_menu_items::command_at(path);
    EXPECT_NE(command, 0u) << path.back();
    if (command == 0) return false;
    post_menu_command(command);
    event_loop_state state{};
    return run_until(state, done, 80);
}

// A thumbnail's pixels without their top byte.
std::vector<uint32_t> colours(const pixmap32* map) {
    std::vector<uint32_t> out;
    if (map == nullptr) return out;
    const int n = pixmap32_rows(map) * pixmap32_columns(map);
    for (int i = 0; i < n; ++i)
        out.push_back(pixmap32_pixels(map)[i] & 0x00FFFFFFu);
    return out;
}

// What a thumbnail of the row's item shows when it is made now, outside every cache.
std::vector<uint32_t> made_afresh(canvas* c, picture* item, int16_t size) {
    CThumbnail* thumb = nullptr;
    if (item == c)
        thumb = new CDocumentThumbnail(c);
    else if (item->kind == picture_kind_shape)
        thumb = new CShapeThumbnail(item);
    else
        thumb = new CLayerThumbnail(item);
    std::vector<uint32_t> out = colours(thumb->GetPixmap(size));
    delete thumb;
    return out;
}

// The rows of the list as the screen shows them: the item of each row and the pixels of its thumbnail,
// read from the Layers card's window where the list drew them.
struct shown_row {
    picture* item;
    std::vector<uint32_t> pixels;
};

std::vector<shown_row> rows_on_screen(canvas* c, palette_obj* list) {
    std::vector<shown_row> out;
    CFloThumbList rows;
    const int16_t t = get_thumb_list_settings().LayerThumbPixels(), h = rows.CellHeight();
    const pixmap32* shape_of = get_layer_thumbnail(c, t); // every thumbnail has the canvas's proportions
    if (shape_of == nullptr) return out;
    const int R = pixmap32_rows(shape_of), K = pixmap32_columns(shape_of);
    win32_surface s{};
    WindowPtr window = list->palette->window;
    if (!win32_get_surface(window->native, &s)) return out;
    const Rect& f = list->frame;
    for (int16_t r = 0; r < rows.ItemCount(); ++r) {
        picture* item = r == rows.ItemCount() - 1 ? c : layer_row_with_depth(r, nullptr);
        // Row top (one lower for the first row), 3 down to the cell's frame, 1 more inside it, then the
        // picture centred in the t x t square; 22 in from the row's left, which is 1 in from the list's.
        const int top =
            f.top + h * (r - c->layers_list_top) + (r == c->layers_list_top ? 1 : 0) + 3 + 1 + (t - R) / 2;
        const int left = f.left + 1 + 22 + 1 + (t - K) / 2;
        shown_row row{item, {}};
        for (int y = 0; y < R; ++y)
            for (int x = 0; x < K; ++x) {
                const int sx = s.client_x + left + x - window->port_rect.left;
                const int sy = s.client_y + top + y - window->port_rect.top;
                row.pixels.push_back(s.pixels[sy * s.stride + sx] & 0x00FFFFFFu);
            }
        out.push_back(std::move(row));
    }
    return out;
}

// A drag of the current brush across the picture, from (h0, v0) to (h1, v1) in picture pixels. The tests
// draw along rows that the thumbnails sample (a half and a third of a 300-pixel height, at 24 thumbnail
// rows).
void stroke_across(canvas* c, int h0, int v0, int h1, int v1) {
    const Point o = port_global_origin(reinterpret_cast<GrafPtr>(current_document_window));
    const Rect& r = c->picture_window_rect;
    event_loop_state state{};
    program_scenario::drag_in_steps(state, o.h + r.left + h0, o.v + r.top + v0, o.h + r.left + h1,
                                    o.v + r.top + v1);
}

// A click in the eye column of the item's row.
void click_eye(canvas* c, palette_obj* list, picture* item) {
    CFloThumbList rows;
    int16_t row = static_cast<int16_t>(rows.ItemCount() - 1);
    for (int16_t r = 0; r < rows.ItemCount() - 1; ++r)
        if (layer_row_with_depth(r, nullptr) == item) row = r;
    const Point o = port_global_origin(list->palette->window);
    program_scenario::click_at(o.h + list->frame.left + 10,
                               o.v + list->frame.top + rows.CellHeight() * (row - c->layers_list_top) +
                                   rows.CellHeight() / 2);
}

size_t count_of(const std::vector<uint32_t>& pixels, uint32_t colour) {
    size_t n = 0;
    for (uint32_t p : pixels)
        n += p == colour;
    return n;
}

TEST(LayerThumbnailsScenario, DISABLED_EachRowFollowsWhatTheUserDoes) {
    program_scenario::private_environment();
    ASSERT_TRUE(program_scenario::start_shell());
    dialog_answers::when_shown(9, [](WindowPtr) { dialog_input::press_return(); });
    ASSERT_TRUE(choose_item({"File", "New..."}, [] { return current_canvas != nullptr; }));
    canvas* c = current_canvas;
    settle_windows();

    palette_obj* list = find_element_quickdraw_rect(kLayersList);
    ASSERT_TRUE(list != nullptr && list->palette != nullptr);
    score_card_object* card = card_by_number(4);
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card_toggle::show(card, list, kGuidWindowLayers));
    move_window(list->palette->window, 700, 60, true);
    settle_windows();
    const int16_t t = get_thumb_list_settings().LayerThumbPixels();
    ASSERT_GT(t, 20) << "thumbnails are shown";
    const int W = c->width, H = c->height;

    picture* layer = nullptr;
    picture* shape = nullptr;
    event_loop_state state{};
    const struct {
        const char* name;
        std::function<void()> step;
        // The items whose rows show other pixels afterwards; a row that is new counts as changed.
        std::function<std::set<picture*>()> changed;
    } steps[] = {
        {"a stroke on the canvas", [&] { stroke_across(c, W / 8, H / 2, W * 7 / 8, H / 2); },
         [&] { return std::set<picture*>{c}; }},
        {"Layers > New Layer",
         [&] {
             ASSERT_TRUE(choose_item({"Layers", "New Layer"}, [&] { return c->current_layer != nullptr; }));
             layer = c->current_layer;
         },
         [&] { return std::set<picture*>{layer}; }},
        {"a stroke on the new layer", [&] { stroke_across(c, W / 8, H / 3, W * 7 / 8, H / 3); },
         [&] { return std::set<picture*>{layer}; }},
        {"Edit > Undo of that stroke",
         [&] {
             // The item's text names the step ("Undo ..."), written when the menu is brought up to date.
             update_edit_menu();
             const UINT undo = frame_menu_items::command_of("Undo");
             ASSERT_NE(undo, 0u);
             post_menu_command(undo);
             program_scenario::run_passes(state, 5);
         },
         [&] { return std::set<picture*>{layer}; }},
        {"Select All, then Convert Selection to Shape",
         [&] {
             ASSERT_TRUE(choose_item({"Select", "Select All"}, [&] { return c->selection_active != 0; }));
             ASSERT_TRUE(choose_item({"Select", "Convert Selection to Shape"}, [&] {
                 return c->current_layer != nullptr && c->current_layer->kind == picture_kind_shape;
             }));
             shape = c->current_layer;
         },
         [&] { return std::set<picture*>{shape}; }},
        {"the shape hidden by its eye", [&] { click_eye(c, list, shape); },
         [] { return std::set<picture*>{}; }},
        {"the shape shown again", [&] { click_eye(c, list, shape); }, [] { return std::set<picture*>{}; }},
    };

    std::vector<shown_row> before = rows_on_screen(c, list);
    ASSERT_EQ(before.size(), 1u);
    ASSERT_EQ(count_of(before[0].pixels, 0xFFFFFF), before[0].pixels.size()) << "a white canvas";
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        s.step();
        if (HasFatalFailure()) return;
        settle_windows();
        const std::vector<shown_row> after = rows_on_screen(c, list);
        ASSERT_FALSE(after.empty());
        const std::set<picture*> changed = s.changed();
        for (const shown_row& row : after) {
            SCOPED_TRACE(row.item == c ? std::string("the canvas row") : std::string("the row of a layer"));
            EXPECT_EQ(row.pixels, made_afresh(c, row.item, t)) << "the row shows its item as it is now";
            const shown_row* old = nullptr;
            for (const shown_row& b : before)
                if (b.item == row.item) old = &b;
            // The canvas row shows the whole picture, so it follows every visible change; the other rows
            // change only with their own layers.
            const bool differs = old == nullptr || old->pixels != row.pixels;
            if (row.item != c) {
                EXPECT_EQ(differs, changed.count(row.item) == 1);
            }
        }
        // The document's own thumbnail, the Channels list's and the Info palette's, follows every step.
        CDocumentThumbnail document(c);
        EXPECT_EQ(colours(get_document_thumbnail(c, t)), colours(document.GetPixmap(t)));
        before = after;
    }
    ASSERT_NE(shape, nullptr);
    // The black shape over the whole picture, shown again, covers the canvas row's picture too.
    const shown_row& canvas_row = before.back();
    ASSERT_EQ(canvas_row.item, c);
    EXPECT_EQ(count_of(canvas_row.pixels, 0x000000), canvas_row.pixels.size());
    EXPECT_EQ(before.front().item, shape);
    EXPECT_EQ(count_of(before.front().pixels, 0x000000), before.front().pixels.size());
}

TEST(LayerThumbnailsScenario, EachRowFollowsWhatTheUserDoes) {
    program_scenario::run("LayerThumbnailsScenario", "EachRowFollowsWhatTheUserDoes");
}

} // namespace layer_thumbnails_run
