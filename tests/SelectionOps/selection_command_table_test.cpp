// Every script command of the selections, friskets, masks, floating selections, the wand and the clipboard
// in one table: each line compiles, prints as written, compiles again to the same tokens and plays on a
// small document (a painted canvas with a rectangle selected, a stored mask, a path library, and where a
// row asks a painted layer with or without a layer mask), undo gives back every pixel and mask byte and
// redo gives the command's work back.
// The second table cuts and changes each command's token at seeded places: every damaged token is played
// or refused, and a refused one changes nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "DocumentWindows/clipboard_window_ops.h"
#include "DocumentWindows/document_window_open.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/clipboard_picture_ops.h"
#include "Pictures/floater_display_options.h"
#include "Pictures/layer_creation.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/undo_apply.h"
#include "Scripts/undo_record.h"
#include "SelectionOps/clipboard_selection_ops.h"
#include "Selections/channel_list.h"
#include "Selections/clipboard_layer.h"
#include "Selections/clipboard_sync.h"
#include "Selections/frisket.h"
#include "Selections/frisket_block.h"
#include "Selections/mask_channel.h"
#include "Selections/path_feather.h"
#include "Selections/path_library_places.h"
#include "Selections/select_mask.h"
#include "Selections/selection_commands.h"
#include "Selections/selection_state.h"
#include "Selections/selection_tool_settings.h"
#include "support/damaged_bytes.h"
#include "support/document_state.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/painted_document.h"
#include "support/polygon_shape.h"
#include "support/pstring.h"
#include "support/saved_globals.h"
#include "support/stored_scripts.h"
#include "support/undo_lists.h"

