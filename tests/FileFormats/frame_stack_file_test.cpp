// Frame stack files: the header field by field in both byte orders, the four storage kinds, frames written
// and read back, damaged and cut files refused with the reason, and failed writes that leave the file
// (or the file they were to replace) as it was.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Base/current_document.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "support/alert_templates.h"
#include "FileFormats/frame_stack_file.h"
#include "FileFormats/frame_stack_pixels.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/Win32/win32.h"
#include "doc_fixture.h"
#include "native_test_support.h"

namespace {

using bytes = std::vector<uint8_t>;

// A file that cannot be opened gives an empty vector, the same as an empty file, so callers
// compare sizes or contents with what they expect.
bytes read_file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Truncating matters where one name is written again and again: a shorter file must not keep the
// tail of the longer one before it. The stream closes on return, so the bytes are in the file
// before the code under test opens it.
void write_file_bytes(const std::string& path, const bytes& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

// The result is in row order: pixel (x, y) lies at y * width + x, with no padding between rows.
std::vector<uint32_t> read_pixels(picture* pic) {
    std::vector<uint32_t> out(size_t(pic->height) * size_t(pic->width));
    for (int16_t v = 0; v < pic->height; ++v)
        slot_database(pic->image_plane)
            ->pb_get(v, 0, pic->width, out.data() + size_t(v) * size_t(pic->width));
    return out;
}

// Every byte of a pixel value, top byte included, differs from pixel to pixel.
uint32_t full_pattern(int x, int y, uint32_t seed) {
    // The top byte comes from the position and seed, cut to 8 bits: x 1, y 2, seed 3 give 37 + 22
    // + 3 = 62, so 0x3E is ORed in above the colour.
    return doctest::pattern(x, y, seed) | (uint32_t(x * 37 + y * 11 + seed) & 0xFF) << 24;
}

// Gives each test a folder of its own, addressed both as a path for the standard library and as
// volume and folder numbers for the frame stack calls. Canvases belong to the test bodies, whose
// holders are gone by the time TearDown runs; current_canvas is therefore cleared there so that it
// does not point at a freed canvas.
class FrameStackFile : public ::testing::Test {
  protected:
    void SetUp() override {
        doctest::ensure_library();
        dir_ = doctest::make_temp_folder("frame_stack");
        ASSERT_FALSE(dir_.empty());
        ASSERT_EQ(path_to_folder(dir_, &volume_, &folder_), noErr);
    }
    void TearDown() override {
        current_canvas = nullptr;
        std::filesystem::remove_all(dir_);
    }
    std::string path(const std::string& name) const { return dir_ + "/" + name; }
    // Builds a Pascal string: a length byte, then the characters, with no terminator. "be.fs"
    // becomes 5 followed by its five letters. The length has to fit in one byte, so a name may
    // have at most 255 characters.
    static bytes pname(const std::string& name) {
        bytes p(name.size() + 1);
        p[0] = uint8_t(name.size());
        std::memcpy(p.data() + 1, name.data(), name.size());
        return p;
    }
    bool create(const std::string& name, int16_t height, int16_t width, int16_t kind, int32_t count = 0) {
        return create_frame_stack_file(pname(name).data(), volume_, folder_, height, width, kind, count);
    }
    // Opens with two layers and slot 1 current, the higher of the two valid slots. The reason for
    // a refusal is passed back through why when the caller asks for it.
    frame_stack* open(const std::string& name, frame_stack_open_error* why = nullptr) {
        return open_frame_stack(pname(name).data(), volume_, folder_, true, 2, 1, why);
    }
    // Disposing comes first because it still needs the structure; the block that holds the
    // structure is then freed separately.
    static void close(frame_stack* stack) {
        dispose_frame_stack(stack);
        free_ptr(reinterpret_cast<Ptr>(stack));
    }
    // This is a running count, so tests note it beforehand and check the difference.
    int messages() const { return layer_alerts_shown(nullptr); }

    std::string dir_;
    int16_t volume_ = 0;
    int32_t folder_ = 0;
};

// Takes each storage kind through write, append, close, reopen and read. Lossy kinds cannot return
// the painted pixels, so the expected frames are the painted ones packed and unpacked in memory;
// the exact packed values are checked in PixelPackingOfTheKinds.
TEST_F(FrameStackFile, FramesOfEveryKindComeBackAsTheirPackingPromises) {
    constexpr int16_t kHeight = 5, kWidth = 7;
    struct row {
        int16_t kind;
        int32_t frame_size;
    };
    // A frame has 5 * 7 = 35 pixels, at 4, 2, 1 and 1 bytes a pixel.
    const row rows[] = {
        {frame_kind_full, 140}, {frame_kind_555, 70}, {frame_kind_cube, 35}, {frame_kind_grey, 35}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.kind);
        const std::string name = "kind" + std::to_string(r.kind) + ".fs";
        ASSERT_TRUE(create(name, kHeight, kWidth, r.kind));
        doctest::canvas_holder doc(doctest::make_canvas(kHeight, kWidth));
        current_canvas = doc.c;
        frame_stack* stack = open(name);
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->header.frame_size, r.frame_size);
        stack->document = doc.c;
        // Three frames of different pictures, each appended after it was written.
        std::vector<std::vector<uint32_t>> expected;
        // The frame index is seed - 1, which equals the frame count at that moment. write_frame
        // accepts this one index past the last frame, and append_frame_slot then raises the count
        // to take the frame in.
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            doctest::paint(slot_database(doc.c->image_plane), kWidth, kHeight,
                           [seed](int x, int y) { return full_pattern(x, y, seed); });
            std::vector<uint32_t> pixels = read_pixels(doc.c);
            std::vector<uint8_t> packed(size_t(r.frame_size));
            // The whole picture is packed as if it were one row, which matches the file because
            // frames are stored without padding between rows.
            pack_frame_row(r.kind, false, pixels.data(), packed.data(), kHeight * kWidth);
            std::vector<uint32_t> back(pixels.size());
            unpack_frame_row(r.kind, false, packed.data(), back.data(), kHeight * kWidth);
            expected.push_back(back);
            // Set by hand so that the check after the write shows write_frame clearing it.
            doc.c->thumbnails_dirty = 1;
            ASSERT_TRUE(write_frame(stack, int32_t(seed - 1), doc.c));
            EXPECT_EQ(doc.c->thumbnails_dirty, 0);
            ASSERT_TRUE(append_frame_slot(stack));
        }
        EXPECT_EQ(stack->header.frame_count, 3);
        close(stack);
        // The file is the 20-byte header and three frames, nothing more: 440 bytes for the full
        // kind.
        EXPECT_EQ(read_file_bytes(path(name)).size(), size_t(20 + 3 * r.frame_size));

