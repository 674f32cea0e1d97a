// PICT files: pictures written here read by ImageMagick and by the reader, the row and band forms of the
// writer, pictures ImageMagick writes (direct and indexed pixels), version 1 pictures and opcodes the
// player does not know, and every truncation and seeded byte changes of small pictures.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <random>

#include "FileFormats/pict_files.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_packbits.h"
#include "Platform/DAR32_14/dar_picture_player.h"
#include "image_file_fixture.h"
#include "support/image_tools.h"
#include "support/numbered_messages.h"

using namespace imagefiles;

namespace {

class PictFiles : public ImageFileFixture {
  protected:
    canvas* open_path(const std::string& file) {
        return read_with(file, [](TQXFile* f, const FSSpec& spec) { return open_pict_document(f, spec, false, false); });
    }
    canvas* open_bytes(const Bytes& bytes) {
        std::filesystem::remove(path("built.pct"));
        write_file_bytes("built.pct", bytes);
        return open_path(path("built.pct"));
    }
    void size_of(const Bytes& bytes, int32_t* height, int32_t* width) {
        write_file_bytes("probe.pct", bytes);
        Bytes name = pstr("probe.pct");
        file_param_block* pb = open_file_block(name.data(), volume_, folder_, 1);
        ASSERT_NE(pb, nullptr);
        get_pict_size(pb, height, width);
        (void)close_file_block(pb);
    }
    // The canvas's composite rows, 0x00RRGGBB.
    static std::vector<uint32_t> composite_of(canvas* c) {
        std::vector<uint32_t> out(size_t(c->width) * c->height);
        for (int16_t y = 0; y < c->height; ++y)
            composite_canvas_row(c, y, 0, c->width, out.data() + size_t(y) * c->width, false);
        for (uint32_t& p : out) p &= 0x00FFFFFFu;
        return out;
    }
};

uint16_t pict_be16(const Bytes& b, size_t at) {
    return uint16_t(b[at] << 8 | b[at + 1]);
}

// Fills the first mask channel (made when missing) with a pattern of its own; the values it holds.
std::vector<uint8_t> give_pict_mask(canvas* c) {
    mask_channel* m = new_mask_channel(c, c, nullptr);
    std::vector<uint8_t> values;
    std::vector<uint32_t> row(size_t(c->width));
    for (int16_t y = 0; y < c->height; ++y) {
        for (int x = 0; x < c->width; ++x) {
            const uint8_t v = uint8_t((x * 5 + y * 3) | 1); // never 0, so that every pixel carries alpha
            row[size_t(x)] = uint32_t(v) << 24;
            values.push_back(v);
        }
        slot_database(m->plane)->pb_put_mask(y, 0, c->width, row.data(), 3, false);
    }
    return values;
}

struct pict_written_case {
    const char* name;
    int16_t width, height;
    bool mask;
    enum row_form { unpacked, one_length_byte, two_length_bytes } form;
    int bands;
};

TEST_F(PictFiles, PicturesWrittenHereOpenInImageMagickAndHere) {
    const pict_written_case cases[] = {
        {"1 pixel wide: rows unpacked", 1, 5, false, pict_written_case::unpacked, 1},
        {"50 wide: one length byte", 50, 3, false, pict_written_case::one_length_byte, 1},
        {"62 wide: two length bytes (row bytes 252)", 62, 3, false, pict_written_case::two_length_bytes, 1},
        {"63 wide: two length bytes", 63, 3, true, pict_written_case::two_length_bytes, 1},
        {"256 x 300 with a mask: two bands", 256, 300, true, pict_written_case::two_length_bytes, 2},
        {"256 x 300: two bands", 256, 300, false, pict_written_case::two_length_bytes, 2},
    };
    for (const pict_written_case& k : cases) {
        canvas* c = doctest::make_canvas(k.height, k.width, dir_, "written.pct");
        ASSERT_NE(c, nullptr);
        c->canvas_resolution = 144.0f;
        const std::vector<uint8_t> mask = k.mask ? give_pict_mask(c) : std::vector<uint8_t>{};
        ASSERT_FALSE(write_pict_file(c, false)) << k.name;
        const Bytes b = read_file_bytes("written.pct");
        EXPECT_EQ(pict_be16(b, 512), uint16_t(b.size())) << k.name << ": the size is the file's length";
        EXPECT_EQ(pict_be16(b, 518), uint16_t(std::lround(k.height / 2.0))) << k.name << ": the frame is at 72 per inch";
        const size_t first_row = 634;
        switch (k.form) {
        case pict_written_case::unpacked:
            EXPECT_EQ(Bytes(b.begin() + first_row, b.begin() + first_row + 4),
                      (Bytes{0, uint8_t(doctest::pattern(0, 0, 1) >> 16), uint8_t(doctest::pattern(0, 0, 1) >> 8),
                             uint8_t(doctest::pattern(0, 0, 1))}))
                << k.name << ": alpha, red, green, blue as they are";
            break;
        case pict_written_case::one_length_byte:
            EXPECT_EQ(decode_packbits(b.data() + first_row + 1, b[first_row], std::vector<uint8_t>(200).data(), 200),
                      b[first_row])
                << k.name;
            break;
        case pict_written_case::two_length_bytes: {
            std::vector<uint8_t> out(size_t(4 * k.width));
            EXPECT_EQ(decode_packbits(b.data() + first_row + 2, pict_be16(b, first_row), out.data(), 4 * k.width),
                      pict_be16(b, first_row))
                << k.name;
            break;
        }
        }
        if (k.bands == 2) {
            // The second band's record: its destination rectangle (256, 0, 300, 256).
            const Bytes dst = {0x01, 0x00, 0x00, 0x00, 0x01, 0x2C, 0x01, 0x00};
            EXPECT_NE(std::search(b.begin() + 700, b.end(), dst.begin(), dst.end()), b.end()) << k.name;
        }
        const std::vector<uint32_t> expected = composite_of(c);
        canvas* back = open_path(path("written.pct"));
        ASSERT_NE(back, nullptr) << k.name;
        {
        EXPECT_EQ(back->width, k.width);
        EXPECT_EQ(back->height, k.height);
        EXPECT_EQ(hex(pixels_of(back)), hex(expected)) << k.name;
        EXPECT_EQ(mask_of(back), mask) << k.name;
        EXPECT_FLOAT_EQ(back->resolution, 144.0f) << k.name;
        dispose_picture(back);
        }
        // ImageMagick's reader takes no unpacked direct rows (row bytes below 8), and it reads a
        // two-byte length from row bytes of 201 on, where picture players read one up to 250.
        if (image_tools::have_imagemagick() && k.form == pict_written_case::two_length_bytes) {
            std::string id, raw;
            ASSERT_TRUE(image_tools::run({"identify", "-format", "%m %w %h %z", path("written.pct")}, &id));
            EXPECT_EQ(id, "PICT " + std::to_string(k.width) + " " + std::to_string(k.height) + " 8") << k.name;
            ASSERT_TRUE(image_tools::run({"convert", path("written.pct"), "-depth", "8", "rgb:-"}, &raw));
            ASSERT_EQ(raw.size(), expected.size() * 3) << k.name;
            size_t wrong = 0;
            for (size_t i = 0; i < expected.size(); ++i) {
                const auto* q = reinterpret_cast<const uint8_t*>(raw.data()) + i * 3;
                wrong += (uint32_t(q[0]) << 16 | uint32_t(q[1]) << 8 | q[2]) != expected[i];
            }
            EXPECT_EQ(wrong, 0u) << k.name;
            if (k.width == 256 && !k.mask)
                std::filesystem::copy_file(path("written.pct"), image_tools::kept_file("written.pct"),
                                           std::filesystem::copy_options::overwrite_existing);
        }
        dispose_picture(c);
    }
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick (convert, identify) is not installed";
}

TEST_F(PictFiles, RefusedSizesWriteNothing) {
    canvas* wide = doctest::make_canvas(2, 4096, dir_, "wide.pct");
    const int shown = numbered_messages::shown_by(path("strings.rsr"), [&] { EXPECT_TRUE(write_pict_file(wide, false)); });
    // The message of its own: 219 tells that a group of layers takes no paint.
    EXPECT_EQ(shown, message_pict_too_wide);
    EXPECT_NE(shown, 219);
    EXPECT_FALSE(std::filesystem::exists(path("wide.pct")));
    dispose_picture(wide);
}

struct pict_magick_case {
    const char* name;
    std::vector<std::string> options;
    bool few_colours;
};

TEST_F(PictFiles, PicturesImageMagickWritesOpenWithItsPixels) {
    if (!image_tools::have_imagemagick()) GTEST_SKIP() << "ImageMagick (convert, identify) is not installed";
    const int w = 41, h = 19;
    std::vector<uint32_t> rgb, few;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            rgb.push_back(doctest::pattern(x, y, 3));
            few.push_back(doctest::pattern(x, y, 3) & 0x00C0C0C0u);
        }
    write_ppm(path("rgb.ppm"), rgb, w, h);
    write_ppm(path("few.ppm"), few, w, h);
    const pict_magick_case cases[] = {
        {"direct pixels", {}, false},
        {"indexed pixels", {"-type", "Palette"}, true},
    };
    for (const pict_magick_case& k : cases) {
        std::vector<std::string> args = {"convert", path(k.few_colours ? "few.ppm" : "rgb.ppm")};
        args.insert(args.end(), k.options.begin(), k.options.end());
        args.push_back(path("magick.pct"));
        ASSERT_TRUE(image_tools::run(args)) << k.name;
        canvas* c = open_path(path("magick.pct"));
        ASSERT_NE(c, nullptr) << k.name;
        EXPECT_EQ(c->width, w);
        EXPECT_EQ(c->height, h);
        std::vector<uint32_t> got = pixels_of(c);
        for (uint32_t& p : got) p &= 0x00FFFFFFu;
        EXPECT_EQ(hex(got), hex(k.few_colours ? few : rgb)) << k.name;
        dispose_picture(c);
    }
}