namespace selection_command_table {

// Rectangles are given as top, left, bottom, right. The selection and the layer are both 12 high
// and 16 wide and overlap in rows 6 to 15 and columns 8 to 19, so a command that combines the two
// has pixels to work on.
constexpr int16_t kHeight = 30, kWidth = 40;
const Rect kSelected{6, 8, 18, 24};
const Rect kLayerRect{4, 4, 16, 20};

// What a row's document holds besides the canvas, its selection, its mask and the library.
enum parts : unsigned {
    // The values are bit sets that share bit 1: kLayerMask is 2 + 1 and kGroup is 4 + 1, so both
    // bring the layer with them. Testing for either needs a comparison with the full value, since
    // kLayer & kLayerMask is 1 and not zero.
    kCanvasOnly = 0,
    kLayer = 1,     // a painted pixel layer, selected and current
    kLayerMask = 3, // that layer with a layer mask of a ramp
    kGroup = 5,     // that layer in a closed group, the group selected and current
    kShape = 8,     // a filled shape over the layer's rectangle, selected and current
};

// What playing the row does to the document's pixels, layers and masks.
enum effect { kChanges, kKeeps, kNewDocument };

// One line of the table. The play test uses what, text, parts, before, does and seen; the damage
// test uses the first four and judges a token by whether it was played.
struct row {
    const char* what;
    // Compared character by character with the print, so the padding and the number of decimals
    // have to be the printer's own, and the closing newline belongs to it.
    std::string text; // as compiled and as printed
    unsigned parts;
    std::string before; // played first and kept (its undo steps are dropped)
    // kChanges asks for a different reading of the document and exactly one undo step. kKeeps and
    // kNewDocument ask for an equal reading of the row's own document and leave the number of
    // steps open.
    effect does;
    // What else playing must show, where pixels, layers and masks do not (null: nothing more).
    bool (*seen)(canvas*) = nullptr;
};

// A square of 10 by 10 from (3, 2) to (13, 12), matching the bounds in the first line. The outline
// is closed by repeating its first point, which is why four corners are written as 5 points.
const char* const kSquareSelection =
    "frisket_selection create_undo top 2 left 3 bottom 12 right 13 count 1 feather    0.00\n"
    "frisket points 5 holes 0 name \"Path 1\"\n"
    "frisket_start_points\n"
    "  fpnt x    3.00 y    2.00\n"
    "  fpnt x   13.00 y    2.00\n"
    "  fpnt x   13.00 y   12.00\n"
    "  fpnt x    3.00 y   12.00\n"
    "  fpnt x    3.00 y    2.00\n"
    "frisket_end_points\n"
    "end_frisket\n"
    "frisket_selection_end\n";

// This outline covers columns 26 to 33 and rows 20 to 26, clear of the rectangle already selected
// but inside the 40 by 30 canvas, so adding it has to change the selection.
const char* const kAddedSquare = "incremental_frisket_selection op 1 create_undo\n"
                                 "frisket points 5 holes 0\n"
                                 "frisket_start_points\n"
                                 "  fpnt x   26.00 y   20.00\n"
                                 "  fpnt x   34.00 y   20.00\n"
                                 "  fpnt x   34.00 y   27.00\n"
                                 "  fpnt x   26.00 y   27.00\n"
                                 "  fpnt x   26.00 y   20.00\n"
                                 "frisket_end_points\n"
                                 "end_frisket\n"
                                 "frisket_selection_end\n";

// The halves meet at x = 20. The right one differs by 1 in its lowest byte between even and odd
// rows, so the wand pressed at (30, 15) meets nearly equal colours there and a distant one to the
// left.
uint32_t canvas_colour(int x, int y) {
    // Two flat halves, so that the wand finds a region; the mask byte is the selection's.
    return x < kWidth / 2 ? 0x00C03020u : 0x002050D0u | uint32_t(y & 1);
}

uint32_t layer_colour(int x, int y) {
    // Opaque but for a clear corner, so that transparency has something to say.
    if (x < 3 && y < 3) return 0xFF000000u;
    // Even at 19 and 15, the last column and row inside kLayerRect, the products are 247 and 255,
    // so neither channel spills into the next and neighbouring pixels stay distinct.
    return uint32_t(x * 13) << 16 | uint32_t(y * 17) << 8 | 0x40u;
}

// Holds what a whole test shares: the program's strings, the tile files, the script store and a
// folder of path libraries. The document is made per row by build and taken down by
// dispose_document. Settings are put back when the test ends, not between rows, so what one row
// sets can still hold in later rows.
class SelectionCommandTable : public ::testing::Test {
  protected:
    void SetUp() override {
        // Saved before anything below changes them, so that put_back in TearDown returns the
        // values the test found.
        kept_.keep(current_canvas, path_library, drop_with_mask, auto_select_layer_option,
                   selection_drawing_mode, current_mask_color, g_magic_wand);
        set_alerts_silenced(true);
        // The library names' two forms are the program's strings.
        ASSERT_NE(open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                          fsRdPerm),
                  -1);
        // An ASSERT that fails inside a helper returns from that helper alone; this wrapper makes
        // SetUp stop as well.
        ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("selection_table"));
        ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
        register_clipboard_picture_ops();
        register_clipboard_selection_ops();
        register_clipboard_window_ops();
        // A new document gets no window here: it only becomes current, as its window would make it.
        kept_.keep(clipboard_pictures);
        // Replaced after the registrations, so none of them can overwrite it, and after the table
        // was saved, so the replacement does not outlast the test. Making the new picture current
        // is also how the tests get hold of it.
        clipboard_pictures.open_window = [](canvas* made) {
            current_canvas = made;
            return true;
        };
        scripts_.start("selection_table");
        folder_ = scripts_.dir + "/library";
        std::filesystem::create_directories(folder_);
        // Paths.pth is the library that build opens; Other.pth exists so that the
        // path_library_change row has a second one to switch to.
        for (const char* name : {"/Paths.pth", "/Other.pth"})
            ASSERT_EQ(create_resource_file_path(folder_ + name, kPathLibraryFileType, kPathLibraryCreator),
                      noErr);
        FSSpec spec{};
        ASSERT_EQ(path_to_fsspec(folder_ + "/Paths.pth", &spec), noErr);
        // Opening a library takes a volume, a directory and a bare name, so the two numbers are
        // kept here and build adds the name.
        volume_ = spec.vRefNum;
        directory_ = spec.parID;
    }
    void TearDown() override {
        // The document goes first, while the library, the script store and the undo pool are still
        // there. put_back comes last because disposing the document sets current_canvas to null,
        // and the saved value has to win.
        dispose_document();
        ContentsManager::Instance()->pathLibrary.Close();
        scripts_.stop();
        reset_undo_pool_for_testing();
        set_alerts_silenced(false);
        kept_.put_back();
    }

    // The row's document, current, with no undo steps: the canvas painted, a rectangle selected, one stored
    // mask of a ramp, the library open with the path "Box", and the row's parts.
    void build(unsigned with) {
        // Set by build_canvas to the stored mask, which then gets a ramp over the whole canvas so
        // that a moved, copied or inverted mask reads differently.
        mask_channel* m = nullptr;
        ASSERT_NO_FATAL_FAILURE(painted_document::build_canvas(kHeight, kWidth, canvas_colour, kSelected, doc_, m));
        put_ramp(m, kHeight, kWidth);
        if (with & kLayer) {
            const int16_t h = int16_t(kLayerRect.bottom - kLayerRect.top),
                          w = int16_t(kLayerRect.right - kLayerRect.left);
            picture* layer = nullptr;
            ASSERT_NO_FATAL_FAILURE(painted_document::add_layer(doc_, kLayerRect, layer_colour, layer));
            // A plain test for a nonzero result would also be true for kLayer and kGroup, which
            // share bit 1.
            if ((with & kLayerMask) == kLayerMask) {
                ASSERT_TRUE(new_layer_mask(layer, kLayerRect, 255));
                put_ramp(layer->layer_mask, h, w);
            }
            if ((with & kGroup) == kGroup) {
                picture* group = new_layer_group();
                ASSERT_NE(group, nullptr);
                // The layer's links serve one ring at a time, so it leaves the document's list
                // before it enters the group's. The group's bounds are computed after that because
                // they depend on its children. Selection and current layer then pass from the
                // layer to the group, so a drop acts on the group.
                list_remove(as_node(static_cast<layer_header*>(layer)));
                layer->selected = 0;
                list_insert_after(&group->children, as_node(static_cast<layer_header*>(layer)));
                list_insert_after(doc_->children.prev, as_node(static_cast<layer_header*>(group)));
                compute_group_bounds(group);
                group->selected = 1;
                set_current_layer(doc_, group);
            }
        }
        if (with & kShape) {
            // Corners are x then y, the reverse of the order in a Rect, and go round the
            // rectangle: (4, 4), (20, 4), (20, 16), (4, 16).
            shape_layer* s = make_polygon_shape({{double(kLayerRect.left), double(kLayerRect.top)},
                                                 {double(kLayerRect.right), double(kLayerRect.top)},
                                                 {double(kLayerRect.right), double(kLayerRect.bottom)},
                                                 {double(kLayerRect.left), double(kLayerRect.bottom)}},
                                                0x00D0A000u, 0);
            ASSERT_NE(s, nullptr);
            s->flags |= shape_flag_filled;
            // Inserting after the head's prev puts the shape behind the last child, at the end of
            // the ring.
            list_insert_after(doc_->children.prev, as_node(static_cast<layer_header*>(s)));
            s->selected = 1;
            set_current_layer(doc_, as_picture(s));
        }
        // Done once the masks are in place, since rows name a mask by its index in this list.
        sync_channel_list();
        // Opened again for each document because a row may have switched to Other.pth. The file
        // itself lasts for the whole test, so "Box" is normally stored by the first build and
        // found by the later ones.
        ASSERT_TRUE(open_path_library(P("Paths.pth"), volume_, directory_));
        if (find_library_path(P("Box")) < 0) {
            Handle block = write_frisket_list_block(&doc_->friskets, 0, true);
            ASSERT_NE(block, nullptr);
            EXPECT_TRUE(store_library_path(block, P("Box")));
            free_handle(block);
        }
    }
    // Fills the mask one row at a time, counting x and y from the mask's own corner, so the same
    // ramp fits the canvas mask and the smaller layer mask. Values wrap at 256: in the first row x
    // = 21 gives 252 and x = 22 gives 264 - 256 = 8.
    static void put_ramp(mask_channel* m, int16_t height, int16_t width) {
        std::vector<uint8_t> values(static_cast<size_t>(width));
        for (int16_t y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                values[size_t(x)] = uint8_t((x * 12 + y * 5) & 0xFF);
            slot_database(m->plane)->pb_put_mask_packed(int16_t(m->bounds.top + y), m->bounds.left, width,
                                                        values.data());
        }
    }
    void dispose_document() {
        // Released before the null check, so a copied layer does not live on into the next row
        // even when no document is left.
        release_clipboard_layer();
        if (doc_ == nullptr) return;
        // The undo steps are dropped while their canvas still exists, and the pool is reset once
        // both are gone. Clearing doc_ lets TearDown call this again after a row has already
        // cleaned up.
        discard_undo_lists(doc_);
        current_canvas = nullptr;
        dispose_layer(doc_);
        doc_ = nullptr;
        reset_undo_pool_for_testing();
    }
    // A text that does not compile gives a negative id, and the short circuit then returns false
    // without playing anything.
    bool play_text(const std::string& text) {
        const int16_t id = scripts_.compile(text);
        return id >= 0 && scripts_.play(id);
    }
    // The body of the row that stores a path: the document's selection outline written as a path's data.
    std::string path_body_line(const char* name) {
        // The size line and the bytes depend on the block the program writes, so this row's text
        // is built at run time and not spelled out like the others. It needs a document from
        // build, whose outline it stores.
        Handle block = write_frisket_list_block(&doc_->friskets, 0, true);
        EXPECT_NE(block, nullptr);
        if (block == nullptr) return {};
        const auto* b = reinterpret_cast<const uint8_t*>(*block);
        const int32_t n = get_handle_size(block);
        std::string text =
            "path_body \"Paths\" \"" + std::string(name) + "\" size " + std::to_string(n) + "\n";
        for (int32_t i = 0; i < n; ++i) {
            // The size line already ends in a newline, so the first data line does not start with
            // one; from byte 64 on each new line does. The closing newline is added after the
            // loop, which leaves no blank line at the end.
            if (i % 64 == 0) text += i == 0 ? "  hex_data  " : "\n  hex_data  ";
            char hex[3];
            std::snprintf(hex, sizeof hex, "%2.2X", b[i]);
            text += hex;
        }
        free_handle(block);
        return text + "\n";
    }

    // Uses and disposes a document of its own to get the path's text, so it has to be called
    // before a test builds the first row's document, as the range loops do.
    std::vector<row> rows() {
        std::string body;
        {
            // The body's bytes are those of the fixture's own outline.
            build(kCanvasOnly);
            body = path_body_line("Tri");
            dispose_document();
        }
        // A row's before text supplies what its command needs to find: reselect needs a removed
        // selection, paste a copied one. Rows marked kKeeps often carry a check of their own,
        // because an equal reading alone would also pass if the command had done nothing.
        return {
            {"a square replaces the selection", kSquareSelection, kCanvasOnly, "", kChanges},
            {"a square is added", kAddedSquare, kCanvasOnly, "", kChanges},
            {"the selection moves", "translate_selection dx 3 dy 2\n", kCanvasOnly, "", kChanges},
            {"a path is stored", body, kCanvasOnly, "", kKeeps,
             [](canvas*) { return find_library_path(P("Tri")) >= 0; }},
            {"a stored path is placed", "place_path \"Box\" x    2.000 y    1.000\n", kCanvasOnly, "",
             kChanges},
            {"another library", "path_library_change \"Other.pth\"\n", kCanvasOnly, "", kKeeps,
             [](canvas*) {
                 // The name is a Pascal string: byte 0 is its length and the characters start at
                 // byte 1 without a terminator to rely on, so the length is passed.
                 return std::string(reinterpret_cast<const char*>(path_library.name + 1),
                                    path_library.name[0]) == "Other.pth";
             }},
            {"drawing outside the selection", "frisket_draw_mode 1\n", kCanvasOnly, "", kKeeps,
             [](canvas* c) { return c->drawing_limited && !c->drawing_outside_selection; }},
            {"the chosen outlines cleared", "clear_friskets\n", kCanvasOnly, "", kChanges},
            {"a transparent mask", "transparent_mask checked\n", kCanvasOnly, "", kKeeps},
            {"the mask colour", "mask_color red 0 green 128 blue 255\n", kCanvasOnly, "", kKeeps,
             [](canvas*) { return current_mask_color == 0x000080FFu; }},
            {"a new layer mask", "new_layer_mask\n", kLayer, "", kChanges},
            {"the layer mask deleted", "delete_layer_mask\n", kLayerMask, "", kChanges},
            {"the layer mask applied", "apply_layer_mask\n", kLayerMask, "", kChanges},
            {"a layer mask from transparency", "new_layer_mask_from_trans\n", kLayer, "", kChanges},
            {"the selection saved as a new mask",
             "save_selection mask_type 2 index 0 op 0 record_name_code 1 \"Kept\"\n", kCanvasOnly, "",
             kChanges},
            {"the selection added to the mask",
             "save_selection mask_type 2 index 1 op 1 record_name_code 0\n", kCanvasOnly, "", kChanges},
            {"the mask loaded", "load_selection mask_type 2 index 1 op 0\n", kCanvasOnly, "", kChanges},
            {"the mask taken from the selection", "load_selection mask_type 2 index 1 op 2\n", kCanvasOnly,
             "", kChanges},
            {"the layer loaded", "load_selection_from_layer op 0\n", kLayer, "", kChanges},
            {"the mask chosen", "select_mask mask_type 2 index 1\n", kCanvasOnly, "", kKeeps,
             [](canvas* c) { return c->current_channel == get_channel_entry_at(c, 1); }},
            {"the mask's attributes",
             "mask_attributes \"Renamed\" mask_type 2 index 1 red 1 green 2 blue 3 opacity 200 visibility 1 "
             "viewMasked 0 enabled 1\n",
             kCanvasOnly, "", kKeeps,
             [](canvas* c) {
                 // The first node in the canvas's mask list is the stored mask. Its colour packs
                 // red, green and blue from the third byte down, so 1, 2 and 3 read as 0x00010203.
                 const auto* m = reinterpret_cast<const mask_channel*>(c->masks.next);
                 return std::string(reinterpret_cast<const char*>(m->name + 1), m->name[0]) == "Renamed" &&
                        m->value32 == 0x00010203;
             }},
            {"a new mask", "new_mask mask_type 2 index 2\n", kCanvasOnly, "", kChanges},
            {"the mask deleted", "delete_mask mask_type 2 index 1\n", kCanvasOnly, "", kChanges},
            {"the mask copied", "copy_mask src_mask_type 2 index 1 dest_mask_type 2 index 0\n", kCanvasOnly,
             "", kChanges},
            {"the mask as the layer's coverage", "copy_mask_to_floater\n", kLayer,
             "select_mask mask_type 2 index 1\n", kChanges},
            {"the selection inverted", "invert_selection\n", kCanvasOnly, "", kChanges},
            {"the selection floated", "float_selection top 6 left 8 bottom 18 right 24\n", kCanvasOnly, "",
             kChanges},
            {"a rectangle floated", "float_selection top 2 left 3 bottom 8 right 10 rectangular\n",
             kCanvasOnly, "remove_selection\n", kChanges},
            {"the layer moved by a distance", "float_move_delta x 3 y -2\n", kLayer, "", kChanges},
            {"the layer moved to a rectangle", "float_move top 10 left 12 bottom 20 right 30\n", kLayer, "",
             kChanges},
            {"the layer dropped", "drop_floating_selection\n", kLayer, "", kChanges},
            {"the layer dropped with its coverage", "drop_floating_selection masked\n", kLayer, "", kChanges},
            {"a group dropped", "drop_floating_selection\n", kGroup, "", kChanges},
            {"a group dropped with its coverage", "drop_floating_selection masked\n", kGroup, "", kChanges},
            {"a shape dropped", "drop_floating_selection\n", kShape, "", kChanges},
            {"a shape dropped with its coverage", "drop_floating_selection masked\n", kShape, "", kChanges},
            {"a rectangle added", "rectangle_selection top 20 left 2 bottom 28 right 12 style 1\n",
             kCanvasOnly, "", kChanges},
            {"the marquee shown", "show_marquee\n", kCanvasOnly, "", kKeeps},
            {"the marquee hidden", "hide_marquee\n", kCanvasOnly, "", kKeeps},
            {"the layers deselected", "deselect\n", kLayer, "", kKeeps,
             [](canvas* c) {
                 // Both signs are checked because they are separate: the canvas can have no
                 // current layer while the layer's own selected flag is still set.
                 return c->current_layer == nullptr && !as_picture(as_layer(c->children.next))->selected;
             }},
            {"the selection cleared", "sel_none\n", kCanvasOnly, "", kKeeps,
             [](canvas* c) { return !canvas_has_selection(c); }},
            {"the layer duplicated", "floating_duplicate_selection\n", kLayer, "", kChanges},
            {"the layer deleted", "delete_floating_selection\n", kLayer, "", kChanges},
            {"the selection transformed", "transform_selection\n", kCanvasOnly, "", kKeeps},
            {"the selection removed", "remove_selection\n", kCanvasOnly, "", kChanges},
            {"the selection put back", "reselect\n", kCanvasOnly, "remove_selection\n", kChanges},
            {"the wand's options", "magic_wand_options tolerance 12 feather 3 antialias 2 sel_style 0\n",
             kCanvasOnly, "", kKeeps, [](canvas*) { return g_magic_wand.tolerance == 12 << 16; }},
            {"the wand", "magic_wand_down h 30 v 15\n", kCanvasOnly, "", kChanges},
            {"cut from the canvas", "cut\n", kCanvasOnly, "", kChanges},
            {"cut from the layer", "cut\n", kLayer, "", kChanges},
            {"copied", "copy\n", kCanvasOnly, "", kKeeps, [](canvas*) { return clipboard_layer != nullptr; }},
            {"pasted", "paste\n", kCanvasOnly, "copy\n", kChanges},
            {"pasted there", "paste left -5 top 7\n", kCanvasOnly, "copy\n", kChanges},
            {"pasted into a new picture", "paste_into_new_picture\n", kCanvasOnly, "copy\n", kNewDocument},
            {"cleared", "clear\n", kCanvasOnly, "", kChanges},
            {"the selected layers dropped", "drop_command\n", kLayer, "", kChanges},
            {"every layer dropped", "drop_all\n", kLayer, "", kChanges},
            {"a selected group dropped", "drop_command\n", kGroup, "", kChanges},
            {"a selected shape dropped", "drop_command\n", kShape, "", kChanges},
            {"drops keep their coverage", "drop_with_mask checked\n", kCanvasOnly, "", kKeeps,
             [](canvas*) { return drop_with_mask != 0; }},
            {"presses pick the layer under them", "auto_select_layer checked\n", kLayer, "", kKeeps,
             [](canvas*) { return auto_select_layer_option != 0; }},
            {"the selection channel inverted", "invert_the_mask\n", kCanvasOnly, "", kChanges},
            {"the selection channel inverted over a layer", "invert_the_mask\n", kLayer, "", kChanges},
            {"the stored mask inverted", "invert_the_mask\n", kCanvasOnly, "select_mask mask_type 2 index 1\n",
             kChanges},
            {"the selection channel cleared", "clear_the_mask\n", kCanvasOnly, "", kChanges,
             [](canvas* c) { return !c->selection_mask_present && !c->selection_active; }},
            {"the stored mask cleared", "clear_the_mask\n", kCanvasOnly, "select_mask mask_type 2 index 1\n",
             kChanges},
        };
    }

    // Owned by the fixture; null from dispose_document until the next build. Pictures made by a
    // paste are not held here, so the test that makes one disposes it.
    canvas* doc_ = nullptr;
    pictest::layer_scripts scripts_;
    std::string folder_;
    int16_t volume_ = 0;
    int32_t directory_ = 0;
    saved_globals kept_;
};

