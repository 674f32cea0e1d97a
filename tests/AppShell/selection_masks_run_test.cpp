// A started program's masks as a user makes them: strokes on a new layer loaded as the selection,
// Select > Save Selection and Load Selection, New Mask and Delete Mask, the other combines played from a
// script, Edit > Undo, and the document saved, closed and opened again with its masks.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "AppShell/main_loop.h"
#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_services.h"
#include "Platform/DAR32_14/dar_menus.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_windows.h"
#include "Platform/Display/headless_presenter.h"
#include "Scripts/script_player.h"
#include "Scripts/script_session.h"
#include "Scripts/text_script_compile.h"
#include "Selections/channel_list.h"
#include "Selections/mask_channel.h"
#include "support/dialog_answers.h"
#include "support/dialog_input.h"
#include "support/file_dialog_input.h"
#include "support/frame_menu_items.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

// Hands the command to the program as the bar's tracking hands a chosen item over, then runs the loop
// until done().
bool run_command(UINT command, const std::function<bool()>& done) {
    if (!command) return false;
    post_menu_command(command);
    event_loop_state state{};
    return run_until(state, done, 40);
}

// Chooses the frame menu item at the path of shown texts.
bool choose(const std::vector<std::string>& path, const std::function<bool()>& done) {
    const UINT command = frame_menu_items::command_at(path);
    EXPECT_NE(command, 0u) << path.back();
    return run_command(command, done);
}

std::vector<mask_channel*> masks(canvas* c) {
    std::vector<mask_channel*> out;
    for (list_node* n = c->masks.next; n != &c->masks; n = n->next)
        out.push_back(reinterpret_cast<mask_channel*>(n));
    return out;
}

std::vector<uint8_t> values(canvas* c, mask_channel* m) {
    std::vector<uint8_t> out(size_t(c->width) * size_t(c->height));
    for (int y = 0; y < c->height; ++y)
        slot_database(m->plane)->pb_get_mask_packed(int16_t(y), 0, c->width, &out[size_t(y) * c->width],
                                                    false);
    return out;
}

std::vector<uint8_t> selection(canvas* c) {
    std::vector<uint8_t> out;
    std::vector<uint32_t> row(size_t(c->width));
    for (int y = 0; y < c->height; ++y) {
        slot_database(c->image_plane)->pb_get(int16_t(y), 0, c->width, row.data());
        for (uint32_t p : row)
            out.push_back(uint8_t(p >> 24));
    }
    return out;
}

// A brush stroke across the picture, from the left third to the right third at the given height.
void paint_across(canvas* c, int fraction_of_height) {
    const Point o = port_global_origin(reinterpret_cast<GrafPtr>(current_document_window));
    const Rect& r = c->picture_window_rect;
    const int v = o.v + r.top + (r.bottom - r.top) * fraction_of_height / 10;
    event_loop_state state{};
    program_scenario::drag_in_steps(state, o.h + r.left + (r.right - r.left) / 4, v,
                                    o.h + r.left + (r.right - r.left) * 3 / 4, v);
}

// Plays a text script through the program's player, a token a loop pass, as the Scripts card plays it.
bool play_text(const std::string& text) {
    script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
    if (s == nullptr) return false;
    const int16_t id = s->next_id;
    const bool compiled = compile_text_script_text(s, text.data(), text.size());
    if (dispose_session(s) != noErr) return false;
    if (!compiled || !start_playback(id, chain_kind_script)) return false;
    event_loop_state state{};
    return run_until(
        state, [] { return playback_stack == nullptr; }, 200);
}