// A version 1 picture: frame, one-byte opcodes, a 1-bit BitsRect.
Bytes version1_pict(bool unknown_after_first_row) {
    Bytes b(512, 0);
    auto put = [&](std::initializer_list<int> v) {
        for (int x : v) b.push_back(uint8_t(x));
    };
    put({0, 0, 0, 10, 0, 20, 0, 13, 0, 28}); // size, frame 10, 20, 13, 28: 3 rows of 8
    put({0x11, 0x01});                       // version 1
    put({0xA0, 0x00, 0x82});                 // a short comment
    if (unknown_after_first_row) {
        put({0x90, 0, 1, 0, 10, 0, 20, 0, 11, 0, 28}); // BitsRect: row bytes 1, bounds 10, 20, 11, 28
        put({0, 10, 0, 20, 0, 11, 0, 28, 0, 10, 0, 20, 0, 11, 0, 28, 0, 0});
        put({0xF0});
        put({0x77}); // no opcode of the player: the picture ends here
    }
    put({0x90, 0, 1, 0, 10, 0, 20, 0, 13, 0, 28}); // BitsRect: row bytes 1, bounds 10, 20, 13, 28
    put({0, 10, 0, 20, 0, 13, 0, 28, 0, 10, 0, 20, 0, 13, 0, 28, 0, 0});
    put({0xF0, 0x0F, 0xAA});
    put({0xFF});
    return b;
}

