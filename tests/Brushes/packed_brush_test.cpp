// Packing the current brush with its dab picture sets into one block of offsets, and unpacking such a
// block: round trips, the sizes worked out, and damaged blocks refused before anything changes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <random>
#include <vector>

#include "Brushes/brush_build.h"
#include "Brushes/brush_dab_sets.h"
#include "Brushes/brush_file.h"
#include "Brushes/brush_keys.h"
#include "Brushes/brush_variant.h"
#include "Brushes/engine_handoff.h"
#include "Brushes/packed_brush.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Daubery/brush_dab.h"
#include "Platform/Daubery/daubery.h"
#include "Platform/Tollix/tollix_file.h"
#include "support/engine_test_setup.h"
#include "support/saved_globals.h"

namespace {

// Checks that a brush and its dab picture sets survive being packed into one block, kept in a
// brush file and unpacked again, and that damaged blocks are turned down. The state is global:
// packing reads current_variant and the dab_sets table, and unpacking replaces them, with pictures
// that lie inside the block. Ownership moves too: an unpacked block belongs to the brush until it
// is packed again or released, while a refused or freshly packed one belongs to the caller. Tests
// therefore change the globals between the two steps, so that what they read afterwards comes from
// the block.
class PackedBrush : public ::testing::Test {
  protected:
    void SetUp() override {
        // The tile library is started once per process, not per test; the flag is set after the
        // assertion, so a failed start is tried again by the next test.
        static bool started = false;
        if (!started) {
            ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("packed-brush"));
            started = true;
        }
        build_engine_context();
        kept_.keep(current_variant, built_variant);
        current_variant = BrushVariant();
        current_variant.radius = 9.5f;
        current_variant.dab_type = dab_captured;
        current_variant.version_number = 8;
        dab_set_value_a = 3;
        dab_set_value_b = -4;
    }
    void TearDown() override {
        // The block is released and the global table cleared first, so the table no longer refers
        // to the sets when they are freed.
        release_packed_brush();
        dab_sets = nullptr;
        dab_set_count = 0;
        for (DabPictureSet* s : sets_) {
            for (Ptr p : s->pictures)
                free_ptr(p);
            delete s;
        }
    }
    // A set of k x k pictures, picture i of (i + 1) x (i + 2) samples with its origin at its centre.
    void add_set(int16_t k) {
        auto* set = new DabPictureSet{};
        for (int i = 0; i < 22; ++i)
            set->engine[i] = uint8_t(0xA0 + i);
        set->k = k;
        for (int i = 0; i < k * k; ++i) {
            const int16_t rows = int16_t(i + 1), columns = int16_t(i + 2);
            // For i = 3 this is 4 rows by 5 columns: the header, then 20 samples, with the origin
            // at row 2, column 2.
            Ptr p = alloc_ptr(kPictureHeader + rows * columns);
            const int16_t header[4] = {rows, columns, int16_t(rows / 2), int16_t(columns / 2)};
            std::memcpy(p, header, sizeof header);
            for (int j = 0; j < rows * columns; ++j)
                p[kPictureHeader + j] = char(i * 7 + j);
            set->pictures[i] = p;
        }
        sets_.push_back(set);
        // push_back may move the vector's storage, so the global table pointer is taken again
        // after each addition.
        dab_sets = sets_.data();
        dab_set_count = int16_t(sets_.size());
    }
    std::vector<DabPictureSet*> sets_;
    saved_globals kept_;
};

TEST_F(PackedBrush, SetsWithoutPicturesTakeTheirHeadersOnly) {
    for (int16_t n : {int16_t(0), int16_t(1), int16_t(3)}) {
        while (int16_t(sets_.size()) < n)
            add_set(0);
        bool reused = true;
        Handle block = pack_current_brush(&reused);
        ASSERT_NE(block, nullptr) << n;
        EXPECT_FALSE(reused);
        // An empty set still costs a 4-byte offset in the table and its own header; with n = 3
        // that is 12 bytes plus three headers.
        EXPECT_EQ(get_handle_size(block), kPackedSetTable + 4 * n + kPackedSetHeader * n) << n;
        free_handle(block);
    }
}

