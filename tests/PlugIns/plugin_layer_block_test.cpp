// The stored block of a plug-in layer: written and read back, a layer without parameters, plug-ins that
// are missing or cannot be loaded, the dynamic text layer of older documents, damaged blocks and memory
// refused, each leaving no lock, count or block behind.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Platform/DAR32_14/dar_memory.h"
#include "PlugIns/plugin_layer_block.h"
#include "support/engine_test_setup.h"
#include "support/fake_layer_plugin.h"

namespace {

using fakeplugin::registered;

// Writes plug-in layers into stored blocks, reads them back whole, altered or under failure, and
// checks what the reading layer then holds. write() makes a source layer and leaves its block in
// the fixture; tests patch that block through bytes() and read it into fresh layers from layer().
// All of these layers are disposed in TearDown, which then expects the update count to be where it
// began and no module loaded. A test that reads a layer successfully therefore also checks that
// disposing it gives back its lock and its count.
class PluginLayerBlock : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("pluginblock")); }
    void SetUp() override { count_before = update_rect_layer_count; }
    void TearDown() override {
        // Comes first so that a countdown left running by a test that stopped early cannot refuse
        // memory during the clean-up.
        set_memory_fail_countdown(0);
        for (plugin_layer* l : layers)
            dispose_plugin_layer(l);
        free_handle(block);
        EXPECT_EQ(update_rect_layer_count, count_before);
        EXPECT_EQ(loaded_plugin_module_count(), 0);
    }
    plugin_layer* layer(uint32_t flags) {
        // Kept in the list at once, so tests never dispose their layers and a failed assertion
        // does not leak them.
        layers.push_back(fakeplugin::make_layer(host.plugin, 10, 10, flags, false));
        return layers.back();
    }
    // A written block of a layer with the given flags and parameter bytes.
    void write(uint32_t flags, const char* parameters) {
        plugin_layer* source = layer(flags);
        // Four different values, one of them negative, so that swapped fields or a lost sign show
        // when the area is read back.
        source->plugin_area = Rect{1, -2, 300, 400};
        if (parameters != nullptr) {
            source->plugin_data = NewHandle(static_cast<int32_t>(std::strlen(parameters)));
            std::memcpy(*source->plugin_data, parameters, std::strlen(parameters));
        }
        block = alloc_plugin_layer_block(source);
        ASSERT_NE(block, nullptr);
        // The last two arguments are the values that come back through the reader's first and
        // second outputs.
        write_plugin_layer_block(source, block, 1, 0);
        // The reading layer should not see the writer's lock: the block alone tells.
        source->plugin_flags = 0;
    }
    // Follows the handle anew on each call, because resizing it may move the block; a pointer kept
    // across set_handle_size could be stale.
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(*block); }

    registered host;
    std::vector<plugin_layer*> layers;
    Handle block = nullptr;
    int16_t count_before = 0;
};

TEST_F(PluginLayerBlock, WrittenLayerReadsBack) {
    write(plugin_flag_update_rects | plugin_flag_rendering, "params");
    // A block without parameters takes 51 bytes and the text adds its six.
    EXPECT_EQ(get_handle_size(block), 51 + 6);
    EXPECT_EQ(bytes()[0], 1);
    // Thirteen bytes are the twelve characters of the name and its closing zero, so the terminator
    // is checked as well.
    EXPECT_EQ(std::memcmp(bytes() + 2, "Fake Floater\0", 13), 0);
    uint32_t n = 0;
    // Copied out and not read through a pointer, because offset 46 is not a multiple of four.
    std::memcpy(&n, bytes() + 46, 4);
    EXPECT_EQ(n, 6u);

    plugin_layer* read = layer(0);
    // The first two start at 9, which is neither expected value, so an output the reader never
    // sets is noticed.
    uint8_t first = 9, second = 9, dynamic = 0;
    ASSERT_TRUE(read_plugin_layer_block(block, read, &first, &second, &dynamic));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(dynamic, 0);
    EXPECT_EQ(read->plugin, host.plugin);
    EXPECT_EQ(read->plugin_flags, plugin_flag_update_rects | plugin_flag_rendering);
    EXPECT_EQ(read->plugin_area.top, 1);
    EXPECT_EQ(read->plugin_area.left, -2);
    EXPECT_EQ(read->plugin_area.bottom, 300);
    EXPECT_EQ(read->plugin_area.right, 400);
    ASSERT_NE(read->plugin_data, nullptr);
    ASSERT_EQ(get_handle_size(read->plugin_data), 6);
    EXPECT_EQ(std::memcmp(*read->plugin_data, "params", 6), 0);
    // The layer wants update rectangles: it is counted until it is disposed.
    EXPECT_EQ(update_rect_layer_count, count_before + 1);
}

