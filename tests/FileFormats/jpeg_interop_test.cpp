// JPEG files ImageMagick writes, opened through the open flow (which turns a picture upright), against
// what ImageMagick itself reads in them: CMYK files, files turned by their EXIF orientation, a resolution
// given only in EXIF; and every kind of JPEG the program writes, which ImageMagick reads without a
// warning. Skipped where ImageMagick is not installed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ColorManagement/separation_tables.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_save.h"
#include "FileFormats/document_types.h"
#include "FileFormats/jpeg_files.h"
#include "FileFormats/separation_table_use.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "doc_fixture.h"
#include "image_file_fixture.h"
#include "jpeg_test_folder.h"
#include "native_test_support.h"
#include "support/image_tools.h"
#include "support/print_resources.h"

// Named, so that its helpers stay apart from those of the other files of its unity batch.
namespace jpeg_interop {

using bytes = std::string;

bytes read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
void write_bytes(const std::string& path, const bytes& b) {
    std::ofstream(path, std::ios::binary).write(b.data(), std::streamsize(b.size()));
}

// A JPEG with a small EXIF block (little-endian: orientation 1, 72 dots per inch) put in after its start
// marker: ImageMagick writes an orientation or a resolution into a file's EXIF only when it has one.
bytes with_exif(const bytes& jpeg) {
    const unsigned char block[] = {'E',  'x',  'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, // header
                                   3,    0,                                                 // three entries
                                   0x12, 0x01, 3,   0,   1, 0, 0,   0,   1,  0, 0, 0,       // Orientation 1
                                   0x1A, 0x01, 5,   0,   1, 0, 0,   0,   50, 0, 0, 0, // XResolution at 50
                                   0x28, 0x01, 3,   0,   1, 0, 0,   0,   2,  0, 0, 0, // ResolutionUnit inch
                                   0,    0,    0,   0,                                // no next directory
                                   72,   0,    0,   0,   1, 0, 0,   0};               // 72 / 1
    const size_t length = sizeof block + 2;
    bytes segment = {char(0xFF), char(0xE1), char(length >> 8), char(length & 0xFF)};
    segment.append(reinterpret_cast<const char*>(block), sizeof block);
    return jpeg.substr(0, 2) + segment + jpeg.substr(2);
}

using jpegtest::within;

class JpegInterop : public jpegtest::JpegFolderFixture {
  protected:
    void SetUp() override {
        if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick is not installed";
        JpegFolderFixture::SetUp();
        std::vector<uint32_t> source(size_t(jpegtest::kBlocksWidth) * jpegtest::kBlocksHeight);
        for (int y = 0; y < jpegtest::kBlocksHeight; ++y)
            for (int x = 0; x < jpegtest::kBlocksWidth; ++x)
                source[size_t(y) * jpegtest::kBlocksWidth + size_t(x)] = jpegtest::block_colour(x, y);
        imagefiles::write_ppm(path("blocks.ppm"), source, jpegtest::kBlocksWidth, jpegtest::kBlocksHeight);
    }
    // How many pixels differ by more than 3 levels; -1 when the sizes differ.
    static int differing(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
        if (a.size() != b.size() || a.empty()) return -1;
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
            if (!within(a[i], b[i], 3)) ++n;
        return n;
    }
};

// convert writes the orientation; ours opens each as convert -auto-orient shows it, and saves it upright
// with no orientation left in the file.
TEST_F(JpegInterop, TurnedFilesOpenAsConvertAutoOrientsThem) {
    ASSERT_TRUE(image_tools::run(
        {"convert", path("blocks.ppm"), "-quality", "100", "-sampling-factor", "1x1", path("plain.jpg")}));
    write_bytes(path("exif.jpg"), with_exif(read_bytes(path("plain.jpg"))));
    for (const char* orient : {"BottomRight", "RightTop", "LeftBottom"}) {
        SCOPED_TRACE(orient);
        const std::string turned = std::string(orient) + ".jpg";
        ASSERT_TRUE(image_tools::run({"convert", path("exif.jpg"), "-orient", orient, path(turned)}));
        ASSERT_EQ(image_tools::identify(path(turned), "%[orientation]"), orient) << "convert wrote the tag";
        // convert's own decoding shows the picture as stored; -auto-orient turns it.
        ASSERT_TRUE(image_tools::run({"convert", path(turned), "-auto-orient", path("upright.png")}));
        int w = 0, h = 0;
        const std::vector<uint32_t> theirs = image_tools::pixels(path("upright.png"), &w, &h);
        nativetest::document_holder doc(open(turned));
        ASSERT_NE(doc.c, nullptr);
        ASSERT_EQ(doc.c->width, w);
        ASSERT_EQ(doc.c->height, h);
        EXPECT_EQ(differing(colours_of(doc.c), theirs), 0);

        // Saved from ours: upright pixels and no orientation, so every program shows it the same.
        set_canvas_type_index(doc.c, kTypeJPEG);
        jpeg_export_settings.quality = 1.0f;
        ASSERT_EQ(save_document_in_format(doc.c, false, false), 0);
        const std::string saved = path(turned);
        std::filesystem::copy_file(saved, image_tools::kept_file("saved-upright-" + turned),
                                   std::filesystem::copy_options::overwrite_existing);
        EXPECT_EQ(image_tools::identify(saved, "%[orientation]"), "Undefined");
        std::string warnings;
        const std::vector<uint32_t> back = image_tools::pixels_with_alpha(saved, &w, &h, &warnings);
        EXPECT_EQ(warnings, "");
        ASSERT_EQ(w, doc.c->width);
        ASSERT_EQ(h, doc.c->height);
        std::vector<uint32_t> back_colours = back;
        for (uint32_t& p : back_colours)
            p &= 0x00FFFFFFu;
        // Our writer halves the colour's resolution, as JPEG writers do: the blocks' edges soften, their
        // middles keep their colour.
        for (int y = 4; y < h; y += 8)
            for (int x = 4; x < w; x += 8) {
                const size_t at = size_t(y) * size_t(w) + size_t(x);
                EXPECT_TRUE(within(back_colours[at], theirs[at], 3)) << x << "," << y;
            }
    }
}

// convert's CMYK JPEG (Adobe's inverted form) opens through the separation tables. Its pixels are
// compared with the same conversion applied to the inks convert itself reads in the file, not with
// convert's own CMYK to RGB, whose simpler maths the tables do not share.
TEST_F(JpegInterop, CmykFilesMatchTheInksConvertReads) {
    ASSERT_TRUE(image_tools::run({"convert", path("blocks.ppm"), "-colorspace", "CMYK", "-quality", "100",
                                  "-sampling-factor", "1x1", path("cmyk.jpg")}));
    ASSERT_EQ(image_tools::identify(path("cmyk.jpg"), "%[colorspace]"), "CMYK");
    std::string raw;
    ASSERT_TRUE(image_tools::run({"convert", path("cmyk.jpg"), "-depth", "8", "cmyk:-"}, &raw));
    ASSERT_EQ(raw.size(), size_t(jpegtest::kBlocksWidth * jpegtest::kBlocksHeight * 4));
    std::vector<uint32_t> inks(size_t(jpegtest::kBlocksWidth) * jpegtest::kBlocksHeight);
    for (size_t i = 0; i < inks.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(raw.data()) + 4 * i;
        inks[i] = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
    for (bool tables : {false, true}) {
        SCOPED_TRACE(tables ? "standard tables" : "no tables");
        print_resources::scope resources(tables ? print_resources::shipped_path() : path("none.rsr"));
        nativetest::document_holder doc(open("cmyk.jpg"));
        ASSERT_NE(doc.c, nullptr);
        const bool loaded = tables && load_separation_tables(kStandardSeparations);
        ASSERT_EQ(loaded, tables);
        std::vector<uint32_t> want(inks.size());
        cmyk_file_pixels_to_rgb(inks.data(), want.data(), int16_t(inks.size()));
        if (loaded) free_color_tables();
        EXPECT_EQ(differing(colours_of(doc.c), want), 0);
    }
}

// convert keeps a resolution in the file's EXIF block; with the JFIF density's unit cleared (the layout
// of cameras that give their resolution in EXIF alone) the canvas takes EXIF's.
TEST_F(JpegInterop, AResolutionOnlyInExifOpensAtIt) {
    ASSERT_TRUE(image_tools::run({"convert", path("blocks.ppm"), path("plain.jpg")}));
    write_bytes(path("exif.jpg"), with_exif(read_bytes(path("plain.jpg"))));
    ASSERT_TRUE(image_tools::run(
        {"convert", path("exif.jpg"), "-units", "PixelsPerInch", "-density", "300", path("dpi.jpg")}));
    ASSERT_EQ(image_tools::identify(path("dpi.jpg"), "%[EXIF:XResolution]"), "300/1");
    bytes b = read_bytes(path("dpi.jpg"));
    const size_t jfif = b.find(std::string("JFIF\0", 5));
    ASSERT_NE(jfif, bytes::npos);
    b[jfif + 7] = 0; // the density unit: none
    write_bytes(path("exif_dpi.jpg"), b);
    nativetest::document_holder doc(open("exif_dpi.jpg"));
    ASSERT_NE(doc.c, nullptr);
    EXPECT_FLOAT_EQ(doc.c->resolution, 300.0f);
}

// Every JPEG the program writes is one convert reads without a word of warning.
TEST_F(JpegInterop, EveryJpegOursWritesReadsWithoutAWarning) {
    struct written {
        std::string name;
        int width, height;
    };
    std::vector<written> files;
    const struct {
        const char* name;
        int16_t width, height;
        float quality, smoothing;
        uint8_t progressive;
    } documents[] = {
        {"default.jpg", 51, 40, 0.65f, 0.0f, 0}, {"progressive.jpg", 33, 17, 0.8f, 0.0f, 1},
        {"smoothed.jpg", 16, 16, 1.0f, 0.5f, 0}, {"lowest.jpg", 9, 5, 0.0f, 0.0f, 0},
        {"single.jpg", 1, 1, 0.65f, 0.0f, 1},
    };
    for (const auto& d : documents) {
        nativetest::document_holder doc(doctest::make_canvas(d.height, d.width, folder, d.name));
        ASSERT_NE(doc.c, nullptr);
        set_canvas_type_index(doc.c, kTypeJPEG);
        jpeg_export_settings.quality = d.quality;
        jpeg_export_settings.smoothing = d.smoothing;
        jpeg_export_settings.progressive = d.progressive;
        ASSERT_EQ(save_document_in_format(doc.c, false, false), 0) << d.name;
        files.push_back({d.name, d.width, d.height});
    }
    std::vector<uint8_t> grey(7 * 3, 90);
    ASSERT_EQ(write_grey_jpeg_file(path("grey.jpg").c_str(), 7, 3, grey.data()), 0);
    files.push_back({"grey.jpg", 7, 3});
    std::vector<uint32_t> colour(5 * 11, 0x00336699);
    ASSERT_EQ(write_rgb_jpeg_file(path("small.jpg").c_str(), 5, 11, colour.data()), 0);
    files.push_back({"small.jpg", 5, 11});
    for (const written& f : files) {
        SCOPED_TRACE(f.name);
        std::string warnings;
        int w = 0, h = 0;
        EXPECT_FALSE(image_tools::pixels_with_alpha(path(f.name), &w, &h, &warnings).empty());
        EXPECT_EQ(warnings, "");
        EXPECT_EQ(w, f.width);
        EXPECT_EQ(h, f.height);
    }
}

} // namespace jpeg_interop
