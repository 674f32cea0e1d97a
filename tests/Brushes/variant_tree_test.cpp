// The selectors' cache of what they read from the library folders: a category chosen again takes its
// items from the cache, the cache never holds more than six keys (the smallest goes first), and it is
// forgotten when a category's variant files change.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Brushes/current_variant.h"
#include "Brushes/variant_saving.h"
#include "Controls/alpha_blit.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/brush_library_fixture.h"

namespace fs = std::filesystem;
using brushtest::pname;

namespace {

class VariantTree : public brushtest::LibraryTest {
  protected:
    bool choose_category(const std::string& name) { return select_category_by_name(pname(name).data()); }
    bool listed(const std::string& variant) {
        const std::vector<std::string> names = variant_names();
        return std::find(names.begin(), names.end(), variant) != names.end();
    }
};

TEST_F(VariantTree, ChoosingCategoriesKeepsAtMostSixKeysDroppingTheSmallestFirst) {
    CBrushSelector* categories = get_brush_selector();
    ASSERT_NE(categories, nullptr);
    ASSERT_GE(categories->Count(), 7) << "enough categories to fill the cache";
    EXPECT_TRUE(variant_tree_holds("")) << "the category list";
    EXPECT_TRUE(variant_tree_holds(pstring_text(brush_library_state.category_name)));
    std::vector<std::string> names;
    for (int16_t i = 0; i < categories->Count(); ++i)
        names.push_back(pstring_text(categories->GetItemName(i)));
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const size_t before = variant_tree_key_count();
        const bool had = variant_tree_holds(name);
        ASSERT_TRUE(choose_category(name));
        EXPECT_TRUE(variant_tree_holds(name));
        EXPECT_LE(variant_tree_key_count(), 6u);
        // Exactly one key goes when a seventh comes; a key held already is only read.
        if (had)
            EXPECT_EQ(variant_tree_key_count(), before);
        else
            EXPECT_EQ(variant_tree_key_count(), std::min<size_t>(before + 1, 6));
    }
    EXPECT_EQ(variant_tree_key_count(), 6u);
    EXPECT_FALSE(variant_tree_holds("")) << "the empty key is the smallest";
    // The category list read again from the folders is the same list.
    categories->LoadItems();
    EXPECT_EQ(categories->Count(), int16_t(names.size()));
    EXPECT_TRUE(variant_tree_holds(""));
}

TEST_F(VariantTree, ACategoryChosenAgainComesFromTheCacheUntilItsFilesChange) {
    ASSERT_TRUE(choose_category("Pens"));
    const std::vector<std::string> pens = variant_names();
    ASSERT_GE(pens.size(), 2u);
    CVariantSelector* selector = get_variant_selector();
    ASSERT_NE(selector->Item(0), nullptr);
    EXPECT_NE(selector->Item(0)->thumbnail, nullptr);
    EXPECT_NE(selector->Item(0)->preview, nullptr);

    // A file that appears behind the program's back is not seen while the list is cached.
    const std::string folder = user_ + "Brushes/Gessary Brushes/Pens/";
    fs::create_directories(folder);
    fs::copy_file(program_ + "Brushes/Gessary Brushes/Pens/" + pens[0] + ".xml", folder + "Extra Pen.xml");
    ASSERT_TRUE(choose_category("Pencils"));
    ASSERT_TRUE(choose_category("Pens"));
    EXPECT_EQ(variant_names(), pens);
    // The cached items are copies of their own, thumbnails and previews with them.
    ASSERT_NE(selector->Item(0), nullptr);
    EXPECT_NE(selector->Item(0)->thumbnail, nullptr);
    EXPECT_NE(selector->Item(0)->preview, nullptr);

    // Saving a variant changes the category's files: the list is read again and shows both.
    ASSERT_TRUE(save_variant_as(pname("Saved Pen").data(), false, false));
    EXPECT_TRUE(listed("Saved Pen"));
    EXPECT_TRUE(listed("Extra Pen"));
    ASSERT_TRUE(choose_category("Pencils"));
    ASSERT_TRUE(choose_category("Pens"));
    EXPECT_TRUE(listed("Saved Pen"));

    // Another library (or the same one opened again) forgets what was read.
    forget_variant_tree();
    EXPECT_EQ(variant_tree_key_count(), 0u);
    fs::remove(folder + "Extra Pen.xml");
    ASSERT_TRUE(open_brush_library(pname("Gessary Brushes").data(), false));
    EXPECT_EQ(variant_tree_key_count(), 0u);
    ASSERT_TRUE(choose_category("Pencils"));
    ASSERT_TRUE(choose_category("Pens"));
    EXPECT_FALSE(listed("Extra Pen"));
}