TEST_F(PictFiles, VersionOnePicturesAndUnknownOpcodes) {
    auto row_of = [](uint8_t bits) {
        std::vector<uint32_t> r;
        for (int i = 7; i >= 0; --i) r.push_back((bits >> i) & 1 ? 0u : 0x00FFFFFFu);
        return r;
    };
    std::vector<uint32_t> all;
    for (uint8_t bits : {0xF0, 0x0F, 0xAA}) {
        const auto r = row_of(bits);
        all.insert(all.end(), r.begin(), r.end());
    }
    canvas* c = open_bytes(version1_pict(false));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->width, 8);
    EXPECT_EQ(c->height, 3);
    EXPECT_FLOAT_EQ(c->resolution, 72.0f);
    EXPECT_EQ(hex(pixels_of(c)), hex(all));
    dispose_picture(c);
    c = open_bytes(version1_pict(true));
    ASSERT_NE(c, nullptr);
    std::vector<uint32_t> first_only = row_of(0xF0);
    first_only.resize(24, 0x00FFFFFFu);
    EXPECT_EQ(hex(pixels_of(c)), hex(first_only)) << "the rows after the unknown opcode stay white";
    dispose_picture(c);
    int32_t height = 0, width = 0;
    size_of(version1_pict(false), &height, &width);
    EXPECT_EQ(height, 3);
    EXPECT_EQ(width, 8);
}

