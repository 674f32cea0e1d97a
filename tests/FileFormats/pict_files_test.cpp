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
        return read_with(
            file, [](TQXFile* f, const FSSpec& spec) { return open_pict_document(f, spec, false, false); });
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
        for (uint32_t& p : out)
            p &= 0x00FFFFFFu;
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
        EXPECT_EQ(pict_be16(b, 518), uint16_t(std::lround(k.height / 2.0)))
            << k.name << ": the frame is at 72 per inch";
        const size_t first_row = 634;
        switch (k.form) {
        case pict_written_case::unpacked:
            EXPECT_EQ(Bytes(b.begin() + first_row, b.begin() + first_row + 4),
                      (Bytes{0, uint8_t(doctest::pattern(0, 0, 1) >> 16),
                             uint8_t(doctest::pattern(0, 0, 1) >> 8), uint8_t(doctest::pattern(0, 0, 1))}))
                << k.name << ": alpha, red, green, blue as they are";
            break;
        case pict_written_case::one_length_byte:
            EXPECT_EQ(decode_packbits(b.data() + first_row + 1, b[first_row],
                                      std::vector<uint8_t>(200).data(), 200),
                      b[first_row])
                << k.name;
            break;
        case pict_written_case::two_length_bytes: {
            std::vector<uint8_t> out(size_t(4 * k.width));
            EXPECT_EQ(
                decode_packbits(b.data() + first_row + 2, pict_be16(b, first_row), out.data(), 4 * k.width),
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
            EXPECT_EQ(id, "PICT " + std::to_string(k.width) + " " + std::to_string(k.height) + " 8")
                << k.name;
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
    const int shown =
        numbered_messages::shown_by(path("strings.rsr"), [&] { EXPECT_TRUE(write_pict_file(wide, false)); });
    // The message of its own: 219 tells that a group of layers takes no paint.
    EXPECT_EQ(shown, message_pict_too_wide);
    EXPECT_NE(shown, 219);
    EXPECT_FALSE(std::filesystem::exists(path("wide.pct")));
    dispose_picture(wide);
}

// A picture of direct pixels as other writers lay it out, built here: 3 planes (red, green, blue) or 4
// (alpha first), row bytes 4 a pixel, each row packed whole; the packed length takes two bytes when the
// row bytes are above 250 (the picture players' rule) or, with count_by_length, when the planes' length
// is above 200 (ImageMagick's writer).
struct pict_layout {
    int width, height, planes;
    bool count_by_length;
};

Bytes layout_pict(const pict_layout& k, std::vector<uint32_t>* rgb, std::vector<uint8_t>* alpha) {
    Bytes b(512, 0);
    auto u16 = [&](uint32_t v) {
        b.push_back(uint8_t(v >> 8));
        b.push_back(uint8_t(v));
    };
    auto u32 = [&](uint32_t v) {
        u16(v >> 16);
        u16(v & 0xFFFF);
    };
    auto rect = [&](int t, int l, int bo, int r) {
        u16(uint32_t(t)), u16(uint32_t(l)), u16(uint32_t(bo)), u16(uint32_t(r));
    };
    const int w = k.width, h = k.height;
    u16(0);
    rect(0, 0, h, w);
    u16(0x0011), u16(0x02FF), u16(0x0C00), u32(0xFFFE0000u), u32(72u << 16), u32(72u << 16);
    rect(0, 0, h, w);
    u32(0);
    u16(0x0001), u16(10);
    rect(0, 0, h, w);
    u16(0x009A), u32(0xFF), u16(uint32_t(4 * w) | 0x8000);
    rect(0, 0, h, w);
    u16(0), u16(4), u32(0), u32(72u << 16), u32(72u << 16), u16(16), u16(32), u16(uint32_t(k.planes)), u16(8);
    u32(0), u32(0), u32(0);
    rect(0, 0, h, w);
    rect(0, 0, h, w);
    u16(0x40);
    const bool two = k.count_by_length ? k.planes * w > 200 : 4 * w > 250;
    rgb->clear();
    alpha->clear();
    for (int y = 0; y < h; ++y) {
        std::vector<uint8_t> planes(size_t(k.planes * w));
        for (int x = 0; x < w; ++x) {
            // Runs of three pixels, so that rows hold repeats and literals.
            const uint32_t c = doctest::pattern(x / 3, y, 11) & 0x00FFFFFFu;
            const uint8_t a = uint8_t(x * 7 + y + 1);
            const int first = k.planes - 3;
            if (k.planes == 4) planes[size_t(x)] = a;
            planes[size_t(first * w + x)] = uint8_t(c >> 16);
            planes[size_t((first + 1) * w + x)] = uint8_t(c >> 8);
            planes[size_t((first + 2) * w + x)] = uint8_t(c);
            rgb->push_back(c);
            if (k.planes == 4) alpha->push_back(a);
        }
        std::vector<uint8_t> packed(planes.size() * 2 + 8);
        const int32_t n = encode_packbits(planes.data(), int32_t(planes.size()), packed.data());
        if (two) b.push_back(uint8_t(n >> 8));
        b.push_back(uint8_t(n));
        b.insert(b.end(), packed.begin(), packed.begin() + n);
    }
    if (b.size() & 1) b.push_back(0);
    u16(0x00FF);
    b[512] = uint8_t(b.size() >> 8);
    b[513] = uint8_t(b.size());
    return b;
}

TEST_F(PictFiles, DirectRowsOfEitherLengthRule) {
    std::vector<pict_layout> cases;
    for (int w : {3, 40, 50, 51, 62, 63, 66, 67, 70, 83, 84, 100})
        for (int planes : {3, 4})
            for (bool by_length : {false, true})
                cases.push_back({w, 3, planes, by_length});
    for (const pict_layout& k : cases) {
        const std::string name =
            std::to_string(k.width) + " wide, " + std::to_string(k.planes) + " planes, " +
            (k.count_by_length ? "length sized by the planes" : "length sized by the row bytes");
        std::vector<uint32_t> rgb;
        std::vector<uint8_t> alpha;
        canvas* c = open_bytes(layout_pict(k, &rgb, &alpha));
        ASSERT_NE(c, nullptr) << name;
        EXPECT_EQ(c->width, k.width) << name;
        EXPECT_EQ(hex(pixels_of(c)), hex(rgb)) << name;
        EXPECT_EQ(mask_of(c), alpha) << name;
        dispose_picture(c);
    }
}

// Files written before rows of 201 to 250 bytes named row bytes 252: the length of one byte, as the
// row bytes (4 a pixel) say.
TEST_F(PictFiles, OlderFilesOfOursStillOpen) {
    for (int w : {51, 55, 62}) {
        std::vector<uint32_t> rgb;
        std::vector<uint8_t> alpha;
        const Bytes b = layout_pict({w, 4, 4, false}, &rgb, &alpha);
        EXPECT_EQ(pict_be16(b, 570), uint16_t(4 * w) | 0x8000);
        canvas* c = open_bytes(b);
        ASSERT_NE(c, nullptr) << w;
        EXPECT_EQ(hex(pixels_of(c)), hex(rgb)) << w;
        EXPECT_EQ(mask_of(c), alpha) << w;
        dispose_picture(c);
    }
}

// A picture a pixel across at 300 pixels an inch was written with a frame that rounds to nothing: its
// extended header still gives its size, and it opens.
TEST_F(PictFiles, OlderFilesWithAnEmptyFrameOpen) {
    canvas* c = doctest::make_canvas(3, 1, dir_, "empty frame.pct");
    ASSERT_NE(c, nullptr);
    c->canvas_resolution = 300.0f;
    doctest::paint(slot_database(c->image_plane), 1, 3,
                   [](int x, int y) { return doctest::pattern(x, y, 4) & 0x00FFFFFFu; });
    ASSERT_FALSE(write_pict_file(c, false));
    const std::vector<uint32_t> expected = composite_of(c);
    dispose_picture(c);
    Bytes b = read_file_bytes("empty frame.pct");
    for (size_t at = 518; at < 522; ++at)
        b[at] = 0; // frame bottom and right 0, as written before
    canvas* back = open_bytes(b);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->width, 1);
    EXPECT_EQ(back->height, 3);
    EXPECT_EQ(hex(pixels_of(back)), hex(expected));
    dispose_picture(back);
}

// Canvases saved here open again exactly at every width (each count form), down to a pixel, and at
// 4000 x 3000; the record's row bytes choose the length's size as every reader reads it.
TEST_F(PictFiles, SavedPicturesOpenAgainExactly) {
    struct saved_case {
        int16_t width, height;
        float resolution;
    };
    std::vector<saved_case> cases = {{1, 1, 72},  {1, 1, 300}, {2, 2, 72},   {1, 5, 72},      {5, 1, 300},
                                     {5, 5, 72},  {3, 7, 144}, {13, 9, 72},  {40, 3, 72},     {70, 3, 72},
                                     {83, 2, 72}, {84, 2, 72}, {100, 3, 72}, {4000, 3000, 72}};
    for (int16_t w = 51; w <= 63; ++w)
        cases.push_back({w, 3, 72});
    for (const saved_case& k : cases) {
        const std::string name = std::to_string(k.width) + " x " + std::to_string(k.height) + " at " +
                                 std::to_string(int(k.resolution));
        canvas* c = doctest::make_canvas(k.height, k.width, dir_, "saved.pct");
        ASSERT_NE(c, nullptr);
        c->canvas_resolution = k.resolution;
        auto colour = [](int x, int y) {
            return uint32_t(x * 0x010307u ^ y * 0x070301u ^ (x / 4) << 5) & 0x00FFFFFFu;
        };
        doctest::paint(slot_database(c->image_plane), k.width, k.height, colour);
        ASSERT_FALSE(write_pict_file(c, false)) << name;
        const Bytes b = read_file_bytes("saved.pct");
        const uint16_t row_bytes = pict_be16(b, 570) & 0x3FFF;
        EXPECT_EQ(row_bytes, 4 * k.width > 200 && 4 * k.width <= 250 ? 252 : 4 * k.width) << name;
        EXPECT_GE(pict_be16(b, 518), 1) << name << ": the frame is never empty";
        EXPECT_GE(pict_be16(b, 520), 1) << name;
        if (k.height <= 3 && row_bytes >= 8) {
            // The first row's length: two bytes above 250 row bytes, one byte else; it spans the row.
            const bool two = row_bytes > 250;
            const size_t n = two ? pict_be16(b, 634) : b[634];
            std::vector<uint8_t> out(size_t(4 * k.width));
            EXPECT_EQ(
                decode_packbits(b.data() + 634 + (two ? 2 : 1), int32_t(n), out.data(), int32_t(out.size())),
                int32_t(n))
                << name;
        }
        const std::vector<uint32_t> expected = composite_of(c);
        dispose_picture(c);
        const uint32_t beeps = beep_count();
        canvas* back = open_path(path("saved.pct"));
        EXPECT_EQ(beep_count(), beeps) << name;
        ASSERT_NE(back, nullptr) << name;
        ASSERT_EQ(back->width, k.width) << name;
        ASSERT_EQ(back->height, k.height) << name;
        const std::vector<uint32_t> got = pixels_of(back);
        size_t wrong = 0;
        for (size_t i = 0; i < got.size(); ++i)
            wrong += got[i] != expected[i];
        EXPECT_EQ(wrong, 0u) << name;
        EXPECT_FLOAT_EQ(back->resolution, k.resolution) << name;
        dispose_picture(back);
    }
}

// A header that gives no picture, or a file cut before its header ends, is said to be so; message 11
// (memory) is not the reason.
TEST_F(PictFiles, PicturesWithoutSizeSayWhy) {
    std::vector<uint32_t> rgb;
    std::vector<uint8_t> alpha;
    const Bytes good = layout_pict({8, 2, 3, false}, &rgb, &alpha);
    Bytes no_width = good;
    // The extended header's source rectangle, and the frame, 0 wide.
    no_width[546] = no_width[547] = 0;
    no_width[520] = no_width[521] = 0;
    Bytes too_wide = good;
    too_wide[546] = 0x80;
    too_wide[520] = 0x80;
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {{"no width", no_width},
                 {"more than 32,767 wide", too_wide},
                 {"cut in the header", Bytes(good.begin(), good.begin() + 530)},
                 {"only the 512-byte block", Bytes(512, 0)}};
    for (const auto& k : cases) {
        write_file_bytes("bad.pct", k.bytes);
        canvas* c = nullptr;
        const int shown =
            numbered_messages::shown_by(path("strings.rsr"), [&] { c = open_path(path("bad.pct")); });
        EXPECT_EQ(shown, message_pict_unreadable) << k.name;
        EXPECT_EQ(c, nullptr) << k.name;
        if (c) dispose_picture(c);
    }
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
        for (uint32_t& p : got)
            p &= 0x00FFFFFFu;
        EXPECT_EQ(hex(got), hex(k.few_colours ? few : rgb)) << k.name;
        dispose_picture(c);
    }
}

// A version 1 picture: frame, one-byte opcodes, a 1-bit BitsRect.
Bytes version1_pict(bool unknown_after_first_row) {
    Bytes b(512, 0);
    auto put = [&](std::initializer_list<int> v) {
        for (int x : v)
            b.push_back(uint8_t(x));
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
        for (int i = 7; i >= 0; --i)
            r.push_back((bits >> i) & 1 ? 0u : 0x00FFFFFFu);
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
        for (int i = 0; i < 6 * 5; ++i)
            few.push_back(doctest::pattern(i, i, 9) & 0x00808080u);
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
        return std::any_of(paper.begin(), paper.end(),
                           [](uint32_t p) { return (p & 0x00FFFFFFu) != 0x00FFFFFFu; });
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
            for (int k = 0; k < 3; ++k)
                changed[512 + random() % (changed.size() - 512)] = uint8_t(random());
            check(changed, name + ", changed in round " + std::to_string(round));
        }
    }
}

} // namespace
