// The mixer's files: the pad file written and read back whole (its pixel block may hold line ends), its
// header's lines and what a file without them, or with a damaged or short block, does to the pad; the
// swatch file, its values held to a byte; the default files written at quit and read back at the first
// draw, as across a restart.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/DAR32_14/dar_files.h"
#include "WetMedia/mixer_file.h"
#include "mixer_test_support.h"
#include "support/damaged_bytes.h"
#include "support/pstring.h"

namespace {

namespace fs = std::filesystem;

// Gives a test an empty folder of its own, reachable both as dir_ for plain file access and as the
// volume_ and folder_ pair the mixer's calls take. The swatch table and mixer_files_loaded are
// globals that outlive a test, so SetUp saves or clears them and TearDown puts them back. Tests
// put bytes on disk or straight into the reader, then look at the pad through px and the getters.
class MixerFiles : public mixertest::MixerPadTest {
  protected:
    void SetUp() override {
        MixerPadTest::SetUp();
        // The running test's name is part of the folder name, so two tests of this fixture do not
        // share files.
        dir_ =
            fs::temp_directory_path() /
            ("mixer_files_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before its TearDown may have left; a stale default file
        // would otherwise be found by the fallback test.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // If this fails, the test body is skipped but TearDown still runs. saved_swatches_ is then
        // still empty, so the copy back changes nothing.
        ASSERT_EQ(path_to_folder(dir_.string() + "/", &volume_, &folder_), noErr);
        saved_swatches_.assign(mixer_swatches, mixer_swatches + kMixerSwatches);
        // With 0 a read counts as the automatic one of the first draw and leaves mixer_modified
        // alone; with 1 it counts as a change.
        mixer_files_loaded = 0;
    }
    void TearDown() override {
        std::copy(saved_swatches_.begin(), saved_swatches_.end(), mixer_swatches);
        current_mixer_swatch = -1;
        mixer_files_loaded = 0;
        fs::remove_all(dir_);
        MixerPadTest::TearDown();
    }
    // Read in binary, so carriage returns and line feeds arrive as they lie on disk. A file that
    // cannot be opened gives an empty vector.
    std::vector<uint8_t> file_bytes(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    // Binary mode keeps a line feed from being widened to two bytes on Windows. The stream closes
    // on return, so the bytes are on file before the reader opens it.
    void put_file(const std::string& name, const std::string& text) {
        std::ofstream out(dir_ / name, std::ios::binary);
        out << text;
    }
    // A pad with a pattern every byte value appears in.
    static void pattern_pad() {
        // The product wraps at 32 bits. Row 0, column 1 gives 7 * 0x01030507 = 0x07152331. The low
        // byte is 7 times a running number, and as 7 is odd it passes through all 256 values, line
        // ends included.
        for (int32_t y = 0; y < kMixerPadSize; ++y)
            for (int32_t x = 0; x < kMixerPadSize; ++x)
                px(y, x) = uint32_t(x * 7 + y) * 0x01030507u;
    }
    // A copy in row order, so the pixels can still be compared after the pad itself has been
    // reset.
    static std::vector<uint32_t> pad_pixels() {
        std::vector<uint32_t> out;
        for (int32_t y = 0; y < kMixerPadSize; ++y)
            for (int32_t x = 0; x < kMixerPadSize; ++x)
                out.push_back(px(y, x));
        return out;
    }
    // The background line's 1, 2, 3 is what the tests expect back as 0xFF010203. The text ends
    // with the data line's line feed, so a pixel block can be appended directly.
    static std::string header(const std::string& view,
                              const std::string& size = "Mixer Width: 800,  Mixer Height: 800\n") {
        return "Mixer File Version: 1\n" + view + "Mixer Background -  R: 1, G: 2, B, 3\n" + size +
               "Mixer Image Binary data (AARRGGBB):\n";
    }
    fs::path dir_;
    int16_t volume_ = 0;
    int32_t folder_ = 0;
    std::vector<uint32_t> saved_swatches_;
};

TEST_F(MixerFiles, PadRoundTripKeepsPixelsViewAndBackground) {
    // The first pixel's coverage is a line feed or a carriage return: the block starts right after the
    // data line's own line feed all the same.
    for (uint32_t first : {0x0A000000u, 0x0D0A0D0Au, 0x0D000000u, 0x00000000u}) {
        SCOPED_TRACE(first);
        pattern_pad();
        // Set after pattern_pad, which writes this pixel too.
        px(0, 0) = first;
        // With first 0x0D0A0D0A the block opens with eight line-end bytes in a row; a reader that
        // skipped line ends after the data line would shift the whole picture.
        px(0, 1) = 0x0A0D0A0D;
        // 2, 0.125 and 0.875 are exact both in binary and in six decimals, so the values read back
        // can be compared with plain equality. 0x40, 0x50, 0x60 are the 64, 80, 96 of the header.
        set_mixer_view(2.0f, 0.125f, 0.875f, 0xFF405060, 0);
        const std::vector<uint32_t> written = pad_pixels();
        ASSERT_EQ(write_mixer_file(P("pad.mxp"), volume_, folder_), 1);
        const std::vector<uint8_t> bytes = file_bytes("pad.mxp");
        const std::string expected_head =
            "Mixer File Version: 1\nScale: 2.000000,  PanX: 0.125000, PanY: 0.875000\n"
            "Mixer Background -  R: 64, G: 80, B, 96\n"
            "Mixer Width: 800,  Mixer Height: 800\n"
            "Mixer Image Binary data (AARRGGBB):\n";
        // 800 * 800 pixels of 4 bytes are 2560000. The size is asserted first because the next
        // lines index into bytes up to the end of the header.
        ASSERT_EQ(bytes.size(), expected_head.size() + 2560000);
        EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + long(expected_head.size())), expected_head);
        EXPECT_EQ(bytes[expected_head.size()], uint8_t(first >> 24)) << "most significant byte first";

        // Wipes the pad, so that what is checked below can have come from the file alone.
        mixertest::fresh_pad();
        ASSERT_EQ(read_mixer_file(P("pad.mxp"), volume_, folder_), mixer_read_ok);
        EXPECT_EQ(pad_pixels(), written);
        EXPECT_EQ(get_mixer_scale(), 2.0f);
        float pan[2];
        get_mixer_pan(pan);
        EXPECT_EQ(pan[0], 0.125f);
        EXPECT_EQ(pan[1], 0.875f);
        EXPECT_EQ(get_mixer_background(), 0xFF405060u);
        EXPECT_EQ(mixer_modified, 0) << "the first, automatic read marks nothing";
    }
}

TEST_F(MixerFiles, HeaderLinesDecideWhatIsApplied) {
    // All bytes are alike, so a loaded pixel is 0x11111111 wherever it lies.
    const std::string block(2560000, '\x11');
    struct row {
        const char* what;
        std::string text;
        float scale, pan_x, pan_y;
        uint32_t background;
        bool pixels_loaded;
    };
    // View, background and pixels are judged separately: a refused block does not undo the header
    // lines before it. What no usable line gives is expected as scale 1, pan 0.5 and background
    // 0x00FFFFF0. Numbers within a view line stand alone too: with "inf", 0.7 and "nan" the scale
    // becomes 1, PanX stays 0.7 and PanY becomes 0.5. The block is taken when it is whole and a
    // size line gives 800 by 800.
    const row rows[] = {
        {"whole file", header("Scale: 0.5,  PanX: 0.25, PanY: 1.0\n") + block, 0.5f, 0.25f, 1.0f, 0xFF010203,
         true},
        {"only a view line", "Scale: 4.0,  PanX: 0.0, PanY: 0.0\n", 4.0f, 0.0f, 0.0f, 0x00FFFFF0, false},
        {"another pad's size",
         header("Scale: 1.0,  PanX: 0.5, PanY: 0.5\n", "Mixer Width: 400,  Mixer Height: 800\n") + block,
         1.0f, 0.5f, 0.5f, 0xFF010203, false},
        {"no size line", "Mixer File Version: 1\nMixer Image Binary data (AARRGGBB):\n" + block, 1.0f, 0.5f,
         0.5f, 0x00FFFFF0, false},
        {"a block one byte short", header("Scale: 1.0,  PanX: 0.5, PanY: 0.5\n") + block.substr(1), 1.0f,
         0.5f, 0.5f, 0xFF010203, false},
        {"a block of nothing", header("Scale: 1.0,  PanX: 0.5, PanY: 0.5\n"), 1.0f, 0.5f, 0.5f, 0xFF010203,
         false},
        // A scale the pad cannot show or a pan that is not a number takes the reader's own values.
        {"scale 0", "Scale: 0.0,  PanX: 0.2, PanY: 0.3\n", 1.0f, 0.2f, 0.3f, 0x00FFFFF0, false},
        {"negative scale", "Scale: -2.0,  PanX: 0.2, PanY: 0.3\n", 1.0f, 0.2f, 0.3f, 0x00FFFFF0, false},
        {"scale not a number", "Scale: nan,  PanX: inf, PanY: -nan\n", 1.0f, 0.5f, 0.5f, 0x00FFFFF0, false},
        {"infinite scale", "Scale: inf,  PanX: 0.7, PanY: nan\n", 1.0f, 0.7f, 0.5f, 0x00FFFFF0, false},
        {"pan beyond its range is applied", "Scale: 16.0,  PanX: 3.0, PanY: -1.0\n", 16.0f, 3.0f, -1.0f,
         0x00FFFFF0, false},
        {"a view line cut short", "Scale: 2.0,  Pan\n", 2.0f, 0.5f, 0.5f, 0x00FFFFF0, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        mixertest::fresh_pad();
        // A marker: it stays green when the block is refused and turns to 0x11111111 when it is
        // loaded.
        px(3, 3) = 0xFF00FF00;
        read_mixer_bytes(reinterpret_cast<const uint8_t*>(r.text.data()), r.text.size());
        EXPECT_EQ(get_mixer_scale(), r.scale);
        float pan[2];
        get_mixer_pan(pan);
        EXPECT_EQ(pan[0], r.pan_x);
        EXPECT_EQ(pan[1], r.pan_y);
        EXPECT_EQ(get_mixer_background(), r.background);
        EXPECT_EQ(px(3, 3), r.pixels_loaded ? 0x11111111u : 0xFF00FF00u);
    }
}

TEST_F(MixerFiles, ReadingAfterTheFirstDrawMarksTheMixerChanged) {
    const std::string text = "Scale: 2.0,  PanX: 0.5, PanY: 0.5\n";
    // Stands for a pad whose first draw has already happened, so this read is a change made by the
    // user.
    mixer_files_loaded = 1;
    read_mixer_bytes(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_EQ(mixer_modified, 1);
    // A file with no line the reader knows changes nothing at all.
    mixer_modified = 0;
    const std::string nothing = "hello\nworld\n";
    read_mixer_bytes(reinterpret_cast<const uint8_t*>(nothing.data()), nothing.size());
    EXPECT_EQ(mixer_modified, 0);
    // Still the scale of the first read: falling back to scale 1 belongs to a view line with a bad
    // number, not to a text without a view line.
    EXPECT_EQ(get_mixer_scale(), 2.0f);
}

TEST_F(MixerFiles, DamagedHeadersAndBlocksNeverReadPastTheText) {
    // Every cut of the header, and seeded changes to it, each followed by a block that is whole, short
    // or missing.
    const std::string head = header("Scale: 1.5,  PanX: 0.25, PanY: 0.75\n");
    const std::vector<uint8_t> good(head.begin(), head.end());
    const std::vector<uint8_t> block(2560000, 0x42);
    for (const damaged_bytes::copy& c : damaged_bytes::cuts_and_changes(good, 120, 65)) {
        // Nothing, 2559999 bytes and the full 2560000. The one-byte-short block is the closest
        // miss the length check has to catch.
        for (size_t tail : {size_t(0), block.size() - 1, block.size()}) {
            // A fresh copy for each tail, as the block is appended to it.
            std::vector<uint8_t> bytes = c.bytes;
            bytes.insert(bytes.end(), block.begin(), block.begin() + long(tail));
            mixertest::fresh_pad();
            read_mixer_bytes(bytes.data(), bytes.size());
            const float s = get_mixer_scale();
            // A scale of NaN fails the first comparison as well, since NaN compares false with
            // everything.
            ASSERT_TRUE(s > 0.0f && std::isfinite(s)) << c.what;
            float pan[2];
            get_mixer_pan(pan);
            ASSERT_TRUE(std::isfinite(pan[0]) && std::isfinite(pan[1])) << c.what;
            // With a full block nothing is asked of the pixels, because the damage decides whether
            // the header still lets it load. A short one must leave the last pixel at 0; copying
            // it as far as it goes would put 0x42 bytes there.
            if (tail < block.size()) {
                ASSERT_EQ(px(799, 799), 0u) << c.what << ": a short block is refused";
            }
        }
    }
}

TEST_F(MixerFiles, MissingNamedFileFallsBackToTheDefaultOfItsFolder) {
    unsigned char fallback[64];
    mixer_default_name(fallback, 73);
    // An empty name would make the path below the folder itself instead of a file in it.
    ASSERT_GT(fallback[0], 0);
    // The name is a Pascal string: its length is in byte 0 and its characters start at byte 1.
    const std::string name(reinterpret_cast<const char*>(fallback + 1), fallback[0]);
    // A view line on its own is enough for the read to count as ok.
    put_file(name, "Scale: 8.0,  PanX: 0.5, PanY: 0.5\n");
    EXPECT_EQ(read_mixer_file(P("no such.mxp"), volume_, folder_), mixer_read_ok);
    EXPECT_EQ(get_mixer_scale(), 8.0f);
    fs::remove(dir_ / name);
    // Drops the scale of 8 read above, so the check for 1 below shows that the failed read left
    // the starting view.
    mixertest::fresh_pad();
    EXPECT_EQ(read_mixer_file(P("no such.mxp"), volume_, folder_), mixer_read_cannot_open);
    EXPECT_EQ(get_mixer_scale(), 1.0f);
    EXPECT_EQ(read_mixer_file(nullptr, 0, 0), mixer_read_cancelled) << "no dialog here: as cancelled";
}

TEST_F(MixerFiles, WriteToAFolderThatIsNotThereFailsAndKeepsThePad) {
    px(1, 1) = 0xFF123456;
    // SetUp made no folder "missing", so the file cannot be created; the result is 0 where a
    // written file gives 1.
    EXPECT_EQ(write_mixer_file(P("missing/pad.mxp"), volume_, folder_), 0);
    EXPECT_EQ(px(1, 1), 0xFF123456u);
}

TEST_F(MixerFiles, SwatchLinesAreHeldToAByteAndOthersSkipped) {
    struct row {
        const char* what;
        const char* text;
        uint32_t first, second, last;
    };
    // Lines with three numbers fill the swatches in order, and other lines use up no place: after
    // three unusable lines, "R: 7, G: 8, B: 9" still becomes swatch 0. Values are clamped, not
    // wrapped: 300, -5, 70000 become 255, 0, 255, so 0xFF00FF. Swatches no line reaches keep their
    // starting colours, here 0xF1A710 for the second and 0xFFFFFF for the last.
    const row rows[] = {
        {"one red line", "R: 255, G: 0, B: 0\r\n", 0xFF0000, 0xF1A710, 0xFFFFFF},
        {"a header and two lines", "Swatches: 11\r\nR: 1, G: 2, B: 3\r\nR: 4, G: 5, B: 6\r\n", 0x010203,
         0x040506, 0xFFFFFF},
        {"values beyond a byte", "R: 300, G: -5, B: 70000\nR: 0, G: 256, B: 0\n", 0xFF00FF, 0x00FF00,
         0xFFFFFF},
        {"lines that give fewer numbers", "R: 9, G: 9\nRed\nX: 1, G: 2, B: 3\nR: 7, G: 8, B: 9\n", 0x070809,
         0xF1A710, 0xFFFFFF},
        {"twelve lines: eleven taken",
         "R: 1, G: 1, B: 1\nR: 2, G: 2, B: 2\nR: 3, G: 3, B: 3\nR: 4, G: 4, B: 4\nR: 5, G: 5, B: 5\n"
         "R: 6, G: 6, B: 6\nR: 7, G: 7, B: 7\nR: 8, G: 8, B: 8\nR: 9, G: 9, B: 9\nR: 10, G: 10, B: 10\n"
         "R: 11, G: 11, B: 11\nR: 12, G: 12, B: 12\n",
         0x010101, 0x020202, 0x0B0B0B},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Without this the swatches a row leaves alone would still hold the previous row's
        // colours.
        reset_mixer_swatches();
        put_file("swatches.mxc", r.text);
        ASSERT_EQ(load_mixer_swatches(P("swatches.mxc"), volume_, folder_), mixer_read_ok);
        EXPECT_EQ(get_mixer_swatch(0), r.first);
        EXPECT_EQ(get_mixer_swatch(1), r.second);
        EXPECT_EQ(get_mixer_swatch(10), r.last);
        // A swatch is 0x00RRGGBB. A set top byte would look like the 0xFF000000 that
        // get_mixer_swatch gives for an index past the last swatch.
        for (int i = 0; i < kMixerSwatches; ++i)
            EXPECT_EQ(get_mixer_swatch(i) & 0xFF000000u, 0u);
    }
}

TEST_F(MixerFiles, DamagedSwatchFilesKeepEverySwatchInItsBytes) {
    reset_mixer_swatches();
    // The text to damage is written by the program itself, so the copies start from its real
    // format.
    ASSERT_EQ(save_mixer_swatches(P("good.mxc"), volume_, folder_), 1);
    const std::vector<uint8_t> good = file_bytes("good.mxc");
    for (const damaged_bytes::copy& c : damaged_bytes::cuts_and_changes(good, 300, 121)) {
        std::string text(c.bytes.begin(), c.bytes.end());
        // The reader gets no length here and relies on the terminating zero, which c_str supplies.
        // Swatches are not reset between copies; the check holds whichever copy a colour came
        // from.
        read_mixer_swatch_lines(text.c_str());
        for (int i = 0; i < kMixerSwatches; ++i)
            ASSERT_EQ(get_mixer_swatch(i) & 0xFF000000u, 0u) << c.what;
    }
}

TEST_F(MixerFiles, SwatchFileIsWrittenWithCarriageReturnLineFeeds) {
    reset_mixer_swatches();
    // The three channels have the values of line-end characters, yet they must appear as the
    // decimal digits 10, 13, 10.
    store_mixer_swatch(2, 0x0A0D0A);
    ASSERT_EQ(save_mixer_swatches(P("s.mxc"), volume_, folder_), 1);
    const std::vector<uint8_t> bytes = file_bytes("s.mxc");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.substr(0, 14), "Swatches: 11\r\n");
    EXPECT_NE(text.find("R: 10, G: 13, B: 10\r\n"), std::string::npos);
    EXPECT_EQ(get_mixer_swatch(11), 0xFF000000u) << "no twelfth swatch";
}

TEST_F(MixerFiles, DefaultFilesComeBackAsAfterARestart) {
    // The default files as the quit writes them and the first draw reads them, in one folder.
    unsigned char pad_name[64], swatch_name[64];
    mixer_default_name(pad_name, 73);
    mixer_default_name(swatch_name, 74);
    // Called before the edits below, while there is nothing to save. The edited state is then
    // written by the explicit calls, which name the test's own folder.
    ASSERT_EQ(save_mixer_state(), 1) << "nothing changed: nothing written, the quit goes on";
    px(100, 200) = 0xFF00FF00;
    set_mixer_view(4.0f, 0.1f, 0.9f, 0xFF0A0B0C, 0);
    store_mixer_swatch(4, 0x123456);
    ASSERT_EQ(save_mixer_swatches(swatch_name, volume_, folder_), 1);
    ASSERT_EQ(write_mixer_file(pad_name, volume_, folder_), 1);

    // As after a restart: start values, then the first draw's two reads.
    mixertest::fresh_pad();
    // The swatch table is reset separately from the pad; otherwise 0x123456 would still be in
    // memory and prove nothing about the file.
    reset_mixer_swatches();
    ASSERT_EQ(load_mixer_swatches(swatch_name, volume_, folder_), mixer_read_ok);
    ASSERT_EQ(read_mixer_file(pad_name, volume_, folder_), mixer_read_ok);
    EXPECT_EQ(get_mixer_swatch(4), 0x123456u);
    EXPECT_EQ(px(100, 200), 0xFF00FF00u);
    EXPECT_EQ(get_mixer_scale(), 4.0f);
    EXPECT_EQ(get_mixer_background(), 0xFF0A0B0Cu);
    // Reading the defaults at the start must not count as a change, since save_mixer_state writes
    // when something has changed.
    EXPECT_EQ(mixer_modified, 0);
}

} // namespace