        frame_stack* reopened = open(name);
        ASSERT_NE(reopened, nullptr);
        EXPECT_EQ(reopened->header.frame_count, 3);
        // A separate picture receives the frames, so the pixels compared come from the file and
        // not from what is left on the canvas.
        picture* target = new_picture(kHeight, kWidth, 0);
        for (int32_t i = 0; i < 3; ++i) {
            ASSERT_TRUE(read_frame(reopened, i, target));
            EXPECT_EQ(read_pixels(target), expected[size_t(i)]) << "frame " << i;
        }
        // Index 3 equals the count: it could be written, but there is no frame there to read.
        EXPECT_FALSE(read_frame(reopened, 3, target));
        EXPECT_FALSE(read_frame(reopened, -1, target));
        // The target still holds frame 2, the last one read, so it is compared with the picture of
        // seed 3. This check bypasses the pack and unpack round trip that the expected values went
        // through.
        if (r.kind == frame_kind_full) {
            // Kind 1 keeps every bit, top byte included.
            doctest::paint(slot_database(doc.c->image_plane), kWidth, kHeight,
                           [](int x, int y) { return full_pattern(x, y, 3); });
            EXPECT_EQ(read_pixels(target), read_pixels(doc.c));
        }
        dispose_picture(target);
        close(reopened);
    }
}