TEST_F(PackedBrush, APackedBrushUnpacksToTheSameSetsVariantAndBounds) {
    add_set(2);
    add_set(1);
    Handle block = pack_current_brush(nullptr);
    ASSERT_NE(block, nullptr);
    // The samples come to 40 for the first set and 2 for the second, 42 in all. The expected size
    // adds 8 bytes for two set offsets and 20 for five picture offsets, besides the headers.
    const int32_t pictures = (1 * 2 + 2 * 3 + 3 * 4 + 4 * 5) + 1 * 2;
    EXPECT_EQ(get_handle_size(block),
              kPackedSetTable + 8 + 2 * kPackedSetHeader + 4 * 5 + 5 * kPictureHeader + pictures);
    const auto* stored = reinterpret_cast<const BrushVariant*>(*block);
    // SetUp gave version 8; packing stores 9 in the block and sets both bits of 0x42.
    EXPECT_EQ(stored->version_number, 9);
    EXPECT_EQ(stored->dab_flags & 0x42u, 0x42u);

    // Another brush in hand, then the block unpacked.
    const std::vector<DabPictureSet*> originals = sets_;
    dab_sets = nullptr;
    dab_set_count = 0;
    dab_set_value_a = dab_set_value_b = 0;
    current_variant.radius = 1.0f;
    ASSERT_TRUE(unpack_brush(block));
    EXPECT_FLOAT_EQ(current_variant.radius, 9.5f);
    EXPECT_FLOAT_EQ(built_variant.radius, 9.5f);
    EXPECT_EQ(dab_set_count, 2);
    EXPECT_EQ(dab_set_value_a, 3);
    EXPECT_EQ(dab_set_value_b, -4);
    EXPECT_EQ(packed_brush, block);
    auto* const* table = static_cast<DabPictureSet* const*>(dab_sets);
    for (int s = 0; s < 2; ++s) {
        EXPECT_EQ(table[s]->k, originals[size_t(s)]->k);
        EXPECT_EQ(std::memcmp(table[s]->engine, originals[size_t(s)]->engine, 22), 0);
        for (int i = 0; i < table[s]->k * table[s]->k; ++i) {
            // The size of the original allocation covers the header too, so rows, columns and
            // origin are compared along with the samples.
            const int32_t bytes = get_ptr_size(originals[size_t(s)]->pictures[i]);
            EXPECT_EQ(std::memcmp(table[s]->pictures[i], originals[size_t(s)]->pictures[i], size_t(bytes)),
                      0);
        }
    }
    EXPECT_EQ(dab_max_height, 4);
    EXPECT_EQ(dab_max_width, 5);
    // The largest picture is 4 x 5 with its origin at 2, 2, so the bounds around the origin run
    // from -2 to 4 - 2 = 2 down and from -2 to 5 - 2 = 3 across.
    const Rect well = GetWellBuffRect();
    EXPECT_EQ(well.top, -2);
    EXPECT_EQ(well.left, -2);
    EXPECT_EQ(well.bottom, 2);
    EXPECT_EQ(well.right, 3);

    // Packing again takes the block the brush lives in.
    bool reused = false;
    Handle again = pack_current_brush(&reused);
    EXPECT_TRUE(reused);
    EXPECT_EQ(again, block);
    // The handle has gone back to the caller; unpacking it once more gives it to the brush again,
    // and TearDown then releases it.
    EXPECT_EQ(packed_brush, nullptr);
    ASSERT_TRUE(unpack_brush(again));
}

TEST_F(PackedBrush, DamagedSetsAreNotPacked) {
    add_set(1);
    sets_[0]->k = 9;
    EXPECT_EQ(pack_current_brush(nullptr), nullptr);
    // k is put right again, so the next refusal has to come from the picture's header.
    sets_[0]->k = 1;
    // A picture that says it holds more samples than its block.
    const int16_t rows = 100;
    // Overwrites the row count, the first header field: 100 rows by 2 columns claim 200 samples
    // where the block holds 2.
    std::memcpy(sets_[0]->pictures[0], &rows, 2);
    EXPECT_EQ(pack_current_brush(nullptr), nullptr);
}

