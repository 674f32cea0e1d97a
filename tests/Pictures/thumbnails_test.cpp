// Thumbnails: sizes at the canvas's proportions, caching by size, the checkerboard under transparent
// layers, document and mask renderings, invalidation and the list settings.
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "pictures_test_support.h"

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Controls/pixmap32.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/plane_access.h"
#include "Pictures/thumbnails.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Selections/channel_entry.h"
#include "Selections/mask_channel.h"

using namespace pictest;

namespace {

// Tests the thumbnail caches of a canvas: pictures are made on request, kept by item and size, and
// dropped when a change is marked. The fixture makes a canvas of 1000 rows by 500 columns with one
// layer of 200 by 300 at column 100, row 400, and makes that canvas current, since several of the
// cache functions take no canvas. Rendering is compared with composited rows and source pixels,
// invalidation is checked by looking for cached entries, and the last test saves and reloads the
// list settings through a temporary file.
class Thumbnails : public ::testing::Test {
  protected:
    void SetUp() override {
        c = make_canvas(1000, 500);
        layer = make_layer(200, 300, 100, 400);
        append(c, layer);
        current_canvas = c;
    }
    // The global pointer is cleared first so that it does not refer to a canvas being disposed of.
    // The layer was appended to the canvas and goes with it.
    void TearDown() override {
        current_canvas = nullptr;
        dispose_layer(c);
    }
    canvas* c;
    picture* layer;
};

TEST_F(Thumbnails, ProportionsAndCachingBySize) {
    pixmap32* big = get_document_thumbnail(c, 64);
    ASSERT_NE(big, nullptr);
    // The longer side takes the requested size and the other follows in proportion: 1000 by 500 at
    // 64 gives 64 rows and 32 columns.
    EXPECT_EQ(pixmap32_rows(big), 64);
    EXPECT_EQ(pixmap32_columns(big), 32);
    // The same pointer comes back, which shows that the second request was met from the cache.
    EXPECT_EQ(get_document_thumbnail(c, 64), big);
    pixmap32* layer64 = get_layer_thumbnail(layer, 64);
    ASSERT_NE(layer64, nullptr);
    EXPECT_EQ(pixmap32_columns(layer64), 32); // the canvas's proportions, whatever the item
    pixmap32* small = get_layer_thumbnail(layer, 32);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(pixmap32_rows(small), 32);
    EXPECT_EQ(pixmap32_columns(small), 16);
    EXPECT_EQ(get_document_thumbnail(nullptr, 96), nullptr); // nothing to make it from
    EXPECT_EQ(get_layer_thumbnail(layer, 0), nullptr);
}

TEST_F(Thumbnails, TransparentLayerShowsTheCheckerboard) {
    pixmap32* map = get_layer_thumbnail(layer, 64);
    ASSERT_NE(map, nullptr);
    for (int i = 0; i < pixmap32_rows(map); ++i)
        for (int j = 0; j < pixmap32_columns(map); ++j) {
            // The squares are 4 pixels wide: pixel (0, 0) is grey, and column 4 of the same row is
            // white because 1 + 0 is odd. The top byte is masked off, so only colour is compared.
            const uint32_t want = (((j >> 2) + (i >> 2)) & 1) ? 0xFFFFFFu : 0xCCCCCCu;
            ASSERT_EQ(pixmap32_pixels(map)[i * pixmap32_columns(map) + j] & 0x00FFFFFFu, want)
                << i << "," << j;
        }
}

TEST_F(Thumbnails, LayerAndDocumentPixelsAreNearestSourcePixels) {
    // Diagonal stripes one pixel wide make a source pixel averaged with its neighbours, or often
    // one taken from the wrong place, differ from the expected colour.
    paint(slot_database(layer->image_plane), 300, 200,
          [](int x, int y) { return (x + y) % 3 ? 0x00FF0000u : 0x000000FFu; });
    pixmap32* doc = get_document_thumbnail(c, 64);
    pixmap32* lay = get_layer_thumbnail(layer, 64);
    ASSERT_NE(doc, nullptr);
    ASSERT_NE(lay, nullptr);
    // Canvas pixels per thumbnail pixel, 15.625 in both directions. Thumbnail row 30 is 468.75,
    // which rounds to canvas row 469.
    const double t = 1000.0 / 64;
    std::vector<uint32_t> row(500);
    for (int i = 0; i < 64; i += 5) {
        const int m = std::min(999, static_cast<int>(std::lround(i * t)));
        // The document thumbnail is judged against the compositor's own output for the nearest
        // canvas row, not against the layer's paint.
        composite_canvas_row(c, static_cast<int16_t>(m), 0, 500, row.data(), false);
        for (int j = 0; j < 32; ++j) {
            const int x = std::min(499, static_cast<int>(std::lround(j * t)));
            ASSERT_LE(colour_distance(pixmap32_pixels(doc)[i * 32 + j], row[static_cast<size_t>(x)]), 1)
                << i << "," << j;
            // Only points over the layer are compared with its pixels, after its origin is taken
            // off: canvas row 469 is layer row 69, and thumbnail column 10 is canvas column 156,
            // layer column 56.
            const bool inside = m >= 400 && m < 600 && x >= 100 && x < 400;
            if (inside) {
                ASSERT_EQ(pixmap32_pixels(lay)[i * 32 + j] & 0x00FFFFFFu,
                          get_picture_pixel_wrapped(layer, x - 100, m - 400) & 0xFFFFFFu);
            }
        }
    }
}

TEST_F(Thumbnails, InvalidationRebuildsOnlyTheItem) {
    get_layer_thumbnail(layer, 32);
    pixmap32* doc = get_document_thumbnail(c, 32);
    invalidate_item_thumbnails(layer);
    // The entry must be gone straight after invalidation; asking for the thumbnail again is what
    // rebuilds it.
    EXPECT_TRUE(thumbnail_missing(layer, 32));
    get_layer_thumbnail(layer, 32);
    EXPECT_NE(find_thumbnail(layer, 32), nullptr);
    // An unchanged pointer shows that dropping the layer's entry left the document thumbnail
    // alone.
    EXPECT_EQ(get_document_thumbnail(c, 32), doc);
    // Marking the document dirty drops the document thumbnails and those of selected layers.
    layer->selected = 1;
    mark_thumbnails_dirty(c, true);
    EXPECT_EQ(c->thumbnails_dirty, 1);
    EXPECT_TRUE(thumbnail_missing(layer, 32));
    EXPECT_TRUE(c->thumbnails->documents.empty());
    free_all_thumbnails();
    EXPECT_TRUE(c->thumbnails->items.empty());
}

// Marking a change stores the byte and drops the document thumbnails and those of what it touched: the
// current mask channel's, else the selected layers (inside groups too; their masked renditions out of
// date) and the canvas's own while no layer is current; the Layers list is to be redrawn after it.
// Clearing the byte touches nothing else.
TEST_F(Thumbnails, MarkingAChangeDropsWhatItTouched) {
    picture* group = make_group(true);
    append(c, group);
    picture* inner = make_layer(10, 10, 0, 0);
    append(group, inner);
    mask_channel mask{};
    channel_entry mask_entry{};
    mask_entry.kind = channel_canvas_mask;
    mask_entry.mask = &mask;
    channel_entry transparency_entry{};
    transparency_entry.kind = channel_transparency;
    transparency_entry.mask = &mask; // not a mask channel: the layers it belongs to are what changed
    // One bit for each cached item, so that a case can name a whole set of dropped items in one
    // number.
    enum : unsigned { kCanvas = 1, kLayer = 2, kInner = 4, kMask = 8 };
    const struct {
        const char* name;
        picture* current;  // null: the canvas
        unsigned selected; // of kLayer, kInner
        channel_entry* channel;
        bool value;
        unsigned dropped;
    } cases[] = {
        {"a stroke on the canvas", nullptr, 0, nullptr, true, kCanvas},
        {"the canvas current, a layer selected", nullptr, kLayer, nullptr, true, kCanvas | kLayer},
        {"a stroke on a layer", layer, kLayer, nullptr, true, kLayer},
        {"a stroke on a layer in a group", inner, kInner, nullptr, true, kInner},
        {"two layers selected", layer, kLayer | kInner, nullptr, true, kLayer | kInner},
        {"a stroke on a mask", layer, kLayer, &mask_entry, true, kMask},
        {"a change of a layer's transparency", layer, kLayer, &transparency_entry, true, kLayer},
        {"the byte cleared", layer, kLayer, nullptr, false, 0},
    };
    const std::pair<unsigned, const void*> items[] = {
        {kCanvas, c}, {kLayer, layer}, {kInner, inner}, {kMask, &mask}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // Each case starts from empty caches, so entries that survived the previous case cannot
        // hide a missing drop.
        free_all_thumbnails();
        // Each item gets an entry under its own address. The entries are all built from the same
        // layer, because only their presence is checked and not their pixels.
        for (const auto& [bit, item] : items)
            add_thumbnail(new CLayerThumbnail(layer), item, 32);
        ASSERT_NE(get_document_thumbnail(c, 32), nullptr);
        c->current_layer = k.current;
        c->current_channel = k.channel;
        layer->selected = (k.selected & kLayer) != 0;
        inner->selected = (k.selected & kInner) != 0;
        layer->masked_copy_dirty = inner->masked_copy_dirty = 0;
        // The byte starts at the opposite of the value to be stored, so a call that failed to
        // store it would be noticed.
        c->thumbnails_dirty = k.value ? 0 : 1;
        g_app.thumbnails_refresh_pending = 0;
        mark_thumbnails_dirty(c, k.value);
        EXPECT_EQ(c->thumbnails_dirty, k.value ? 1 : 0);
        // Document thumbnails go when the byte is set and stay when it is cleared.
        EXPECT_EQ(c->thumbnails->documents.empty(), k.value);
        EXPECT_EQ(g_app.thumbnails_refresh_pending, k.value ? 1 : 0);
        for (const auto& [bit, item] : items)
            EXPECT_EQ(thumbnail_missing(item, 32), (k.dropped & bit) != 0) << bit;
        // In the mask case the layer is selected, yet its bit is absent: the current mask channel
        // takes the change, and the layer's masked copy stays up to date.
        EXPECT_EQ(layer->masked_copy_dirty, (k.dropped & kLayer) != 0);
        EXPECT_EQ(inner->masked_copy_dirty, (k.dropped & kInner) != 0);
    }
    // The channel entries are locals of this test, so the canvas must not keep a pointer to one
    // when the test ends.
    c->current_layer = nullptr;
    c->current_channel = nullptr;
    // A layer disposed of takes its pictures with it: one made later at its address starts afresh.
    get_layer_thumbnail(inner, 32);
    // The layer is unlinked from its group before it is disposed of; otherwise the group would
    // still list it when TearDown disposes of the canvas.
    list_remove(reinterpret_cast<list_node*>(static_cast<layer_header*>(inner)));
    dispose_layer(inner);
    // The old address serves only as a lookup key here.
    EXPECT_TRUE(thumbnail_missing(inner, 32));
}

// The marked canvas's own caches go, whichever canvas is current (or none): the current one's stay, and
// the lists, which show the current canvas, are not asked to redraw.
TEST_F(Thumbnails, MarkingAnotherCanvasWorksOnItsOwnCaches) {
    canvas* other = make_canvas(40, 30);
    thumbnail_cache* own = other->thumbnails;
    // The test adds entries to this cache directly, so one is made when the new canvas has none.
    if (own == nullptr) other->thumbnails = own = new_thumbnail_cache();
    // The first round has the fixture's canvas current, the second has none.
    for (canvas* current : {c, static_cast<canvas*>(nullptr)}) {
        // add_thumbnail takes no canvas, so the other canvas is made current for its entry to land
        // in its own cache. The pointer then moves to c for the document thumbnail that must
        // survive.
        current_canvas = other;
        ASSERT_NE(get_document_thumbnail(other, 32), nullptr);
        add_thumbnail(new CLayerThumbnail(layer), other, 32);
        current_canvas = c;
        ASSERT_NE(get_document_thumbnail(c, 32), nullptr);
        current_canvas = current;
        g_app.thumbnails_refresh_pending = 0;
        mark_thumbnails_dirty(other, true);
        EXPECT_EQ(other->thumbnails_dirty, 1);
        EXPECT_TRUE(own->documents.empty());
        // Indexing creates an empty list when the key is absent, so this holds whether the entry's
        // list was emptied or removed.
        EXPECT_TRUE(own->items[other].empty());
        EXPECT_FALSE(c->thumbnails->documents.empty());
        EXPECT_EQ(g_app.thumbnails_refresh_pending, 0);
    }
    // free_all_thumbnails names no canvas either, so the other canvas is current while its entries
    // are freed. The fixture's canvas is put back before the other is disposed of.
    current_canvas = other;
    free_all_thumbnails();
    current_canvas = c;
    dispose_layer(other);
}

TEST_F(Thumbnails, GroupsHaveNoneAndMasksShowAsGrey) {
    picture* g = make_group(true);
    append(c, g);
    EXPECT_EQ(get_layer_thumbnail(g, 32), nullptr);
    // The mask and its block come from the library's allocator, not from the stack, because the
    // layer takes the mask over at the end and frees it.
    auto* mask = reinterpret_cast<mask_channel*>(alloc_ptr_clear(sizeof(mask_channel)));
    auto* block = reinterpret_cast<database_block*>(alloc_ptr_clear(sizeof(database_block)));
    // Mask values are packed four to a 32-bit pixel, so 500 columns need a plane 125 pixels wide.
    block->db = RIP_instance().CreatePictureDatabase(125, 1000, 0, tdt_pixels, 0, 0);
    block->refs = 1;
    mask->plane.block = block;
    mask->bounds = Rect{0, 0, 1000, 500};
    std::vector<uint8_t> values(500, 0x40);
    for (int y = 0; y < 1000; ++y)
        slot_database(mask->plane)->pb_put_mask_packed(static_cast<short>(y), 0, 500, values.data());
    pixmap32* map = get_user_mask_thumbnail(mask, 32);
    ASSERT_NE(map, nullptr);
    // A mask value becomes an opaque grey with the value in all three colour bytes: 0x40 gives
    // 0xFF404040.
    EXPECT_EQ(pixmap32_pixels(map)[5 * pixmap32_columns(map) + 3], 0xFF404040u);
    layer->layer_mask = mask; // freed with the layer
}

TEST(ThumbnailSettings, CodesCellSizesAndThePreferencesFile) {
    CThumbListSettings s;
    // Codes run from 0 to 3; setting 4 results in 1.
    s.SetLayerSize(4);
    EXPECT_EQ(s.layer_size, 1);
    s.SetLayerSize(2);
    // Setting the same code again keeps it at 2 and does not switch it off.
    s.SetLayerSize(2);
    EXPECT_EQ(s.layer_size, 2);
    const int16_t sizes[] = {14, 32, 64, 96};
    for (int code = 0; code < 4; ++code)
        EXPECT_EQ(thumbnail_cell_size(code), sizes[code]);
    // A code outside the table gets the smallest cell size.
    EXPECT_EQ(thumbnail_cell_size(9), 14);

    // The process number in the name keeps test runs going on at the same time from sharing a
    // file.
    const std::string path = std::filesystem::temp_directory_path().string() + "/pictest-prefs-" +
                             std::to_string(::getpid()) + ".rsr";
    std::filesystem::remove(path);
    ASSERT_EQ(create_resource_file_path(path, 0x70726566, 0x52555649), noErr);
    const int16_t before = get_current_resource_file();
    const int16_t prefs = open_resource_file_path(path, fsRdWrPerm);
    ASSERT_GE(prefs, 0);
    // The file that was current before is made current again, so the check after Save can tell
    // whether Save puts back what it found. With no earlier file (-1), the preferences file stays
    // current.
    if (before != -1) set_current_resource_file(before);
    s.mask_size = 3;
    s.Save(prefs);
    EXPECT_EQ(get_current_resource_file(), before == -1 ? prefs : before);
    CThumbListSettings loaded;
    loaded.Load(prefs);
    EXPECT_EQ(loaded.layer_size, 2);
    EXPECT_EQ(loaded.mask_size, 3);
    // A stored code outside 0..3 loads as 1.
    s.layer_size = 7;
    // The field was written directly, without going through SetLayerSize, so 7 reaches the file
    // and Load has to correct it.
    s.Save(prefs);
    loaded.Load(prefs);
    EXPECT_EQ(loaded.layer_size, 1);
    close_resource_file(prefs);
    std::filesystem::remove(path);
}

} // namespace
