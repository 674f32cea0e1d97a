// The selectors' cache of what they read from the library folders: a category chosen again takes its
// items from the cache, the cache never holds more than six keys (the smallest goes first), and it is
// forgotten when a category's variant files change.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Brushes/current_variant.h"
#include "Brushes/variant_saving.h"
#include "brush_library_fixture.h"

namespace fs = std::filesystem;
using brushtest::pname;
using brushtest::text_of;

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
    EXPECT_TRUE(variant_tree_holds(text_of(brush_library_state.category_name)));
    std::vector<std::string> names;
    for (int16_t i = 0; i < categories->Count(); ++i)
        names.push_back(text_of(categories->GetItemName(i)));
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

} // namespace
