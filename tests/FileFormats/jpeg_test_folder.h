#pragma once
// Shared parts of the JPEG file tests: a folder of the test's own with the tile library, silenced alerts
// and the writers' first settings; files in it opened as File > Open reads them; and a picture of six flat
// blocks whose every turn or mirror shows.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "FileFormats/document_open.h"
#include "FileFormats/jpeg_files.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "doc_fixture.h"
#include "image_file_fixture.h"

namespace jpegtest {

// Six flat blocks of 8 by 8, three across and two down (a picture of 24 by 16), each its own colour.
constexpr int kBlocksWidth = 24, kBlocksHeight = 16;
constexpr uint32_t kBlocks[2][3] = {{0xE02020, 0x20E020, 0x2020E0}, {0xE0E020, 0x20E0E0, 0xE020E0}};
inline uint32_t block_colour(int x, int y) {
    return kBlocks[y / 8][x / 8];
}

// Each of red, green and blue within levels of the other's.
inline bool within(uint32_t a, uint32_t b, int levels) {
    for (int shift = 0; shift <= 16; shift += 8)
        if (std::abs(int(a >> shift & 0xFF) - int(b >> shift & 0xFF)) > levels) return false;
    return true;
}

class JpegFolderFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        doctest::ensure_library();
        folder = doctest::make_temp_folder("jpeg_files");
        ASSERT_EQ(path_to_folder(folder, &volume, &dir), noErr);
        set_alerts_silenced(true);
        // The writers share their settings: each test starts from the program's first ones.
        kept_settings = jpeg_export_settings;
        jpeg_export_settings = jpeg_export_settings_record{};
    }
    void TearDown() override {
        if (folder.empty()) return;
        jpeg_export_settings = kept_settings;
        set_alerts_silenced(false);
        std::filesystem::remove_all(folder);
    }
    std::string path(const std::string& name) const { return folder + "/" + name; }
    FSSpec spec_of(const std::string& name) {
        FSSpec s{};
        Str255 n{};
        set_pstring(n, name);
        FSMakeFSSpec(volume, dir, n, &s);
        return s;
    }
    // The file opened as File > Open reads it (canvas pixels, turned upright), or null.
    canvas* open(const std::string& name) {
        canvas* c = nullptr;
        int16_t index = 0;
        return read_document_file(spec_of(name), false, true, &c, &index, false, false, false, true)
                   ? c
                   : nullptr;
    }
    // The canvas's pixels without their top bytes.
    static std::vector<uint32_t> colours_of(canvas* c) {
        std::vector<uint32_t> out = imagefiles::pixels_of(c);
        for (uint32_t& p : out)
            p &= 0x00FFFFFFu;
        return out;
    }

    std::string folder;
    int16_t volume = 0;
    int32_t dir = 0;
    jpeg_export_settings_record kept_settings;
};

} // namespace jpegtest