TEST_F(FrameStackFile, PixelPackingOfTheKinds) {
    struct row {
        const char* what;
        int16_t kind;
        uint32_t pixel;
        uint32_t stored; // the packed value
        uint32_t back;
    };
    // Worked values: for 555, 0x0810F8 gives the levels 1, 2 and 31, so 1 << 10 | 2 << 5 | 31 =
    // 0x045F, and 31 expands to 0xFF. Cube levels count down from white in steps of 51: 0x80 takes
    // level 2, index 86, and returns as 255 - 2 * 51 = 0x99. The grey of 0x10, 0x20, 0x30 is their
    // mean, 0x20.
    const row rows[] = {
        {"full keeps everything", frame_kind_full, 0x12345678, 0x12345678, 0x12345678},
        {"555 white with top bit", frame_kind_555, 0x80FFFFFF, 0xFFFF, 0xFFFFFFFF},
        {"555 keeps only the top bit", frame_kind_555, 0x7F0810F8, 0x045F, 0x000810FF},
        {"cube white is index 0", frame_kind_cube, 0x00FFFFFF, 0, 0xFFFFFFFF},
        {"cube black is stored as 255", frame_kind_cube, 0x00000000, 255, 0xFF000000},
        {"cube mid grey", frame_kind_cube, 0x00808080, 2 * 36 + 2 * 6 + 2, 0xFF999999},
        {"grey has a clear top byte", frame_kind_grey, 0xFF102030, 0x20, 0x00202020},
        {"grey rounds up a third", frame_kind_grey, 0x00000001, 0, 0},
        {"grey of white", frame_kind_grey, 0x00FFFFFF, 255, 0x00FFFFFF},
    };
    for (const row& r : rows) {
        uint8_t packed[4]{};
        pack_frame_row(r.kind, false, &r.pixel, packed, 1);
        // Puts the value together low byte first, the order the packing uses when its big-endian
        // argument is false.
        const uint32_t stored = r.kind == frame_kind_full
                                    ? uint32_t(packed[0] | packed[1] << 8 | packed[2] << 16 | packed[3] << 24)
                                : r.kind == frame_kind_555 ? uint32_t(packed[0] | packed[1] << 8)
                                                           : packed[0];
        EXPECT_EQ(stored, r.stored) << r.what;
        uint32_t back = 0;
        unpack_frame_row(r.kind, false, packed, &back, 1);
        EXPECT_EQ(back, r.back) << r.what;
    }
    // Every 5-bit level expands so that 31 reaches 255; a damaged cube index past the cube stays in range.
    uint16_t full = 0x7FFF;
    uint32_t out = 0;
    unpack_row_555(&full, &out, 1);
    EXPECT_EQ(out, 0x00FFFFFFu);
    // The cube's own indices end at 5 * 36 + 5 * 6 + 5 = 215. For 250 the red level would be 250 /
    // 36 = 6, and 255 - 6 * 51 is negative, so red has to stop at 0 and not wrap round.
    uint8_t damaged = 250;
    unpack_row_cube(&damaged, &out, 1);
    EXPECT_EQ(out >> 24, 0xFFu);
    EXPECT_EQ((out >> 16) & 0xFF, 0u);
}