// Paste into New Image names its picture as File > New does and in the same count: the next untitled
// name, never one of its own count that starts at 0 and repeats the names of New.
TEST_F(SelectionCommandTable, PasteIntoNewImageTakesTheNextUntitledName) {
    ASSERT_NO_FATAL_FAILURE(build(kCanvasOnly));
    ASSERT_TRUE(play_text("copy\n"));
    Str255 untitled{};
    get_indexed_pstring(untitled, 1, 6);
    for (int i = 0; i < 2; ++i) {
        // Read before playing, because the paste takes this number and moves the counter on. With
        // the counter at 4 the two rounds expect names ending in -4 and -5.
        const int16_t number = untitled_counter;
        ASSERT_TRUE(play_text("paste_into_new_picture\n"));
        ASSERT_NE(current_canvas, doc_) << "a document of its own";
        canvas* made = current_canvas;
        EXPECT_EQ(pstring_text(made->file_name), pstring_text(untitled) + "-" + std::to_string(number));
        EXPECT_EQ(untitled_counter, number + 1) << "File > New counts on after it";
        discard_undo_lists(made);
        dispose_layer(made);
        // The next round pastes again from the same copy, and dispose_document looks after doc_
        // alone, so the made picture is disposed and the fixture's document becomes current again.
        current_canvas = doc_;
    }
}