TEST_F(PackedBrush, SeededDamageToPackedBlocksIsRefusedBeforeAnythingChanges) {
    add_set(2);
    add_set(1);
    Handle good = pack_current_brush(nullptr);
    ASSERT_NE(good, nullptr);
    const int32_t size = get_handle_size(good);
    std::vector<uint8_t> bytes(reinterpret_cast<uint8_t*>(*good), reinterpret_cast<uint8_t*>(*good) + size);
    free_handle(good);
    dab_sets = nullptr;
    dab_set_count = 0;
    std::mt19937 random(1070);
    int refused = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> damaged = bytes;
        // Damage in the offsets and sizes, past the variant; sometimes the block is cut short.
        const int changes = 1 + int(random() % 3);
        // The index starts at kPackedVariantBytes, so the variant itself stays whole; a random
        // byte may also equal the old one and change nothing.
        for (int c = 0; c < changes; ++c)
            damaged[size_t(kPackedVariantBytes + int(random() % uint32_t(size - kPackedVariantBytes)))] =
                uint8_t(random());
        if (random() % 4 == 0)
            damaged.resize(
                size_t(kPackedVariantBytes + int(random() % uint32_t(size - kPackedVariantBytes))));
        Handle block = NewHandle(int32_t(damaged.size()));
        ASSERT_NE(block, nullptr);
        std::memcpy(*block, damaged.data(), damaged.size());
        // Set again in each round, because a block that was taken leaves its own radius here, and
        // the check after a refusal needs a known value.
        current_variant.radius = 2.0f;
        if (unpack_brush(block)) {
            // Taken: then every picture lies inside the block.
            auto* const* table = static_cast<DabPictureSet* const*>(dab_sets);
            const auto* start = reinterpret_cast<const uint8_t*>(*block);
            for (int s = 0; s < dab_set_count; ++s)
                for (int i = 0; i < table[s]->k * table[s]->k; ++i) {
                    const auto* p = reinterpret_cast<const uint8_t*>(table[s]->pictures[i]);
                    ASSERT_GE(p, start);
                    ASSERT_LE(p + dab_picture_bytes(p, int32_t(start + damaged.size() - p)),
                              start + damaged.size());
                }
            release_packed_brush();
        } else {
            ++refused;
            EXPECT_FLOAT_EQ(current_variant.radius, 2.0f) << "a refused block changes nothing";
            free_handle(block);
        }
    }
    EXPECT_GT(refused, 100);
}

} // namespace