// Whether a picture block is more than one flat colour.
bool drawn(pixel_handle block) {
    Rect bounds{};
    if (!block || !pixel_block_bounds(block, &bounds)) return false;
    const size_t n = size_t(bounds.bottom - bounds.top) * size_t(bounds.right - bounds.left);
    const uint32_t* pixels = reinterpret_cast<const uint32_t*>(*block + sizeof(Rect));
    return std::any_of(pixels, pixels + n,
                       [&](uint32_t p) { return (p & 0xFFFFFF) != (pixels[0] & 0xFFFFFF); });
}

TEST_F(VariantTree, AVariantWithoutPicturesGetsThemWhenItsCategoryIsShown) {
    // The category's stored variant, which the selector comes back to.
    ASSERT_TRUE(choose_category("Pens"));
    CVariantSelector* selector = get_variant_selector();
    ASSERT_NE(selector, nullptr);
    ASSERT_TRUE(selector->SelectItemByName(pname("Round Pen").data()));
    selector->CommitChoice();
    ASSERT_TRUE(choose_category("Pencils"));
    const std::string pencil = pstring_text(brush_library_state.variant_name);

    // A variant as a script's variant body or an import writes it: a definition and nothing more.
    const std::string folder = user_ + "Brushes/Gessary Brushes/Pens/";
    fs::create_directories(folder);
    fs::copy_file(program_ + "Brushes/Gessary Brushes/Pens/Fine Point.xml", folder + "Bare Pen.xml");
    forget_variant_tree();
    ASSERT_TRUE(choose_category("Pens"));

    for (const char* ext : {".nib", ".stk"})
        EXPECT_TRUE(fs::is_regular_file(folder + "Bare Pen" + ext)) << ext;
    ASSERT_TRUE(listed("Bare Pen"));
    const std::vector<std::string> names = variant_names();
    const int16_t bare = int16_t(std::find(names.begin(), names.end(), "Bare Pen") - names.begin());
    const CVariantSelector::CVariantCellInfo* item = selector->Item(bare);
    ASSERT_NE(item, nullptr);
    Rect nib{}, stroke{};
    ASSERT_TRUE(pixel_block_bounds(item->thumbnail, &nib));
    ASSERT_TRUE(pixel_block_bounds(item->preview, &stroke));
    EXPECT_EQ(nib.bottom - nib.top, 30);
    EXPECT_EQ(nib.right - nib.left, 30);
    EXPECT_EQ(stroke.bottom - stroke.top, kStrokePreviewRows);
    EXPECT_EQ(stroke.right - stroke.left, kStrokePreviewColumns);
    EXPECT_TRUE(drawn(item->thumbnail)) << "the nib shows a dab";
    EXPECT_TRUE(drawn(item->preview)) << "the preview shows a stroke";

    // Making them chose the variant for a moment: the category keeps its stored variant, the one the
    // user had comes back, no user copy is written and the shipped files stay as they are.
    EXPECT_EQ(pstring_text(brush_library_state.variant_name), "Round Pen");
    uint8_t stored[32] = {};
    ASSERT_TRUE(read_category_data_file(pname("Pens").data(), stored));
    EXPECT_EQ(pstring_text(stored), "Round Pen");
    for (const std::string& file : files_ending(user_, ".xml"))
        EXPECT_NE(fs::path(file).filename().string().rfind("c_", 0), 0u) << file;
    EXPECT_TRUE(files_ending(program_ + "Brushes/Gessary Brushes/Pens/", "Bare Pen.nib").empty());
    // The list is complete now and kept; the pictures are read from the files next time.
    EXPECT_TRUE(variant_tree_holds("Pens"));
    ASSERT_TRUE(choose_category("Pencils"));
    EXPECT_EQ(pstring_text(brush_library_state.variant_name), pencil);
}

} // namespace
