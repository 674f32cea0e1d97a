// Liquid ink layers saved and read back: the same kind, record, settings and pixels of every plane; a file
// that holds no settings record gives the layer a new layer's settings.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "Controls/alerts.h"
#include "FileFormats/native_format.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_tree.h"
#include "WetMedia/liquid_ink_layer.h"
#include "native_test_support.h"

using namespace nativetest;

namespace {

// Alerts are silenced only after the base fixture and the library are up, and TearDown undoes this
// in the opposite order, so the silence doesn't last beyond the test.
class NativeLiquidInk : public StreamFixture {
  protected:
    void SetUp() override {
        StreamFixture::SetUp();
        ensure_library();
        set_alerts_silenced(true);
    }
    void TearDown() override {
        set_alerts_silenced(false);
        StreamFixture::TearDown();
    }

    // Takes the node after the list head without a check, so the canvas must hold at least one
    // layer.
    static picture* first_layer(canvas* c) { return as_picture(as_layer(c->children.next)); }

    // The amount plane's values over the layer's bounds, row by row.
    static std::vector<float> amounts(picture* l) {
        const int rows = l->bounds.bottom - l->bounds.top, columns = l->bounds.right - l->bounds.left;
        std::vector<float> out(static_cast<size_t>(rows * columns));
        // The plane is read as 32-bit words, and each word holds the bits of one float. The cast
        // therefore copies bits and converts no numbers.
        for (int y = 0; y < rows; ++y)
            slot_database(l->extra_plane)
                ->pb_get(static_cast<short>(l->content_v + y), static_cast<short>(l->content_h),
                         static_cast<short>(columns), reinterpret_cast<uint32_t*>(&out[size_t(y * columns)]));
        return out;
    }
};

TEST_F(NativeLiquidInk, ReadBackAsALiquidInkLayerWithItsSettingsAndPlanes) {
    for (bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "raw" : "coded");
        document_holder doc(make_document(volume_, folder_, "ink.riff", 12, 16));
        // A header byte of 1 saves the planes raw and 0 saves them coded, so both ways of storing
        // rows go through the same checks.
        doc.c->header_byte = raw ? 1 : 0;
        // The sides run top, left, bottom, right: 8 rows of 11 columns, placed away from the
        // canvas corner so that a lost offset shows.
        picture* original = add_liquid_ink_layer(doc.c, doc.c, Rect{2, 3, 10, 14}, 7);
        ASSERT_NE(original, nullptr);
        ASSERT_EQ(write_native_document(doc.c, false), 0);
        document_holder back(read_document(volume_, folder_, "ink.riff"));
        ASSERT_NE(back.c, nullptr);
        picture* read = first_layer(back.c);
        ASSERT_EQ(read->kind, picture_kind_liquid_ink);
        liquid_ink_layer* ink = as_liquid_ink_layer(read);
        ASSERT_NE(ink, nullptr) << "made as a liquid ink record, not a plain picture";
        const liquid_ink_layer* was = as_liquid_ink_layer(original);
        EXPECT_EQ(ink->threshold, was->threshold);
        EXPECT_EQ(ink->amount, was->amount);
        EXPECT_TRUE(ink->surface == was->surface) << "the ink surface's values";
        ASSERT_TRUE(database_is_valid(read->extra_plane));
        EXPECT_EQ(amounts(read), amounts(original)) << "the amount plane, value for value";
        expect_same_document(doc.c, back.c);
    }
}

TEST_F(NativeLiquidInk, AFileWithoutSettingsGivesTheDefaults) {
    document_holder doc(make_document(volume_, folder_, "old_ink.riff", 8, 8));
    add_liquid_ink_layer(doc.c, doc.c, Rect{1, 1, 6, 7}, 4);
    ASSERT_EQ(write_native_document(doc.c, false), 0);
    Bytes file = read_file_bytes("old_ink.riff");
    const Bytes tag{'L', 'I', 'P', 'R'};
    // Finds the first place where the four tag bytes stand. If the tag were missing, the test
    // would stop here rather than pass without having changed anything.
    auto at = std::search(file.begin(), file.end(), tag.begin(), tag.end());
    ASSERT_NE(at, file.end());
    // Changing one letter keeps the file's length and the position of all later bytes; only the
    // record's tag becomes one that doesn't match.
    at[3] = 'X';
    std::filesystem::remove(path("old_ink.riff"));
    write_file_bytes("old_ink.riff", file);
    document_holder back(read_document(volume_, folder_, "old_ink.riff"));
    ASSERT_NE(back.c, nullptr);
    liquid_ink_layer* ink = as_liquid_ink_layer(first_layer(back.c));
    ASSERT_NE(ink, nullptr);
    // The layer was saved with 0.75 and 3.25, so these checks tell default settings from stored
    // ones.
    EXPECT_EQ(ink->threshold, kLiquidInkDefaultThreshold);
    EXPECT_EQ(ink->amount, kLiquidInkDefaultAmount);
}

} // namespace