TEST_F(SelectionCommandTable, EveryCommandCompilesPrintsCompilesBackPlaysAndUndoes) {
    for (const row& r : rows()) {
        SCOPED_TRACE(r.what);
        ASSERT_NO_FATAL_FAILURE(build(r.parts));
        const int16_t id = scripts_.compile(r.text);
        ASSERT_GE(id, 0) << r.text;
        const std::string printed = scripts_.printed(id);
        EXPECT_EQ(printed, r.text);
        const int16_t again = scripts_.compile(printed);
        ASSERT_GE(again, 0) << printed;
        // Equal bytes show that the print lost nothing, which equal text alone would not prove.
        EXPECT_EQ(scripts_.bytes_of(again), scripts_.bytes_of(id));

        if (!r.before.empty()) {
            EXPECT_TRUE(play_text(r.before));
        }
        // Steps left by building and by the before text are dropped here, so the count of one
        // below belongs to the row's command and an undo cannot reach past it.
        discard_undo_lists(doc_);
        const document_state::reading before = document_state::read(doc_);
        EXPECT_TRUE(scripts_.play(id));
        if (r.does == kNewDocument) {
            ASSERT_NE(current_canvas, doc_) << "a document of its own";
            canvas* made = current_canvas;
            EXPECT_FALSE(document_state::pixels_of(made).empty());
            discard_undo_lists(made);
            dispose_layer(made);
            current_canvas = doc_;
        }
        // For the other rows this checks that the command did not switch documents; for a new
        // picture it confirms that doc_ was made current again before it is read.
        ASSERT_EQ(current_canvas, doc_);
        const document_state::reading after = document_state::read(doc_);
        if (r.does == kChanges) {
            EXPECT_NE(after, before) << "playing changed nothing";
            EXPECT_EQ(undo_step_count(doc_), 1u) << "one undo step";
        } else {
            EXPECT_EQ(after, before) << document_state::first_difference(before, after);
        }
        if (r.seen != nullptr) {
            // Asked before the undo below, while the command's work is still in place.
            EXPECT_TRUE(r.seen(doc_)) << "what playing does is not seen";
        }
        // Not limited to kChanges: a command that keeps the pixels may still open a step, and
        // undoing and redoing it has to leave them alone too.
        if (undo_step_count(doc_) > 0) {
            ASSERT_TRUE(perform_undo(false));
            const document_state::reading undone = document_state::read(doc_);
            EXPECT_EQ(undone, before) << document_state::first_difference(before, undone);
            // Redo gives the command's work back as playing left it.
            ASSERT_TRUE(perform_redo());
            const document_state::reading redone = document_state::read(doc_);
            EXPECT_EQ(redone, after) << "redone: " << document_state::first_difference(after, redone);
        }
        dispose_document();
    }
}