TEST(SelectionMasksScenario, DISABLED_SavedAndLoadedThroughTheMenus) {
    const std::string root = private_environment();
    ASSERT_TRUE(start_shell());
    dialog_answers::when_shown(9, [](WindowPtr) { dialog_input::press_return(); });
    ASSERT_TRUE(choose({"File", "New..."}, [] { return current_canvas != nullptr; }));
    canvas* c = current_canvas;
    event_loop_state settle{};
    run_until(settle, [] { return first_window_needing_update() == nullptr; });

    // A new layer with two strokes on it: Load Selection (no mask yet) selects what the strokes cover.
    ASSERT_TRUE(choose({"Layers", "New Layer"}, [&] { return c->current_layer != nullptr; }));
    picture* layer = c->current_layer;
    paint_across(c, 3);
    paint_across(c, 6);
    ASSERT_TRUE(choose({"Select", "Load Selection"}, [&] { return c->selection_active != 0; }));
    const std::vector<uint8_t> loaded = selection(c);
    size_t covered = 0;
    for (int y = 0; y < c->height; ++y)
        for (int x = 0; x < c->width; ++x) {
            uint32_t p = 0xFF000000u;
            const int lx = x - layer->origin_h, ly = y - layer->origin_v;
            if (lx >= 0 && ly >= 0 && lx < layer->width && ly < layer->height && x >= layer->bounds.left &&
                x < layer->bounds.right && y >= layer->bounds.top && y < layer->bounds.bottom)
                slot_database(layer->image_plane)->pb_get(int16_t(ly), int16_t(lx), 1, &p);
            ASSERT_EQ(loaded[size_t(y) * c->width + size_t(x)], p >> 24) << x << "," << y;
            covered += (p >> 24) != 255;
        }
    ASSERT_GT(covered, 0u);

    // Save Selection (the composite current) makes a mask of the selected amounts; Select > Masks > New
    // Mask a second, empty, shown and current.
    ASSERT_TRUE(choose({"Select", "Save Selection"}, [&] { return masks(c).size() == 1; }));
    std::vector<uint8_t> stroke(loaded.size());
    for (size_t i = 0; i < loaded.size(); ++i)
        stroke[i] = uint8_t(255 - loaded[i]);
    EXPECT_EQ(values(c, masks(c)[0]), stroke);
    ASSERT_TRUE(choose({"Select", "Masks", "New Mask"}, [&] { return masks(c).size() == 2; }));
    EXPECT_EQ(masks(c)[1]->active, 1);
    // Duplicate Mask asks where the current (new) mask goes: its first item, a new mask.
    bool asked = false;
    dialog_answers::when_shown(171, [&](WindowPtr) {
        asked = true;
        dialog_input::press_return();
    });
    ASSERT_TRUE(choose({"Select", "Masks", "Duplicate Mask"}, [&] { return masks(c).size() == 3; }));
    EXPECT_TRUE(asked);
    // Delete Mask twice: the current mask, then the one after it that took its place.
    ASSERT_TRUE(choose({"Select", "Masks", "Delete Mask"}, [&] { return masks(c).size() == 2; }));
    ASSERT_TRUE(choose({"Select", "Masks", "Delete Mask"}, [&] { return masks(c).size() == 1; }));
    EXPECT_EQ(values(c, masks(c)[0]), stroke);

    // The other combines, played: adding the mask to itself keeps it, subtracting it leaves nothing of
    // it, intersecting keeps the product; Edit > Undo gives back the selection before each.
    struct combine {
        int op;
        int (*expected)(int selected, int stored);
    } combines[] = {{1, [](int s, int v) { return std::min(s + v, 255); }},
                    {2, [](int s, int v) { return std::max(s - v, 0); }},
                    {3, [](int s, int v) { return (s * v + 127) / 255; }}};
    for (const combine& k : combines) {
        SCOPED_TRACE(k.op);
        const std::vector<uint8_t> before = selection(c);
        ASSERT_TRUE(play_text("load_selection mask_type 2 index 1 op " + std::to_string(k.op) + "\n"));
        const std::vector<uint8_t> after = selection(c);
        for (size_t i = 0; i < after.size(); ++i)
            ASSERT_EQ(255 - after[i], k.expected(255 - before[i], stroke[i])) << i;
        // The Edit menu names the step: "Undo" and the operation.
        ASSERT_TRUE(
            run_command(frame_menu_items::command_of("Undo"), [&] { return selection(c) == before; }));
    }
    const std::vector<uint8_t> kept = selection(c);
    ASSERT_TRUE(play_text("save_selection mask_type 2 index 0 op 0 record_name_code 1 \"Kept\"\n"));
    ASSERT_EQ(masks(c).size(), 2u);

    // Saved, closed and opened again: the masks come back with their values.
    PreparedFileReply reply;
    reply.folder = root;
    reply.name = "Masks.RIF";
    queue_file_dialog_reply(reply);
    ASSERT_TRUE(choose({"File", "Save As..."}, [&] { return c->has_file != 0; }));
    ASSERT_TRUE(choose({"File", "Close"}, [] { return current_canvas == nullptr; }));
    queue_file_dialog_reply(reply);
    ASSERT_TRUE(choose({"File", "Open..."}, [] { return current_canvas != nullptr; }));
    canvas* again = current_canvas;
    ASSERT_EQ(masks(again).size(), 2u);
    EXPECT_EQ(values(again, masks(again)[0]), stroke);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(masks(again)[1]->name + 1), masks(again)[1]->name[0]),
              "Kept");
    // Load Selection on the reopened document takes the newest mask.
    ASSERT_TRUE(choose({"Select", "Load Selection"}, [&] { return again->selection_active != 0; }));
    EXPECT_EQ(selection(again), kept);
    EXPECT_EQ(count_channel_entries(again), 3);
}

TEST(SelectionMasksScenario, SavedAndLoadedThroughTheMenus) {
    program_scenario::run("SelectionMasksScenario", "SavedAndLoadedThroughTheMenus");
}

} // namespace