TEST_F(FrameStackFile, ABigEndianFileReadsAndStaysBigEndian) {
    // Two frames of 1 x 2 pixels of kind 2, then of kind 1, written by hand with marker 0.
    struct row {
        int16_t kind;
        bytes frames;
        std::vector<uint32_t> first;
    };
    // In big-endian 555, FC 00 is the top bit with red 31, read as 0xFFFF0000, and 03 E0 is green
    // 31, read as 0x0000FF00.
    const row rows[] = {
        {frame_kind_555, {0xFC, 0x00, 0x03, 0xE0, 0x00, 0x1F, 0x80, 0x00}, {0xFFFF0000, 0x0000FF00}},
        {frame_kind_full,
         {0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0, 0, 0, 1, 0, 0, 0, 2},
         {0x11223344, 0x55667788}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.kind);
        const int32_t frame_size = 2 * frame_kind_bytes(r.kind);
        // The fields in order are count 2 (4 bytes), height 1, width 2, marker 0 and kind (2 bytes
        // each), then header size 20 and frame size (4 bytes each).
        bytes file = {
            0, 0, 0, 2, 0, 1, 0, 2, 0, 0, 0, uint8_t(r.kind), 0, 0, 0, 20, 0, 0, 0, uint8_t(frame_size)};
        file.insert(file.end(), r.frames.begin(), r.frames.end());
        write_file_bytes(path("be.fs"), file);
        doctest::canvas_holder doc(doctest::make_canvas(1, 2));
        current_canvas = doc.c;
        frame_stack* stack = open("be.fs");
        ASSERT_NE(stack, nullptr);
        EXPECT_EQ(stack->header.byte_order, kFrameStackBigEndian);
        EXPECT_EQ(stack->header.frame_count, 2);
        stack->document = doc.c;
        ASSERT_TRUE(read_frame(stack, 0, doc.c));
        EXPECT_EQ(read_pixels(doc.c), r.first);
        // Frame 0 written back to frame 1 and a frame appended: the file stays big-endian throughout.
        ASSERT_TRUE(write_frame(stack, 1, doc.c));
        ASSERT_TRUE(append_frame_slot(stack));
        close(stack);
        bytes after = read_file_bytes(path("be.fs"));
        // Only two frames were ever written, yet the file has room for three: appending a slot
        // lengthens the file to match the new count.
        ASSERT_EQ(after.size(), size_t(20 + 3 * frame_size));
        EXPECT_EQ(bytes(after.begin(), after.begin() + 4), (bytes{0, 0, 0, 3}));
        // Frame 1 must now hold the original bytes of frame 0. Had the write swapped the order,
        // the first 555 pixel would be 00 FC and not FC 00.
        EXPECT_EQ(bytes(after.begin() + 20 + frame_size, after.begin() + 20 + 2 * frame_size),
                  bytes(r.frames.begin(), r.frames.begin() + frame_size));
    }
}

TEST_F(FrameStackFile, DamagedAndCutFilesAreRefusedWithTheReason) {
    // A good header: 2 frames of 2 x 3 pixels of kind 4, little-endian, with both frames present.
    const bytes good = {2, 0, 0, 0, 2, 0, 3, 0, 0xFF, 0xFF, 4, 0, 20, 0, 0, 0, 6, 0, 0, 0};
    // Returns a copy of the good header with the given bytes laid over it from offset at, followed
    // by frame data. The default of 12 bytes is two whole frames of 6, so unless a row asks for
    // another length, the changed field is what is wrong.
    auto with = [&](size_t at, std::initializer_list<uint8_t> values, size_t frame_bytes = 12) {
        bytes b = good;
        size_t i = at;
        for (uint8_t v : values)
            b[i++] = v;
        b.resize(20 + frame_bytes, 0x40);
        return b;
    };
    using E = frame_stack_open_error;
    struct row {
        const char* what;
        bytes file;
        E why;
    };
    // Some limits in numbers: a frame size of 5 is less than the 2 * 3 * 1 = 6 bytes its pixels
    // take, and 11 bytes of frame data are one short of the two frames the count promises.
    const row rows[] = {
        {"empty file", {}, E::short_header},
        {"header cut", bytes(good.begin(), good.begin() + 12), E::short_header},
        {"marker neither order", with(8, {0xFF, 0x00}), E::bad_marker},
        {"storage kind 0", with(10, {0, 0}), E::bad_kind},
        {"storage kind 5", with(10, {5, 0}), E::bad_kind},
        {"height 0", with(4, {0, 0}), E::bad_size},
        {"negative width", with(6, {0xFF, 0xFF}), E::bad_size},
        {"header size 24", with(12, {24}), E::bad_size},
        {"frame size short of the pixels", with(16, {5}), E::bad_frame_size},
        {"frame size beyond 32 bits", with(16, {6, 0, 0, 0x80}), E::bad_frame_size},
        {"negative count", with(0, {0xFF, 0xFF, 0xFF, 0xFF}), E::bad_count},
        {"second frame cut", with(0, {2}, 11), E::bad_count},
        {"count beyond the file", with(0, {0, 0, 0, 0x10}), E::bad_count},
    };
    doctest::canvas_holder doc(doctest::make_canvas(2, 3));
    current_canvas = doc.c;
    for (const row& r : rows) {
        write_file_bytes(path("bad.fs"), r.file);
        // Starts as none, so the check passes only when the failed open reports its reason.
        frame_stack_open_error why = E::none;
        frame_stack* stack = open("bad.fs", &why);
        EXPECT_EQ(stack, nullptr) << r.what;
        EXPECT_EQ(why, r.why) << r.what;
        if (stack) close(stack);
        // Refusing a file leaves it as it was.
        EXPECT_EQ(read_file_bytes(path("bad.fs")), r.file) << r.what;
    }
    // Control case: the same helper with an unchanged count of 2 must open, which shows that the
    // refusals above come from the damage and not from the base header or the canvas.
    write_file_bytes(path("bad.fs"), with(0, {2}));
    frame_stack* stack = open("bad.fs");
    ASSERT_NE(stack, nullptr) << "the good file of the table opens";
    close(stack);

    // A missing file is not made by trying to open it.
    frame_stack_open_error why = E::none;
    EXPECT_EQ(open("missing.fs", &why), nullptr);
    EXPECT_EQ(why, E::cannot_open);
    EXPECT_FALSE(std::filesystem::exists(path("missing.fs")));
}