// Each command's token cut at every length and changed at seeded places after its opcode (a changed opcode
// would be another command's token): played on the row's document, it is taken or refused, and a refused
// one leaves every pixel, layer and mask as it was. Each command's text changed at seeded places compiles
// or is refused, and what compiles prints.
TEST_F(SelectionCommandTable, DamagedTokensAndTextArePlayedOrRefusedWithoutHarm) {
    // Damaged scripts are stored under one id, each taken out again after its round.
    constexpr int16_t kDamagedId = 30000;
    // A fixed seed gives the same sequence in each run, so a failing change can be repeated. The
    // rows draw from one generator, so adding or moving a row alters the texts tried after it.
    std::mt19937 random(3617);
    for (const row& r : rows()) {
        SCOPED_TRACE(r.what);
        ASSERT_NO_FATAL_FAILURE(build(r.parts));
        const int16_t id = scripts_.compile(r.text);
        ASSERT_GE(id, 0);
        const std::vector<uint8_t> good = scripts_.bytes_of(id);
        // Brings a fresh document to the state just before the command. It runs again after each
        // rebuild, because disposing the document also releases the clipboard and loses what the
        // before text did.
        auto prepare = [&] {
            if (!r.before.empty()) {
                const int16_t first = scripts_.compile(r.before);
                ASSERT_GE(first, 0);
                EXPECT_TRUE(scripts_.play(first));
            }
            discard_undo_lists(doc_);
        };
        ASSERT_NO_FATAL_FAILURE(prepare());
        for (const damaged_bytes::copy& bad : damaged_bytes::cuts_and_changes(good, 40, 1117, 2)) {
            SCOPED_TRACE(bad.what);
            const int16_t damaged = kDamagedId;
            ASSERT_NO_FATAL_FAILURE(stored_scripts::store_raw(scripts_.ref, damaged, bad.bytes));
            // Confirms that the store kept the damage as it is, so a refusal below is about these
            // bytes and not about a token altered on the way in.
            ASSERT_EQ(scripts_.bytes_of(damaged), bad.bytes) << "stored as it is";
            (void)scripts_.printed(damaged);
            const document_state::reading before = document_state::read(doc_);
            const bool played = scripts_.play(damaged);
            // Taken out whether it played or not, which frees the one id for the next damaged
            // copy.
            stored_scripts::remove_stored(scripts_.ref, damaged);
            // A damaged paste into a new picture may still play and make one. It is disposed here,
            // and the check after it also catches a command that left no current document.
            if (current_canvas != doc_ && current_canvas != nullptr) {
                canvas* made = current_canvas;
                discard_undo_lists(made);
                dispose_layer(made);
                current_canvas = doc_;
            }
            ASSERT_EQ(current_canvas, doc_);
            const document_state::reading after = document_state::read(doc_);
            if (!played) {
                EXPECT_EQ(after, before)
                    << "a refused token changed " << document_state::first_difference(before, after);
            }
            // A token that was refused and changed nothing leaves the document fit for the next
            // one, which saves a rebuild. After a played token the document is always rebuilt,
            // since undo steps or settings may differ even where the reading is equal.
            if (played || !(after == before)) {
                dispose_document();
                ASSERT_NO_FATAL_FAILURE(build(r.parts));
                ASSERT_NO_FATAL_FAILURE(prepare());
            }
        }
        for (int round = 0; round < 30; ++round) {
            std::string text = r.text;
            // Replaces one character with a printable one, codes 32 to 126. The place may be a
            // newline, which joins two lines or leaves the last one open, and the new character
            // may equal the old, so some texts compile as before.
            text[random() % text.size()] = static_cast<char>(32 + random() % 95);
            const int16_t compiled = scripts_.compile(text);
            if (compiled >= 0) {
                (void)scripts_.printed(compiled);
                // Removed at once, so the thirty rounds of each row do not pile up scripts in the
                // store.
                stored_scripts::remove_stored(scripts_.ref, compiled);
            }
        }
        dispose_document();
    }
}

} // namespace selection_command_table
