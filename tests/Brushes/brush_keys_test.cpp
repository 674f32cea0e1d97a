// Keys of packed brushes and the program's pre-built brush file in the user's brushes folder.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Brushes/brush_file.h"
#include "Brushes/brush_keys.h"
#include "Brushes/brush_library.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace fs = std::filesystem;

namespace {

TEST(BrushKeys, KnownKeysAndPadding) {
    EXPECT_EQ(brush_path_key(""), 16807u);
    EXPECT_EQ(brush_path_key(nullptr), 16807u);
    // Trailing zero bytes up to a whole word do not change the key.
    const char text[] = {'a', 'b', 'c', 'd', 'e', 0, 0, 0};
    EXPECT_EQ(brush_name_hash(text, 5), brush_path_key("abcde"));
    EXPECT_EQ(brush_name_hash(text, 8), brush_name_hash(text, 5));
    // Keys are 31-bit and differ for paths that differ in one letter or its case.
    const uint32_t a = brush_path_key("/u/Brushes/Lib/Cat/Pen.xml");
    const uint32_t b = brush_path_key("/u/Brushes/Lib/Cat/pen.xml");
    EXPECT_NE(a, b);
    EXPECT_LT(a, 0x80000000u);
    EXPECT_GT(a, 0u);
    // A text with no spare bytes after it is read no further than its end.
    char* exact = static_cast<char*>(std::malloc(5));
    std::memcpy(exact, "abcd", 5);
    EXPECT_EQ(brush_path_key(exact), brush_name_hash("abcd\0\0\0", 4));
    std::free(exact);
}

TEST(PrebuiltBrushFile, OpenedInTheUserBrushesFolderAndMadeAfresh) {
    const int16_t resources =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_NE(resources, -1);
    std::string pattern = fs::temp_directory_path().string() + "/prebuilt-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string base = pattern + "/";
    fs::create_directories(base + "program/Brushes");
    fs::create_directories(base + "user/Brushes");
    set_brush_roots_for_testing(base + "program/", base + "user/");
    const std::string file = base + "user/Brushes/Pre-Built Brush File";
    {
        std::ofstream damaged(file);
        damaged << "not a brush file";
    }
    ASSERT_TRUE(open_prebuilt_brush_file());
    EXPECT_EQ(fs::file_size(file), kBrushFileDataStart);
    TQXString1023 path("/u/Brushes/Lib/Cat/Pen.xml");
    EXPECT_FALSE(prebuilt_brush_exists(path));
    Handle block = NewHandle(40);
    std::memset(*block, 3, 40);
    ASSERT_GE(prebuilt_brush_file->Store(block, brush_path_key(path.StrGet()), path.StrGet()), 0);
    free_handle(block);
    EXPECT_TRUE(prebuilt_brush_exists(path));
    Handle loaded = prebuilt_brush_load(path);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(get_handle_size(loaded), 40);
    free_handle(loaded);
    prebuilt_brush_remove(path);
    EXPECT_FALSE(prebuilt_brush_exists(path));
    close_prebuilt_brush_file();
    EXPECT_EQ(prebuilt_brush_file, nullptr);
    EXPECT_EQ(fs::file_size(file), kBrushFileDataStart);
    set_brush_roots_for_testing("", "");
    close_resource_file(resources);
    fs::remove_all(pattern);
}

} // namespace