namespace {

// Adds a scratch brush file and a variant path to the packed brush setup. The path serves as the
// key of the stored brush; the fixture makes no variant file at that place.
class PrebuiltBrush : public PackedBrush {
  protected:
    void SetUp() override {
        PackedBrush::SetUp();
        std::string pattern = std::filesystem::temp_directory_path().string() + "/prebuilt-XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        const std::string file = folder_ + "/Pre-Built Brush File";
        ASSERT_TRUE(create_brush_file(file.c_str()));
        kept_file_.keep(prebuilt_brush_file);
        prebuilt_brush_file = new_brush_file(file.c_str());
        ASSERT_NE(prebuilt_brush_file, nullptr);
        path_.Append((folder_ + "/Lib/Cat/Variant.xml").c_str());
        current_variant.dab_type = dab_circular;
        current_variant.thinness = 1.0f;
        current_variant.profile = 3;
        current_variant.min_radius_fraction = 1.0f;
    }
    void TearDown() override {
        // The file is closed while the global still names it and before its folder is removed.
        close_brush_file(prebuilt_brush_file);
        kept_file_.put_back();
        std::filesystem::remove_all(folder_);
        PackedBrush::TearDown();
    }
    std::string folder_;
    saved_globals kept_file_;
    TQXString1023 path_;
};

TEST_F(PrebuiltBrush, AKeptBrushComesBackAndADamagedOneIsRemoved) {
    add_set(1);
    hand_variant_to_engine();
    build_brush(nullptr, true);
    ASSERT_EQ(store_current_brush(path_), 0);
    EXPECT_TRUE(prebuilt_brush_exists(path_));
    current_variant.radius = 2.0f;
    dab_sets = nullptr;
    dab_set_count = 0;
    EXPECT_EQ(load_prebuilt_brush(path_), 0);
    EXPECT_FLOAT_EQ(current_variant.radius, 9.5f);
    EXPECT_EQ(dab_set_count, 1);
    EXPECT_FALSE(brush_needs_build());

    // A block whose set offset points past its end: removed, not taken.
    Handle damaged = prebuilt_brush_load(path_);
    ASSERT_NE(damaged, nullptr);
    const uint32_t past = uint32_t(get_handle_size(damaged) + 100);
    // Overwrites the first entry of the set offset table with a position 100 bytes past the
    // block's end.
    std::memcpy(*damaged + kPackedSetTable, &past, 4);
    // The good copy is removed first, so the later load finds the damaged block under this path.
    prebuilt_brush_remove(path_);
    ASSERT_GE(prebuilt_brush_file->Store(damaged, brush_path_key(path_.StrGet()), path_.StrGet()), 0);
    free_handle(damaged);
    current_variant.radius = 2.0f;
    EXPECT_NE(load_prebuilt_brush(path_), 0);
    EXPECT_FLOAT_EQ(current_variant.radius, 2.0f);
}

} // namespace

namespace {

TEST_F(PrebuiltBrush, AStaticBristleDabComesBackFromTheFileWithoutBeingBuilt) {
    current_variant.dab_type = dab_static_bristle;
    current_variant.radius = 30.0f;
    current_variant.feature_size = 2.0f;
    current_variant.bristle_fraction = 0.5f;
    current_variant.scale_size = 1.0f;
    hand_variant_to_engine();
    ASSERT_EQ(build_brush(nullptr, true), 0);
    const std::vector<float> built = current_brush_dab()->bristles;
    ASSERT_FALSE(built.empty());
    ASSERT_EQ(store_current_brush(path_), 0);

    // Another dab in hand, then the kept one.
    current_variant.dab_type = dab_circular;
    current_variant.radius = 3.0f;
    hand_variant_to_engine();
    ASSERT_EQ(build_brush(nullptr, true), 0);
    ASSERT_TRUE(current_brush_dab()->bristles.empty());
    Handle block = prebuilt_brush_load(path_);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(unpack_brush(block));
    // The dab is taken after the unpack, which supplies it. The circular dab in hand before had no
    // bristles, so a match with the built list shows that they came from the file.
    ASSERT_TRUE(take_engine_dab());
    EXPECT_EQ(current_variant.dab_type, dab_static_bristle);
    EXPECT_EQ(current_brush_dab()->bristles, built);
    EXPECT_TRUE(current_brush_dab()->built);
    EXPECT_FALSE(brush_needs_build());

    // A brush built since has left the block it came from: keeping it packs its own dab, not the old one.
    current_variant.radius = 12.0f;
    hand_variant_to_engine();
    ASSERT_EQ(build_brush(nullptr, true), 0);
    const std::vector<float> rebuilt = current_brush_dab()->bristles;
    // The two lists must differ, or the final comparison could not tell the new dab from the old
    // one.
    ASSERT_NE(rebuilt, built);
    bool reused = true;
    Handle own = pack_current_brush(&reused);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(reused);
    ASSERT_TRUE(unpack_brush(own));
    ASSERT_TRUE(take_engine_dab());
    EXPECT_FLOAT_EQ(current_variant.radius, 12.0f);
    EXPECT_EQ(current_brush_dab()->bristles, rebuilt);
}

} // namespace
