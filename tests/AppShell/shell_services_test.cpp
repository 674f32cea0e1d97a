// The shell's small services: file paths from folder locations and the picture's size as its view shows it.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>

#include <string>

#include "AppShell/shell_services.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_files.h"

namespace {

TEST(ShellServices, FullFilePathJoinsWithASlash) {
    char pattern[] = "/tmp/gessary_paths_XXXXXX";
    const std::string folder = mkdtemp(pattern);
    int16_t volume = 0;
    int32_t directory = 0;
    ASSERT_EQ(path_to_folder(folder, &volume, &directory), noErr);
    char out[256] = {};
    const unsigned char name[] = "\x0bMy Pic.RIF";
    ASSERT_TRUE(full_file_path(name, volume, directory, out));
    EXPECT_EQ(std::string(out), folder + "/My Pic.RIF");
    folder_path(volume, directory, out);
    EXPECT_EQ(std::string(out).rfind(folder, 0), 0u);

    // A path that does not fit 255 characters is no path, never a cut one naming another file.
    unsigned char long_name[256] = {250};
    for (int i = 1; i <= 250; ++i)
        long_name[i] = 'n';
    EXPECT_FALSE(full_file_path(long_name, volume, directory, out));
    EXPECT_STREQ(out, "");
    EXPECT_FALSE(full_file_path(name, 0, 12345678, out)) << "an unknown folder";
    rmdir(folder.c_str());
}

TEST(ShellServices, FitPictureSizeFollowsTheViewMatrix) {
    struct row {
        int32_t m[4];
        int32_t height, width;
    } rows[] = {
        {{0x10000, 0, 0, 0x10000}, 300, 400},      // upright
        {{0, 0x10000, -0x10000, 0}, 400, 300},     // a quarter turn
        {{46341, 46341, -46341, 46341}, 495, 495}, // 45 degrees: (400 + 300) / sqrt 2, rounded up
    };
    canvas c{};
    c.width = 400;
    c.height = 300;
    for (const auto& r : rows) {
        std::copy(r.m, r.m + 4, c.view_rotation);
        int32_t h = 0, w = 0;
        fit_picture_size(&c, &h, &w);
        EXPECT_EQ(h, r.height) << r.m[0];
        EXPECT_EQ(w, r.width) << r.m[0];
    }
}

TEST(ShellServices, KeyCodesOutsideTheMapAreUp) {
    EXPECT_FALSE(is_key_down(-1));
    EXPECT_FALSE(is_key_down(128));
    set_checked_mode_index(3);
    EXPECT_EQ(get_checked_mode_index(), 3);
    set_checked_mode_index(0);
}

} // namespace