TEST_F(PictFiles, DamagedPicturesNeverCrash) {
    std::vector<Bytes> files = {version1_pict(false), version1_pict(true)};
    canvas* c = doctest::make_canvas(7, 9, dir_, "small.pct");
    (void)give_pict_mask(c);
    ASSERT_FALSE(write_pict_file(c, false));
    files.push_back(read_file_bytes("small.pct"));
    dispose_picture(c);
    if (image_tools::have_imagemagick()) {
        std::vector<uint32_t> few;
        for (int i = 0; i < 6 * 5; ++i) few.push_back(doctest::pattern(i, i, 9) & 0x00808080u);
        write_ppm(path("few.ppm"), few, 6, 5);
        ASSERT_TRUE(image_tools::run({"convert", path("few.ppm"), "-type", "Palette", path("few.pct")}));
        files.push_back(read_file_bytes("few.pct"));
    }
    std::mt19937 random(99);
    // A canvas (rows the picture does not reach stay white) or a refusal that says why; alerts are
    // silenced, so each message shown is a beep.
    // The player's in-memory form: the picture after the 512-byte block, played from its handle's bytes
    // alone, never past them; whether it drew anything.
    auto play_held = [](const Bytes& bytes) {
        if (bytes.size() <= 512) return false;
        const std::vector<uint8_t> held(bytes.begin() + 512, bytes.end());
        std::vector<uint32_t> paper(size_t(16) * 16, 0x00FFFFFFu);
        picture_port port{paper.data(), Rect{0, 0, 16, 16}};
        draw_picture(held.data(), int32_t(held.size()), Rect{0, 0, 16, 16}, port);
        return std::any_of(paper.begin(), paper.end(), [](uint32_t p) { return (p & 0x00FFFFFFu) != 0x00FFFFFFu; });
    };
    auto check = [&](const Bytes& bytes, const std::string& what) {
        const uint32_t beeps = beep_count();
        if (canvas* d = open_bytes(bytes))
            dispose_picture(d);
        else
            EXPECT_GT(beep_count(), beeps) << what << ": a refusal says why";
        int32_t h = 0, w = 0;
        size_of(bytes, &h, &w);
        (void)play_held(bytes);
    };
    for (size_t f = 0; f < files.size(); ++f) {
        const Bytes& good = files[f];
        const std::string name = "picture " + std::to_string(f);
        EXPECT_TRUE(play_held(good)) << name << ": the whole picture draws";
        for (size_t n = 0; n < good.size(); ++n)
            check(Bytes(good.begin(), good.begin() + long(n)), name + ", cut at " + std::to_string(n));
        for (int round = 0; round < 80; ++round) {
            Bytes changed = good;
            // The changes fall in the picture, not the 512-byte block that reading skips.
            for (int k = 0; k < 3; ++k) changed[512 + random() % (changed.size() - 512)] = uint8_t(random());
            check(changed, name + ", changed in round " + std::to_string(round));
        }
    }
}

} // namespace