TEST_F(PluginLayerBlock, LayerWithoutParametersStoresNoData) {
    write(0, nullptr);
    EXPECT_EQ(get_handle_size(block), 51);
    uint32_t n = 1;
    std::memcpy(&n, bytes() + 46, 4);
    EXPECT_EQ(n, 0u);
    plugin_layer* read = layer(0);
    // The three outputs are optional, and a caller that does not want them passes null.
    ASSERT_TRUE(read_plugin_layer_block(block, read, nullptr, nullptr, nullptr));
    EXPECT_EQ(read->plugin_data, nullptr);
}

TEST_F(PluginLayerBlock, LockedLayerLoadsItsPluginOnce) {
    write(0x80, "x");
    plugin_layer* a = layer(0);
    plugin_layer* b = layer(0);
    ASSERT_TRUE(read_plugin_layer_block(block, a, nullptr, nullptr, nullptr));
    ASSERT_TRUE(read_plugin_layer_block(block, b, nullptr, nullptr, nullptr));
    // Each layer read takes its own lock while the module is loaded once for both. The writer's
    // layer adds none, since write() cleared its flags.
    EXPECT_EQ(host.plugin->module.lock_count, 2);
    EXPECT_EQ(host.plugin->module.load_count, 1);
    EXPECT_EQ(loaded_plugin_module_count(), 1);
}

TEST_F(PluginLayerBlock, MissingPluginRefusesTheLayerExceptDynamicText) {
    write(plugin_flag_holds_lock, "text");
    // The whole name field is cleared first, so nothing of the old name is left behind the new
    // one, and the zeros also end the 13 characters copied next.
    std::memset(bytes() + 2, 0, 32);
    std::memcpy(bytes() + 2, "Not Installed", 13);
    plugin_layer* refused = layer(0);
    EXPECT_FALSE(read_plugin_layer_block(block, refused, nullptr, nullptr, nullptr));
    EXPECT_EQ(refused->plugin, nullptr);

    std::memset(bytes() + 2, 0, 32);
    std::memcpy(bytes() + 2, kDynamicTextPluginName, std::strlen(kDynamicTextPluginName));
    plugin_layer* text = layer(0);
    uint8_t dynamic = 0;
    ASSERT_TRUE(read_plugin_layer_block(block, text, nullptr, nullptr, &dynamic));
    EXPECT_EQ(dynamic, 1);
    EXPECT_EQ(text->plugin, nullptr);
    ASSERT_NE(text->plugin_data, nullptr);
    EXPECT_EQ(std::memcmp(*text->plugin_data, "text", 4), 0);
    // The block's flags ask for a lock, but the text layer has no plug-in to lock, so the count
    // stays at zero.
    EXPECT_EQ(host.plugin->module.lock_count, 0);
}

TEST_F(PluginLayerBlock, DynamicTextWithoutDataIsRefused) {
    write(0, nullptr);
    std::memcpy(bytes() + 2, kDynamicTextPluginName, std::strlen(kDynamicTextPluginName));
    uint8_t dynamic = 0;
    // The name alone is not enough: without parameters there is no text to take over, and the
    // output stays 0.
    EXPECT_FALSE(read_plugin_layer_block(block, layer(0), nullptr, nullptr, &dynamic));
    EXPECT_EQ(dynamic, 0);
}

TEST_F(PluginLayerBlock, DamagedBlocksAreRefused) {
    write(plugin_flag_update_rects | 0x80, "params");
    const int32_t whole = get_handle_size(block);
    // The block is 57 bytes and its size field ends at byte 50, which leaves seven, so 8 is the
    // first size that runs past the end. The value near 2^32 would wrap to a small sum if an
    // offset were added to it in 32 bits.
    struct row {
        const char* what;
        int32_t size;
        uint32_t n;
    } rows[] = {{"data size past the end", whole, 7 + 1},
                {"data size near 2^32", whole, 0xFFFFFFF0u},
                {"block shorter than its header", 49, 0}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        ASSERT_TRUE(set_handle_size(block, r.size));
        // The size field covers bytes 46 to 49 and can be written only when the block has at least
        // 50; the 49-byte row cuts through the field itself.
        if (r.size >= 50) std::memcpy(bytes() + 46, &r.n, 4);
        plugin_layer* read = layer(0);
        EXPECT_FALSE(read_plugin_layer_block(block, read, nullptr, nullptr, nullptr));
        EXPECT_EQ(read->plugin, nullptr);
        EXPECT_EQ(read->plugin_data, nullptr);
    }
    EXPECT_EQ(host.plugin->module.lock_count, 0);
    EXPECT_EQ(update_rect_layer_count, count_before);
    EXPECT_FALSE(read_plugin_layer_block(nullptr, layer(0), nullptr, nullptr, nullptr));
    EXPECT_FALSE(read_plugin_layer_block(block, nullptr, nullptr, nullptr, nullptr));
}