TEST_F(FrameStackFile, FailedWritesLeaveTheGoodFileWhole) {
    const alert_templates::scoped_file alerts({6, 146});
    constexpr int16_t kHeight = 40, kWidth = 50; // 8,000 bytes a frame of kind 1
    ASSERT_TRUE(create("movie.fs", kHeight, kWidth, frame_kind_full));
    doctest::canvas_holder doc(doctest::make_canvas(kHeight, kWidth));
    current_canvas = doc.c;
    frame_stack* stack = open("movie.fs");
    ASSERT_NE(stack, nullptr);
    stack->document = doc.c;
    // Frame 0 makes the file 20 + 8,000 bytes; this is the state that the failures below must
    // preserve.
    ASSERT_TRUE(write_frame(stack, 0, doc.c));
    ASSERT_TRUE(append_frame_slot(stack));
    const bytes before = read_file_bytes(path("movie.fs"));
    {
        // The disk fills: neither the next frame nor a longer file fits, and the header keeps its count.
        nativetest::file_size_limit limit(before.size() + 100);
        // Frame 1 is a valid index to write here, so the refusal comes from the missing space: the
        // frame would end at byte 16,020, far past the limit. The failed write and the failed
        // append show one message each.
        int shown = messages();
        doc.c->thumbnails_dirty = 1;
        EXPECT_FALSE(write_frame(stack, 1, doc.c));
        EXPECT_EQ(doc.c->thumbnails_dirty, 1) << "the canvas keeps the frame that could not be stored";
        EXPECT_FALSE(append_frame_slot(stack));
        EXPECT_EQ(stack->header.frame_count, 1);
        EXPECT_EQ(messages(), shown + 2);

        // Creating a stack anew over the good file fails part way: the good file is untouched and no
        // temporary file is left beside it.
        nativetest::file_size_limit tiny(10);
        // Ten bytes do not even hold the 20-byte header.
        shown = messages();
        EXPECT_FALSE(create("movie.fs", kHeight, kWidth, frame_kind_full));
        EXPECT_EQ(messages(), shown + 1);
    }
    close(stack);
    bytes after = read_file_bytes(path("movie.fs"));
    // The failed frame write may have left part of a frame past the old end, so only the bytes
    // that were there before are compared.
    after.resize(before.size());
    EXPECT_EQ(after, before);
    size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1u);

    // Created anew with room, the old file is replaced by an empty stack.
    ASSERT_TRUE(create("movie.fs", 2, 2, frame_kind_grey));
    // An empty stack is a header alone: count 0, 2 x 2 pixels, little-endian marker, kind 4,
    // header size 20 and a frame size of 4.
    EXPECT_EQ(read_file_bytes(path("movie.fs")),
              (bytes{0, 0, 0, 0, 2, 0, 2, 0, 0xFF, 0xFF, 4, 0, 20, 0, 0, 0, 4, 0, 0, 0}));
}

