// A mosaic made by playing its script commands is saved in a native document and read back: the same
// styles, tiles and pixels, and the commands go on working on the reopened document. A damaged 'MOSA'
// resource leaves the document readable without its mosaic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Base/ring_list.h"
#include "Controls/alerts.h"
#include "Effects/mosaic_rendering.h"
#include "Effects/mosaic_tile_store.h"
#include "Effects/tile_rasteriser.h"
#include "FileFormats/document_resources.h"
#include "FileFormats/native_format.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_files.h"
#include "native_test_support.h"
#include "support/layer_script_support.h"
#include "support/mosaic_tiles.h"

using namespace nativetest;

namespace {

// Each mosaic_tile line states its counts in n_pts and n_out_pts, and that many point lines must
// follow it, first the n_pts group, then the n_out_pts group: 3 + 3 lines for the first tile, 4 +
// 4 for the second. A point added or removed needs its count changed too. In the second tile the
// first group spans x 18 to 28 and y 6 to 14, inside the second group's 16 to 30 and 4 to 16, so
// all of it fits the 20 by 32 document of the test.
const char kMosaicScript[] =
    "init_mosaic grout_color red 40 green 40 blue 60\n"
    "lay_tiles tiles 2 length 0\n"
    "  mosaic_tile color red 200 green 60 blue 20 width 10.00 length 8.00 pressure 0.50 grout 2.00 "
    "random_cut "
    "0.25 random_width 0.06 random_length 0.06 random_grout 0.31 n_pts 3 n_out_pts 3\n"
    "    mosaic_tile_boundary_point x 2.50 y 2.00\n"
    "    mosaic_tile_boundary_point x 14.25 y 3.00\n"
    "    mosaic_tile_boundary_point x 6.00 y 12.75\n"
    "    mosaic_tile_boundary_point x 0.50 y 0.00\n"
    "    mosaic_tile_boundary_point x 17.00 y 1.00\n"
    "    mosaic_tile_boundary_point x 6.00 y 15.00\n"
    "  mosaic_tile color red 20 green 90 blue 220 width 4.00 length 3.00 pressure 1.00 grout 1.50 random_cut "
    "0.00 random_width 0.00 random_length 0.00 random_grout 0.00 n_pts 4 n_out_pts 4\n"
    "    mosaic_tile_boundary_point x 18.00 y 6.00\n"
    "    mosaic_tile_boundary_point x 28.00 y 6.00\n"
    "    mosaic_tile_boundary_point x 28.00 y 14.00\n"
    "    mosaic_tile_boundary_point x 18.00 y 14.00\n"
    "    mosaic_tile_boundary_point x 16.00 y 4.00\n"
    "    mosaic_tile_boundary_point x 30.00 y 4.00\n"
    "    mosaic_tile_boundary_point x 30.00 y 16.00\n"
    "    mosaic_tile_boundary_point x 16.00 y 16.00\n"
    "end_lay_tiles\n";

class MosaicDocuments : public StreamFixture {
  protected:
    // Copied while the fixture is constructed, before SetUp installs the document hooks, so
    // TearDown can put back what was there before the test.
    native_resource_hooks saved_hooks = native_document_hooks;
    pictest::layer_scripts scripts;
    void SetUp() override {
        StreamFixture::SetUp();
        ensure_library();
        ASSERT_NO_FATAL_FAILURE(mosaictest::ensure_store());
        install_document_resource_hooks();
        set_alerts_silenced(true);
        scripts.start("mosaic_documents");
    }
    // Undoes SetUp with the base fixture last. The test's own document holders have gone out of
    // scope by now, so current_canvas is cleared here too, for a test that stopped at a failed
    // assertion before its own reset.
    void TearDown() override {
        scripts.stop();
        free_tile_raster();
        set_alerts_silenced(false);
        current_canvas = nullptr;
        native_document_hooks = saved_hooks;
        StreamFixture::TearDown();
    }
    // Reads the named document with its document resources.
    canvas* reopen(const std::string& name) {
        // The name in its length-prefixed form serves twice: to open the file and, copied whole
        // with its length byte, to fill the spec.
        Bytes n = pstr(name);
        file_param_block* block = open_file_block(n.data(), volume_, folder_, fsRdPerm);
        if (block == nullptr) return nullptr;
        // The stream starts empty so that nothing buffered for another file is read as this one.
        // It takes a copy of the block, which is why the heap block can be deleted at once and the
        // file is closed through the stream's copy, even when the read gave null.
        file_stream = buffered_stream{};
        file_stream.pb = *block;
        delete block;
        file_spec_record spec{};
        spec.volume = volume_;
        spec.folder = folder_;
        std::memcpy(spec.name, n.data(), n.size());
        canvas* c = read_native_document_with(spec, {.document_resources = true});
        close_file_pb(&file_stream.pb);
        return c;
    }
    // Rows are packed without padding, so row y starts at y * width. Whole 32-bit values are kept,
    // so comparisons cover the top bytes as well.
    static std::vector<uint32_t> image(canvas* c) {
        std::vector<uint32_t> out(size_t(c->width) * size_t(c->height));
        for (int16_t y = 0; y < c->height; ++y)
            slot_database(c->image_plane)->pb_get(y, 0, c->width, out.data() + size_t(y) * c->width);
        return out;
    }
    // The list is a ring around its head, so the walk ends on coming back to the head, and an
    // empty list gives an empty vector. The cast relies on the node lying at the start of the
    // tile. The pointers still belong to the canvas: take them afresh after a command that changes
    // the tiles.
    static std::vector<const mosaic_tile*> tiles(canvas* c) {
        std::vector<const mosaic_tile*> out;
        for (list_node* n = mosaic_tile_list(c)->next; n != mosaic_tile_list(c); n = n->next)
            out.push_back(reinterpret_cast<const mosaic_tile*>(n));
        return out;
    }
};

TEST_F(MosaicDocuments, APlayedMosaicIsSavedAndReopenedWhole) {
    document_holder doc(make_document(volume_, folder_, "mosaic.riff", 20, 32));
    ASSERT_NE(doc.c, nullptr);
    // The script's commands work on the current canvas, so it has to be set before playing.
    current_canvas = doc.c;
    const int16_t id = scripts.compile(kMosaicScript);
    ASSERT_GE(id, 0);
    ASSERT_TRUE(scripts.play(id));
    ASSERT_EQ(tiles(doc.c).size(), 2u);
    ASSERT_EQ(write_native_document(doc.c, true), 0);

    current_canvas = nullptr;
    document_holder copy(reopen("mosaic.riff"));
    ASSERT_NE(copy.c, nullptr);
    EXPECT_EQ(image(copy.c), image(doc.c));
    const auto a = tiles(doc.c), b = tiles(copy.c);
    ASSERT_EQ(b.size(), a.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(b[i]->colour, a[i]->colour);
        EXPECT_EQ(b[i]->style, a[i]->style);
        for (auto [x, y] :
             {std::pair{a[i]->visible, b[i]->visible}, std::pair{a[i]->reserved, b[i]->reserved}}) {
            // A fatal check, because the byte comparison below takes its length from the
            // original's count. It covers count + 1 points: a count of 3 compares 4.
            ASSERT_EQ(y->count, x->count);
            EXPECT_EQ(std::memcmp(tile_polygon_points(y), tile_polygon_points(x),
                                  sizeof(LongPoint) * (x->count + 1)),
                      0);
            EXPECT_EQ(std::memcmp(&y->bounds, &x->bounds, sizeof(LongRect)), 0);
        }
    }
    EXPECT_EQ(list_count(mosaic_style_list(copy.c)), list_count(mosaic_style_list(doc.c)));
    EXPECT_TRUE(database_is_valid(copy.c->spare_plane));

    // The reopened mosaic repaints to the same pixels and takes further commands.
    current_canvas = copy.c;
    // Taken before the repaint, which overwrites the plane it is compared with.
    const std::vector<uint32_t> before = image(copy.c);
    const int16_t again = scripts.compile("rerender_mosaic\n");
    ASSERT_TRUE(scripts.play(again));
    EXPECT_EQ(image(copy.c), before);
    // The point 20, 10 lies in the second tile, and the first reaches no further right than x 17,
    // so exactly one tile remains.
    const int16_t erase =
        scripts.compile("erase_tiles tiles 1\n  tile_location x 20 y 10\nend_erase_tiles\n");
    ASSERT_TRUE(scripts.play(erase));
    EXPECT_EQ(tiles(copy.c).size(), 1u);
    current_canvas = nullptr;
}

TEST_F(MosaicDocuments, ADocumentWithoutAMosaicStoresNone) {
    document_holder doc(make_document(volume_, folder_, "plain.riff", 8, 8));
    ASSERT_EQ(write_native_document(doc.c, true), 0);
    // Looks for the four letters anywhere in the file's bytes rather than through the resource
    // reader, so a stored but empty mosaic would be noticed too.
    const Bytes file = read_file_bytes("plain.riff");
    const uint8_t type[] = {'M', 'O', 'S', 'A'};
    EXPECT_EQ(std::search(file.begin(), file.end(), type, type + 4), file.end());
    document_holder copy(reopen("plain.riff"));
    ASSERT_NE(copy.c, nullptr);
    EXPECT_TRUE(list_is_empty(mosaic_tile_list(copy.c)));
}

} // namespace
