// Documents saved as JPEG and opened from JPEG files through the open and save flows: what another
// program reads in the file, what the open gives back, files the reader refuses, and a save that fails
// part way leaving the old file whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_save.h"
#include "FileFormats/document_types.h"
#include "FileFormats/jpeg_files.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "doc_fixture.h"
#include "jpeg_test_folder.h"
#include "native_test_support.h"
#include "support/image_tools.h"
#include "support/layer_frame.h"
#include "support/numbered_messages.h"

namespace {

// A smooth picture, as photographs are: JPEG keeps it within a few levels.
uint32_t smooth_pixel(int x, int y) {
    // No channel is masked, so the formula relies on small coordinates. In the 51 by 40 picture
    // red runs from 40 to 190, green from 30 to 186 and blue from 200 down to 111, so none carries
    // into its neighbour and the top byte stays 0.
    return uint32_t(40 + x * 3) << 16 | uint32_t(30 + y * 4) << 8 | uint32_t(200 - x - y);
}

class JpegDocuments : public jpegtest::JpegFolderFixture {
  protected:
    void SetUp() override {
        // The frame brackets the folder fixture: started before its set-up, stopped after its
        // tear-down.
        frame.start();
        JpegFolderFixture::SetUp();
    }
    void TearDown() override {
        JpegFolderFixture::TearDown();
        frame.stop();
    }
    // Height comes before width here, as in make_canvas, while paint takes width first:
    // make_picture(40, 51, ...) is 51 wide. Callers hand the returned canvas to a document_holder.
    canvas* make_picture(int16_t height, int16_t width, const char* name) {
        canvas* c = doctest::make_canvas(height, width, folder, name);
        doctest::paint(slot_database(c->image_plane), width, height, smooth_pixel);
        // The tests look for this value again, in the written header and on the canvas read back.
        c->resolution = 300.0f;
        set_canvas_type_index(c, kTypeJPEG);
        return c;
    }
    // A file that cannot be opened gives an empty string, so comparing the result with expected
    // text also fails when the file is missing.
    std::string bytes_of(const std::string& name) {
        std::ifstream in(folder + "/" + name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    layer_frame frame;
};

TEST_F(JpegDocuments, SavedThenOpenedAgain) {
    nativetest::document_holder doc(make_picture(40, 51, "Pic.jpg"));
    ASSERT_EQ(save_document_in_format(doc.c, false, false), 0);
    const std::string path = folder + "/Pic.jpg";
    EXPECT_EQ(std::filesystem::directory_iterator(folder)->path().filename(), "Pic.jpg") << "no file beside";
    // Built row by row, the order in which the canvas is read back below, because the comparison
    // needs matching indexes.
    std::vector<uint32_t> source;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 51; ++x)
            source.push_back(smooth_pixel(x, y));
    if (image_tools::have_imagemagick()) {
        std::filesystem::copy_file(path, image_tools::kept_file("written.jpg"),
                                   std::filesystem::copy_options::overwrite_existing);
        // The initial quality 0.65 is the library's 64; the resolution travels in the header.
        EXPECT_EQ(image_tools::identify(path, "%m %w %h %z %Q %x"), "JPEG 51 40 8 64 300");
        int w = 0, h = 0;
        const std::vector<uint32_t> seen = image_tools::pixels(path, &w, &h);
        // By the usual definition with a peak of 255, 34 dB is a mean squared error of about 26,
        // or roughly 5 levels per sample.
        EXPECT_GE(image_tools::psnr(seen, source), 34.0);
    } else {
        GTEST_LOG_(INFO) << "ImageMagick is not installed: the file is only read back here";
    }

    // The same file is opened with both values of the layer flag. The colours must agree with the
    // source either way; what changes is the top byte, 0xFF for canvas pixels and 0 for layer
    // pixels.
    const struct {
        const char* name;
        bool layer_pixels;
        uint32_t top;
    } cases[] = {{"canvas pixels", false, 0xFF000000u}, {"layer pixels", true, 0u}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        canvas* read = nullptr;
        int16_t index = 0;
        ASSERT_TRUE(read_document_file(spec_of("Pic.jpg"), false, true, &read, &index, false, false,
                                       k.layer_pixels, true));
        nativetest::document_holder back(read);
        EXPECT_EQ(index, kTypeJPEG);
        EXPECT_EQ(canvas_type_index(read), kTypeJPEG);
        EXPECT_EQ(read->width, 51);
        EXPECT_EQ(read->height, 40);
        EXPECT_FLOAT_EQ(read->resolution, 300.0f);
        std::vector<uint32_t> row(51), seen;
        for (int y = 0; y < 40; ++y) {
            // The arguments are row, first column, pixel count and destination, so each call fills
            // the whole 51-pixel buffer.
            slot_database(read->image_plane)->pb_get(int16_t(y), 0, 51, row.data());
            for (uint32_t p : row) {
                // The top byte is checked first and then stripped, since the source pixels carry 0
                // there and the comparison is about colour alone.
                ASSERT_EQ(p & 0xFF000000u, k.top);
                seen.push_back(p & 0x00FFFFFFu);
            }
        }
        EXPECT_GE(image_tools::psnr(seen, source), 34.0);
    }
}

TEST_F(JpegDocuments, FilesTheReaderRefusesOrWidens) {
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick is not installed: no grey files";
    // This saved picture is the seed: the files made below are all converted or cut from it, so
    // they share its 33 by 24 size and 300 dots per inch unless an option changes that.
    nativetest::document_holder doc(make_picture(24, 33, "Colour.jpg"));
    ASSERT_EQ(save_document_in_format(doc.c, false, false), 0);
    const std::string colour = folder + "/Colour.jpg";
    image_tools::run(
        {"convert", colour, "-quality", "92", "-sampling-factor", "1x1", folder + "/Magick.jpg"});
    image_tools::run({"convert", colour, "-colorspace", "Gray", folder + "/Grey.jpg"});
    image_tools::run({"convert", colour, "-interlace", "JPEG", folder + "/Prog.jpg"});
    // 118 pixels per centimetre times 2.54 is 299.72 per inch, the resolution the table expects
    // once the reader has converted the unit.
    image_tools::run(
        {"convert", colour, "-density", "118", "-units", "PixelsPerCentimeter", folder + "/Cm.jpg"});
    // A file cut inside its headers: the library cannot read it.
    const std::string whole = bytes_of("Colour.jpg");
    std::ofstream(folder + "/Cut.jpg", std::ios::binary).write(whole.data(), 100);
    const struct {
        const char* name;
        bool opens;
        float resolution;
        int message; // of string list 1 when refused; 0 quietly
    } cases[] = {
        {"Magick.jpg", true, 300.0f, 0}, {"Grey.jpg", true, 300.0f, 0}, {"Prog.jpg", true, 300.0f, 0},
        {"Cm.jpg", true, 299.72f, 0},    {"Cut.jpg", false, 0.0f, 445},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        const uint32_t beeps = beep_count();
        canvas* read = nullptr;
        int16_t index = 0;
        EXPECT_EQ(read_document_file(spec_of(k.name), false, true, &read, &index, false, false, false, true),
                  k.opens);
        // For a refused file this pointer is still null, so the holder is given nothing to own.
        nativetest::document_holder back(read);
        if (!k.opens) {
            EXPECT_EQ(read, nullptr);
            if (k.message == 0) {
                EXPECT_EQ(beep_count(), beeps) << "refused quietly";
            }
            canvas* again = nullptr;
            // The refused file is opened a second time, now inside shown_by, which yields the
            // number of the message shown. The first open checked only the result and the null
            // canvas.
            EXPECT_EQ(numbered_messages::shown_by(folder + "/strings.rsr",
                                                  [&] {
                                                      (void)read_document_file(spec_of(k.name), false, true,
                                                                               &again, &index, false, false,
                                                                               false, true);
                                                  }),
                      k.message);
            EXPECT_EQ(again, nullptr);
            // There is no canvas after a refusal, and the checks below dereference it.
            continue;
        }
        EXPECT_NEAR(read->resolution, k.resolution, 0.01f);
        // Both decoders give the same picture but for their rounding.
        int w = 0, h = 0;
        const std::vector<uint32_t> theirs = image_tools::pixels(folder + "/" + k.name, &w, &h);
        // The sizes must match before the buffer is filled: it is allocated from ImageMagick's w
        // and h but receives rows of our canvas.
        ASSERT_EQ(w, read->width);
        ASSERT_EQ(h, read->height);
        std::vector<uint32_t> ours(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y)
            slot_database(read->image_plane)
                ->pb_get(int16_t(y), 0, int16_t(w), ours.data() + size_t(y) * size_t(w));
        for (uint32_t& q : ours)
            q &= 0x00FFFFFFu;
        // Tighter than the 34 dB asked of a lossy save, because both sides decode the same file:
        // 45 dB is an error of about 1.4 levels per sample.
        EXPECT_GE(image_tools::psnr(ours, theirs), 45.0) << "the pixels ImageMagick decodes";
        uint32_t p = 0;
        // Row 10, column 10 lies well inside the picture, and one pixel is enough to tell the grey
        // case from the colour ones.
        slot_database(read->image_plane)->pb_get(10, 10, 1, &p);
        if (std::string(k.name) == "Grey.jpg") {
            EXPECT_EQ(p >> 24, 0u) << "grey pixels have top byte 0 whatever the flag";
            EXPECT_EQ(p >> 16 & 0xFF, p & 0xFF);
        } else {
            EXPECT_EQ(p >> 24, 0xFFu);
        }
    }
}

// A save that fails part way (the disk full) says so and leaves the old file as it was.
TEST_F(JpegDocuments, AFailedSaveKeepsTheOldFile) {
    nativetest::document_holder doc(make_picture(300, 300, "Old.jpg"));
    // Written after the canvas is made and at the very path the save will target, so the save has
    // an existing file to replace.
    std::ofstream(folder + "/Old.jpg") << "the old file";
    // Noise does not compress: the file needs far more than the limit.
    doctest::paint(slot_database(doc.c->image_plane), 300, 300,
                   [](int x, int y) { return doctest::pattern(x, y, 3); });
    const uint32_t beeps = beep_count();
    {
        // The limit lasts only for this block, so the checks after it run without it. 20000 bytes
        // for 90000 pixels leaves under 2 bits a pixel, too little for noise.
        nativetest::file_size_limit limit(20000);
        EXPECT_EQ(save_document_in_format(doc.c, false, false), 1);
    }
    EXPECT_EQ(beep_count(), beeps + 1) << "the failure is reported (a silenced alert beeps)";
    // Comparing the contents, not mere existence, catches a save that truncated or partly
    // overwrote the target before failing.
    EXPECT_EQ(bytes_of("Old.jpg"), "the old file");
    // Old.jpg is the single entry expected in the folder; a partly written file under another name
    // would make it two.
    EXPECT_EQ(
        std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1)
        << "no temporary file is left";
}

} // namespace