// A stack made anew over an earlier file saves through a link at its name, keeps the earlier file's mode
// and takes away a temporary file that a killed creation left.
TEST_F(FrameStackFile, CreatedOverAnEarlierFileThroughALinkKeepingItsMode) {
    std::filesystem::create_directory(path("movies"));
    write_file_bytes(path("movies/real.fs"), bytes(64, 1));
    // A mode narrower than new files usually get, so a replacement that did not copy it would
    // show.
    ASSERT_EQ(chmod(path("movies/real.fs").c_str(), 0600), 0);
    // A relative link target is resolved from the link's own folder, so this reaches the real file
    // whatever the working directory is.
    ASSERT_EQ(symlink("movies/real.fs", path("movie.fs").c_str()), 0);
    // The leftover lies beside the real file, not beside the link. It is longer than the new
    // stack, so reusing it without cutting it would show in the size checked below.
    write_file_bytes(path("movies/" + replacement_temporary_name("real.fs")), bytes(300, 2));
    ASSERT_TRUE(create("movie.fs", 2, 2, frame_kind_grey));
    EXPECT_TRUE(std::filesystem::is_symlink(path("movie.fs")));
    EXPECT_EQ(read_file_bytes(path("movies/real.fs")).size(), size_t(kFrameStackHeaderSize));
    struct stat st {};
    ASSERT_EQ(stat(path("movies/real.fs").c_str(), &st), 0);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, 0600u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("movies")), {}), 1);
}

TEST_F(FrameStackFile, RefusedArgumentsAndIndices) {
    const alert_templates::scoped_file alerts({6, 146});
    int shown = messages();
    EXPECT_FALSE(create("a.fs", 0, 5, frame_kind_full));
    EXPECT_FALSE(create("b.fs", 5, 5, 9));
    // A name that would lead out of the given folder is refused like the bad height and the
    // unknown kind, with a message of its own.
    EXPECT_FALSE(create("../c.fs", 5, 5, frame_kind_full));
    EXPECT_EQ(messages(), shown + 3);
    ASSERT_TRUE(create("d.fs", 4, 4, frame_kind_full));
    // One row short of the 4 x 4 frames. Opening still succeeds with it as the current canvas; the
    // size is checked when a frame is written or read.
    doctest::canvas_holder small(doctest::make_canvas(3, 4));
    current_canvas = small.c;
    // Layer counts outside 2 to 5 and a current slot outside them are refused.
    EXPECT_EQ(open_frame_stack(pname("d.fs").data(), volume_, folder_, true, 6, 0), nullptr);
    EXPECT_EQ(open_frame_stack(pname("d.fs").data(), volume_, folder_, true, 2, 2), nullptr);
    frame_stack* stack = open("d.fs");
    ASSERT_NE(stack, nullptr);
    stack->document = small.c;
    // A canvas smaller than the frames is neither written from nor read into; frames past the count are
    // not written.
    EXPECT_FALSE(write_frame(stack, 0, small.c));
    doctest::canvas_holder fits(doctest::make_canvas(4, 4));
    // The stack is still empty, so index 0 is the next to be written and index 1 would leave a
    // gap.
    EXPECT_FALSE(write_frame(stack, 1, fits.c));
    EXPECT_TRUE(write_frame(stack, 0, fits.c));
    EXPECT_TRUE(append_frame_slot(stack));
    // Frame 0 exists by now, so the canvas size is the one reason left to refuse.
    EXPECT_FALSE(read_frame(stack, 0, small.c));
    close(stack);
}

TEST_F(FrameStackFile, ThumbnailsKeepTheFramesProportions) {
    struct row {
        int16_t height, width, th, tw;
    };
    // Thumbnails fit a box 67 high and 89 wide, with fractions cut off: 300 x 400 takes the full
    // width and 89 * 300 / 400 = 66.75 becomes 66. A side that would come to 0, as for 1 x 1000,
    // is kept at 1.
    const row rows[] = {{1, 1000, 1, 89},   {1000, 1, 67, 1},   {67, 89, 67, 89},  {100, 100, 67, 67},
                        {300, 400, 66, 89}, {480, 640, 66, 89}, {600, 400, 67, 44}};
    for (const row& r : rows) {
        int16_t th = 0, tw = 0;
        frame_thumbnail_size(r.height, r.width, &th, &tw);
        EXPECT_EQ(th, r.th) << r.height << " x " << r.width;
        EXPECT_EQ(tw, r.tw) << r.height << " x " << r.width;
    }
}

} // namespace