// Every cut of a stored block is refused; seeded flips of its bytes are refused or read into a layer whose
// parameter block is exactly what the block holds (the fixture checks that every lock and count read is
// given back when the layers go).
TEST_F(PluginLayerBlock, EveryCutIsRefusedAndFlippedBytesReadSafely) {
    write(plugin_flag_update_rects | 0x80, "parameters");
    const int32_t whole = get_handle_size(block);
    const std::vector<unsigned char> written(bytes(), bytes() + whole);
    for (int32_t size = 0; size < whole - 1; ++size) {
        SCOPED_TRACE(size);
        ASSERT_TRUE(set_handle_size(block, size));
        // The bytes are copied back after each resize, so the length is the only thing wrong with
        // the block.
        if (size > 0) std::memcpy(bytes(), written.data(), size_t(size));
        EXPECT_FALSE(read_plugin_layer_block(block, layer(0), nullptr, nullptr, nullptr));
    }
    // A fixed seed gives the same flips on each run, so a failing round can be repeated from its
    // traced number.
    std::mt19937 random(6502);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(set_handle_size(block, whole));
        std::memcpy(bytes(), written.data(), written.size());
        // One to four single bits are flipped. The same bit may be drawn twice and cancel out, so
        // a round can also leave the block as it was written.
        for (int flips = 1 + int(random() % 4); flips > 0; --flips)
            bytes()[random() % uint32_t(whole)] ^= uint8_t(1u << (random() % 8));
        plugin_layer* read = layer(0);
        uint8_t dynamic = 0;
        if (!read_plugin_layer_block(block, read, nullptr, nullptr, &dynamic)) {
            // A refusal must leave the layer as empty as it was, with no plug-in or data set
            // halfway.
            EXPECT_EQ(read->plugin, nullptr);
            EXPECT_EQ(read->plugin_data, nullptr);
            continue;
        }
        uint32_t n = 0;
        // The size is taken from the altered block and not from the written one, because a flip
        // may have hit the size field and still left a value that fits.
        std::memcpy(&n, bytes() + kPluginBlockDataSize, 4);
        ASSERT_LE(n, uint32_t(whole - kPluginBlockData));
        if (n == 0) {
            EXPECT_EQ(read->plugin_data, nullptr);
            continue;
        }
        ASSERT_NE(read->plugin_data, nullptr);
        ASSERT_EQ(get_handle_size(read->plugin_data), int32_t(n));
        EXPECT_EQ(std::memcmp(*read->plugin_data, bytes() + kPluginBlockData, n), 0);
        // A dynamic text block keeps its data for the reader and holds nothing of a plug-in.
        if (dynamic) read->plugin_flags = 0;
    }
}

TEST_F(PluginLayerBlock, RefusedMemoryOrModuleLeavesNothingHeld) {
    write(plugin_flag_update_rects | 0x80, "params");
    plugin_layer* short_of_memory = layer(0);
    // A countdown of 1 refuses the very next allocation. It is switched off right after the read
    // so that the rest of the test gets memory.
    set_memory_fail_countdown(1);
    EXPECT_FALSE(read_plugin_layer_block(block, short_of_memory, nullptr, nullptr, nullptr));
    set_memory_fail_countdown(0);
    EXPECT_EQ(short_of_memory->plugin, nullptr);
    // The plug-in is listed but its module is gone: the lock cannot be had.
    unregister_plugin_module(fakeplugin::kModule);
    plugin_layer* unloadable = layer(0);
    EXPECT_FALSE(read_plugin_layer_block(block, unloadable, nullptr, nullptr, nullptr));
    EXPECT_EQ(unloadable->plugin, nullptr);
    EXPECT_EQ(unloadable->plugin_data, nullptr);
    // Both failed reads came from a block that asks for a lock and for update rectangles, so these
    // two checks show that neither was kept.
    EXPECT_EQ(host.plugin->module.lock_count, 0);
    EXPECT_EQ(update_rect_layer_count, count_before);
}

TEST_F(PluginLayerBlock, WriterSkipsWhatItCannotFill) {
    write(0, "params");
    plugin_layer* source = layers.front();
    // A handle too small for the block is left as it is.
    Handle small = NewHandleClear(20);
    // The handle starts out all zero and both values passed are 1, so a partly written block would
    // show in the loop below.
    write_plugin_layer_block(source, small, 1, 1);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ((*small)[i], 0);
    free_handle(small);
    // A null layer or block is passed over without effect, and there is no block to allocate for a
    // null layer.
    write_plugin_layer_block(nullptr, block, 1, 1);
    write_plugin_layer_block(source, nullptr, 1, 1);
    EXPECT_EQ(alloc_plugin_layer_block(nullptr), nullptr);
}

} // namespace
