// The resource compiler: its output read back through the window layer, its refusals, and the shipped
// resource files the program opens at start-up.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_pictures.h"
#include "Platform/DAR32_14/dar_resources.h"

// These tests run the built resource compiler as a separate process on small source texts and
// check what it wrote. Each run leaves a source, an error text and an output file in a temporary
// folder; the output is then opened through the window layer, and its resources are compared byte
// by byte with the form expected. The fixture makes the folder, and afterwards closes the resource
// files still open, since lookups depend on which files are open. Refused sources are judged by
// exit status, by the error text and by the old output staying as it was. The last test compiles
// nothing: it opens the built support folder and looks for the texts, alerts, cursors and icons
// listed there.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Both paths hang on a macro set at build time, so the compiler and the support folder must have
// been built before these tests run.
const std::string kCompiler = std::string(GESSARY_BUILD_DIR) + "/gessary_rescomp";
const std::string kSupport = std::string(GESSARY_BUILD_DIR) + "/Support";

// Runs the compiler on a source text; its exit status.
int compile(const std::string& dir, const std::string& source, const std::string& out) {
    std::string src = dir + "/source.r";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the compiler is started on it.
    std::ofstream(src, std::ios::binary | std::ios::trunc) << source;
    std::string err = dir + "/stderr.txt";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's standard error goes to a file that is truncated on each run, so a message read
    // afterwards belongs to the latest compile alone.
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The arguments point into strings owned by this function, its caller and the constant above,
    // so these must live until the spawn returns; the null entry ends the list.
    std::vector<char*> argv = {const_cast<char*>(kCompiler.c_str()), src.data(),
                               const_cast<char*>(out.c_str()), nullptr};
    pid_t pid = 0;
    // posix_spawn returns its error number instead of setting errno, and takes the path as it
    // stands without searching PATH.
    int rc = posix_spawn(&pid, kCompiler.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // A child ended by a signal has no exit status and gives -1, so a crash cannot pass for the
    // status 1 that the refusal tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads from the resource files open at the moment, so a test opens its output first. Indexes
// count from 1, and a gap in a list reads as an empty text.
std::string item(int16_t list, int16_t index) {
    Str255 s;
    get_indexed_pstring(s, list, index);
    return pstring_text(s);
}

// A null handle gives an empty vector, so a resource that is not found shows up as a failed
// comparison rather than a crash. The bytes are copied, so the result stays usable after the
// resource file is closed.
std::vector<uint8_t> bytes_of(Handle h) {
    if (!h) return {};
    // A Handle points to a pointer to the block, so one dereference gives the data's address.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(*h);
    return std::vector<uint8_t>(p, p + get_handle_size(h));
}

class RescompTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the folder's name over the six X characters, so the pattern must be a
        // writable array and not a string literal.
        char pattern[] = "/tmp/rescomp_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // Tests may leave files open, even when an assertion ends them early. Closing until none
        // is current keeps one test's resources from answering the next test's lookups; it is done
        // before the folder is removed.
        while (get_current_resource_file() != -1)
            close_resource_file(get_current_resource_file());
        fs::remove_all(dir_);
    }
    std::string dir_;
};

TEST_F(RescompTest, EveryConstructReadsBackThroughTheLayer) {
    const char* source = R"(# every construct once
file type 'rsrc' creator 'RUVI'
strings 7 "List" {
  "first"
  3: "third \"quoted\" \x41"
}
alert 9 { bounds 1 2 3 4  kind caution  default 2  button "Yes" button "No"  text "Sure ^0?" }
menu 5 "Title" {
  item "One" key "O"
  item "Two" submenu 12 disabled
}
resource 'DATA' -2 "named" {
  u8 1 i8 -1 u16 0x0203 i16 -2 u32 0x04050607 i32 -3
  u16le 0x0203 u32le 0x04050607
  pstring "ab" cstring "cd" bytes "ef"
  field 4 "gh" pfield 4 "ij" zeros 2 hex "0A 0b"
}
)";
    std::string out = dir_ + "/out.rsr";
    ASSERT_EQ(compile(dir_, source, out), 0);
    int16_t ref = open_resource_file_path(out, fsRdPerm);
    ASSERT_GT(ref, 0);
    OSType type = 0, creator = 0;
    get_resource_file_type(ref, &type, &creator);
    EXPECT_EQ(type, four_cc("rsrc"));
    EXPECT_EQ(creator, four_cc("RUVI"));

    EXPECT_EQ(item(7, 1), "first");
    // The source gives no second text: "3:" jumps ahead, and the skipped index is kept as an empty
    // item.
    EXPECT_EQ(item(7, 2), "");
    EXPECT_EQ(item(7, 3), "third \"quoted\" A");
    // After the four bounds come three words, 1, 2 and 2, for the caution kind, the default button
    // and the count of buttons. The button titles and the text follow as length-prefixed strings,
    // with 8 for "Sure ^0?".
    EXPECT_EQ(bytes_of(get_resource(four_cc("ALRT"), 9)),
              (std::vector<uint8_t>{0,   1,   0,   2, 0,   3,   0, 4,   0,   1,   0,   2,   0,   2,   3,
                                    'Y', 'e', 's', 2, 'N', 'o', 8, 'S', 'u', 'r', 'e', ' ', '^', '0', '?'}));
    // Each item's title is followed by three bytes. "One" has its key 'O', 0 and 1 for enabled;
    // "Two" has 27 in the key's place to mark a submenu, then the submenu's id 12, then 0 for
    // disabled.
    EXPECT_EQ(bytes_of(get_resource(four_cc("MENU"), 5)),
              (std::vector<uint8_t>{0,   5,   5,   'T', 'i', 't', 'l', 'e', 0,   2,  3,  'O',
                                    'n', 'e', 'O', 0,   1,   3,   'T', 'w', 'o', 27, 12, 0}));
    Str255 title{};
    get_resource_info(get_resource(four_cc("MENU"), 5), nullptr, nullptr, title);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(title + 1), title[0]), "Title");
    Str255 name = {5, 'n', 'a', 'm', 'e', 'd'};
    Handle data = get_named_resource(four_cc("DATA"), name);
    // Plain numbers are big-endian and the "le" forms reversed, so 0x0203 gives 2, 3 and then 3,
    // 2. A cstring gains a closing zero and bytes does not. The width of a pfield includes its
    // length byte: pfield 4 "ij" is 2, 'i', 'j', 0, and the next two zeros come from "zeros 2".
    EXPECT_EQ(bytes_of(data),
              (std::vector<uint8_t>{1,   0xFF, 2, 3, 0xFF, 0xFE, 4,   5,   6,   7,   0xFF, 0xFF, 0xFF, 0xFD,
                                    3,   2,    7, 6, 5,    4,    2,   'a', 'b', 'c', 'd',  0,    'e',  'f',
                                    'g', 'h',  0, 0, 2,    'i',  'j', 0,   0,   0,   0x0A, 0x0B}));
    int16_t id = 0;
    get_resource_info(data, &id, nullptr, nullptr);
    EXPECT_EQ(id, -2);
}

// Extended reals are stored as the 12 bytes the separation resources hold: sign and exponent, two zero
// bytes, the mantissa with its integer bit.
TEST_F(RescompTest, ExtendedRealsTakeTheirStoredForm) {
    // The exponent is biased by 0x3FFF, so 1 has 0x3FFF, 0.5 has 0x3FFE, and -2 has 0x4000 with
    // the sign bit set, giving 0xC000. The mantissa of 2.2 ends in 0xCD because its repeating 0xCC
    // is rounded in the 64th bit; a value passed through a double would have its lowest 11 bits
    // zero, so this case shows that the full precision is kept.
    struct Case {
        const char* text;
        std::vector<uint8_t> stored;
    } cases[] = {
        {"0", {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"1", {0x3F, 0xFF, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"0.5", {0x3F, 0xFE, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"-2", {0xC0, 0x00, 0, 0, 0x80, 0, 0, 0, 0, 0, 0, 0}},
        {"2.2", {0x40, 0x00, 0, 0, 0x8C, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCC, 0xCD}},
        {"0.3127", {0x3F, 0xFD, 0, 0, 0xA0, 0x1A, 0x36, 0xE2, 0xEB, 0x1C, 0x43, 0x2D}},
    };
    std::string out = dir_ + "/out.rsr";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ASSERT_EQ(compile(dir_, std::string("resource 'DATA' 1 { ext \"") + c.text + "\" }", out), 0);
        int16_t ref = open_resource_file_path(out, fsRdPerm);
        ASSERT_GT(ref, 0);
        EXPECT_EQ(bytes_of(get_resource(four_cc("DATA"), 1)), c.stored);
        // Every case writes the same path and the same type and id, so the file is closed before
        // the next compile replaces it; otherwise an older resource could still be the one found.
        close_resource_file(ref);
    }
}

// Icons are stored as width and height (big-endian u16) and big-endian 0xAARRGGBB pixels, '.' transparent.
TEST_F(RescompTest, IconRowsBecomePixelsWithTransparency) {
    const char* source = R"(icon 300 "arrow" {
  size 3 2
  color "k" 0x000000 color "r" 0xFF8001
  row "k.r"
  row ".rk"
}
)";
    std::string out = dir_ + "/out.rsr";
    ASSERT_EQ(compile(dir_, source, out), 0);
    ASSERT_GT(open_resource_file_path(out, fsRdPerm), 0);
    // Pixels run row by row from the top. Black and transparent differ only in the first byte: 'k'
    // is 0xFF, 0, 0, 0 and '.' is four zeros.
    EXPECT_EQ(bytes_of(get_resource(four_cc("PXIC"), 300)),
              (std::vector<uint8_t>{0,    3, 0, 2,                                                 // 3 x 2
                                    0xFF, 0, 0, 0, 0,    0,    0,    0,    0xFF, 0xFF, 0x80, 0x01, // k . r
                                    0,    0, 0, 0, 0xFF, 0xFF, 0x80, 0x01, 0xFF, 0,    0,    0})); // . r k
}

// A picture of another pixel-block type has the palette picture's layout under its own type.
TEST_F(RescompTest, APictureTakesTheTypeWrittenBeforeItsId) {
    const char* source = R"(picture 'X3IN' 6 "marker" { size 2 1 color "k" 0x102030 row "k." }
picture 6 { size 1 1 color "k" 0x405060 row "k" }
)";
    std::string out = dir_ + "/out.rsr";
    ASSERT_EQ(compile(dir_, source, out), 0);
    ASSERT_GT(open_resource_file_path(out, fsRdPerm), 0);
    // Two zero words come first, then the height 1 and the width 2, the reverse of an icon's
    // order. The top byte also works the other way round from an icon's: a coloured pixel has 0
    // there and '.' has 0xFF.
    EXPECT_EQ(bytes_of(get_resource(four_cc("X3IN"), 6)),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 0, 2, 0, 0x10, 0x20, 0x30, 0xFF, 0, 0, 0}));
    // With no type written the picture becomes a 'P3PC'. Both pictures have id 6 and do not clash,
    // because a resource is known by its type and id together.
    EXPECT_EQ(bytes_of(get_resource(four_cc("P3PC"), 6)),
              (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x50, 0x60}));
}

// 32-bit floats big-endian; a recorded picture as the window layer writes one, so its pixels read back.
TEST_F(RescompTest, FloatsAndRecordedPicturesTakeTheirStoredForms) {
    const char* source = R"(resource 'DATA' 1 { f32 "1.5" f32 "-0.25" f32 "0" }
pict 'LITP' 7 "thumb" { size 3 2 color "r" 0xFF0000 color "b" 0x0000FF row "r.b" row "bbr" }
)";
    std::string out = dir_ + "/out.rsr";
    ASSERT_EQ(compile(dir_, source, out), 0);
    ASSERT_GT(open_resource_file_path(out, fsRdPerm), 0);
    // 1.5 is 0x3FC00000 and -0.25 is 0xBE800000 as IEEE single precision.
    EXPECT_EQ(bytes_of(get_resource(four_cc("DATA"), 1)),
              (std::vector<uint8_t>{0x3F, 0xC0, 0, 0, 0xBE, 0x80, 0, 0, 0, 0, 0, 0}));
    Handle pict = get_resource(four_cc("LITP"), 7);
    ASSERT_NE(pict, nullptr);
    // The rows "r.b" and "bbr" as pixels; a recorded picture has no transparency here, so '.' is
    // expected as white. The calls below take the height first, then the width: 2, 3.
    const uint32_t pixels[6] = {0xFF0000, 0xFFFFFF, 0x0000FF, 0x0000FF, 0x0000FF, 0xFF0000};
    Handle same = pixels_to_picture(pixels, 2, 3);
    ASSERT_NE(same, nullptr);
    // Comparing with a picture the layer makes from the same pixels ties the compiler to the
    // layer's own writer, so a change to either side alone fails here.
    EXPECT_EQ(bytes_of(pict), bytes_of(same));
    uint32_t back[6] = {};
    EXPECT_TRUE(picture_to_pixels(pict, back, 2, 3));
    EXPECT_EQ(std::vector<uint32_t>(back, back + 6), std::vector<uint32_t>(pixels, pixels + 6));
    // This handle was made by the test and belongs to no resource file, so it is freed by hand;
    // pict came from the open file and is not.
    free_handle(same);
}

// Cursors: image and mask bits from the characters, the hot spot in memory order; with colours a colour
// cursor of the same id too, and the plain one shows dark colours black and light ones white.
TEST_F(RescompTest, CursorRowsBecomeImageMaskAndColourCursor) {
    // Only the top row carries marks, so the first byte of the image and of the mask tells the
    // whole result; the other fifteen rows are there because a cursor must have sixteen.
    std::string rows;
    rows += "  row \"#o^.Dl..........\"\n";
    for (int i = 1; i < 16; ++i)
        rows += "  row \"................\"\n";
    // Cursor 301 declares no colours, so it cannot use the row holding 'D' and 'l'. It gets a top
    // row of its own, and the substr call drops the first line of the shared rows, leaving sixteen
    // in each cursor.
    const std::string source =
        "cursor 301 { hot 3 14 row \"#o^.............\"\n" + rows.substr(rows.find('\n') + 1) +
        "}\ncursor 302 \"colour\" { hot 1 2 color \"D\" 0x102030 color \"l\" 0xE0E0E0\n" + rows + "}\n";
    std::string out = dir_ + "/out.rsr";
    ASSERT_EQ(compile(dir_, source, out), 0);
    ASSERT_GT(open_resource_file_path(out, fsRdPerm), 0);

    std::vector<uint8_t> plain = bytes_of(get_resource(four_cc("CURS"), 301));
    // 32 bytes of image, 32 of mask and 4 of hot spot, at 16 rows of two bytes each.
    ASSERT_EQ(plain.size(), 68u);
    // '#', 'o' and '^' give image bits 1, 0, 1, which is 0xA0, and mask bits 1, 1, 0, which is
    // 0xC0. An inverted pixel is therefore one set in the image but not in the mask.
    EXPECT_EQ(plain[0], 0xA0) << "image: black and inverted";
    EXPECT_EQ(plain[32], 0xC0) << "mask: black and white";
    int16_t hot[2];
    // The hot spot is stored in the machine's own byte order, so it is copied into int16_t values
    // instead of being put together from big-endian bytes.
    std::memcpy(hot, plain.data() + 64, 4);
    EXPECT_EQ(hot[0], 3);
    EXPECT_EQ(hot[1], 14);
    EXPECT_EQ(get_resource(four_cc("crsr"), 301), nullptr) << "no colours, no colour cursor";

    std::vector<uint8_t> shown = bytes_of(get_resource(four_cc("CURS"), 302));
    ASSERT_EQ(shown.size(), 68u);
    // The row "#o^.Dl" gives image bits 101010, since 'D' counts as black and 'l' as white, and
    // mask bits 110011.
    EXPECT_EQ(shown[0], 0xA8) << "the dark colour is black";
    EXPECT_EQ(shown[32], 0xCC) << "both colours are opaque";
    std::vector<uint8_t> colour = bytes_of(get_resource(four_cc("crsr"), 302));
    // An 8-byte header, then 16 x 16 pixels of four bytes each.
    ASSERT_EQ(colour.size(), 8u + 1024u);
    // Big-endian words: width and height 16, then the hot spot 1, 2, unlike the plain cursor's
    // memory order.
    EXPECT_EQ(std::vector<uint8_t>(colour.begin(), colour.begin() + 8),
              (std::vector<uint8_t>{0, 16, 0, 16, 0, 1, 0, 2}));
    // The first six pixels, '#', 'o', '^', '.', 'D' and 'l'. The colour form has no inversion, so
    // '^' is stored as opaque black just like '#'.
    EXPECT_EQ(std::vector<uint8_t>(colour.begin() + 8, colour.begin() + 32),
              (std::vector<uint8_t>{0xFF, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0,    0,    0,
                                    0,    0, 0, 0, 0xFF, 0x10, 0x20, 0x30, 0xFF, 0xE0, 0xE0, 0xE0}));
}

// Each source must end in status 1 with a message naming a line, and must leave the earlier output
// alone. Several cases sit just past a limit: 256 for a u8, 256 characters in a string, a 65-pixel
// icon. A field of 2 refuses "ab" because a text must be shorter than its field, while "gh" in a
// field of 4 is accepted above.
TEST_F(RescompTest, BadSourcesWriteNothing) {
    struct Case {
        const char* what;
        std::string source;
    } cases[] = {
        {"unknown statement", "resorce 'DATA' 1 { }"},
        {"same type and id twice", "strings 1 { \"a\" }\nstrings 1 { \"b\" }"},
        {"code of three characters", "resource 'DAT' 1 { }"},
        {"string not closed", "strings 1 { \"a }"},
        {"text wider than its field", "resource 'DATA' 1 { field 2 \"ab\" }"},
        {"index going back", "strings 1 { 5: \"a\" 2: \"b\" }"},
        {"value out of range", "resource 'DATA' 1 { u8 256 }"},
        {"id out of range", "resource 'DATA' 40000 { }"},
        {"string over 255 bytes", "strings 1 { \"" + std::string(256, 'x') + "\" }"},
        {"odd hex", "resource 'DATA' 1 { hex \"abc\" }"},
        {"ext of a word", "resource 'DATA' 1 { ext \"abc\" }"},
        {"ext with text after its number", "resource 'DATA' 1 { ext \"1.5x\" }"},
        {"ext out of range", "resource 'DATA' 1 { ext \"1e99999\" }"},
        {"alert without text", "alert 1 { button \"OK\" }"},
        {"default beyond buttons", "alert 1 { button \"OK\" default 2 text \"t\" }"},
        {"missing brace", "strings 1 { \"a\""},
        {"icon row narrower than the icon", "icon 1 { size 2 1 color \"k\" 0 row \"k\" }"},
        {"icon with a row missing", "icon 1 { size 1 2 color \"k\" 0 row \"k\" }"},
        {"icon with a row too many", "icon 1 { size 1 1 color \"k\" 0 row \"k\" row \"k\" }"},
        {"icon character without a colour", "icon 1 { size 1 1 row \"x\" }"},
        {"icon colour for '.'", "icon 1 { size 1 1 color \".\" 0 row \".\" }"},
        {"icon colour of two characters", "icon 1 { size 1 1 color \"ab\" 0 row \".\" }"},
        {"icon colour over 24 bits", "icon 1 { size 1 1 color \"k\" 0x1000000 row \"k\" }"},
        {"icon wider than 64", "icon 1 { size 65 1 row \"" + std::string(65, '.') + "\" }"},
        {"icon of size 0", "icon 1 { size 0 1 }"},
        {"icon rows before its size", "icon 1 { row \".\" size 1 1 }"},
        {"icon without a size", "icon 1 { }"},
        {"cursor row of 15 pixels", "cursor 1 { row \"" + std::string(15, '.') + "\" }"},
        {"cursor of one row", "cursor 1 { row \"" + std::string(16, '.') + "\" }"},
        {"cursor hot spot off the image", "cursor 1 { hot 16 0 }"},
        {"cursor character without a colour", "cursor 1 { row \"x" + std::string(15, '.') + "\" }"},
        {"cursor colour named '#'", "cursor 1 { color \"#\" 0 }"},
        {"palette without its id", "palette 1 { size 10 10 }"},
        {"palette object of the score card's code", "palette 1 { id 1 object 1 28 bounds 0 0 1 1 }"},
        {"palette object of code 32", "palette 1 { id 1 object 1 32 bounds 0 0 1 1 }"},
        {"palette object without bounds", "palette 1 { id 1 object 1 20 }"},
        {"palette object name over 31",
         "palette 1 { id 1 object 1 20 bounds 0 0 1 1 name \"" + std::string(32, 'n') + "\" }"},
        {"palette title over 55", "palette 1 { id 1 title \"" + std::string(56, 't') + "\" }"},
        {"two states of one id", "palette 1 { id 1 state 2 { } state 2 { } }"},
        {"group command over 63", "palette 1 { id 1 group 1 1 command \"" + std::string(64, 'c') + "\" }"},
        {"picture row too wide", "picture 1 { size 1 1 color \"k\" 0 row \"kk\" }"},
        {"picture character without a colour", "picture 1 { size 1 1 row \"x\" }"},
        {"mask with a row missing", "mask 1 { size 1 2 row \".\" }"},
    };
    std::string out = dir_ + "/out.rsr";
    const std::string good = "strings 1 { \"kept\" }";
    // A good output is put in place first, so the refused compiles that follow have something they
    // could damage.
    ASSERT_EQ(compile(dir_, good, out), 0);
    auto size_before = fs::file_size(out);
    for (const Case& c : cases) {
        EXPECT_EQ(compile(dir_, c.source, out), 1) << c.what;
        std::ifstream err(dir_ + "/stderr.txt");
        std::string message((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
        EXPECT_NE(message.find("line "), std::string::npos) << c.what << ": " << message;
    }
    EXPECT_EQ(fs::file_size(out), size_before) << "a failed compile leaves the old output whole";
    // Equal size alone would not show that the contents survived, so the file is also opened and
    // its text read back.
    int16_t ref = open_resource_file_path(out, fsRdPerm);
    ASSERT_GT(ref, 0);
    EXPECT_EQ(item(1, 1), "kept");
}

// Several sources make one file, read in order; an error names its own source and line there.
TEST_F(RescompTest, SeveralSourcesMakeOneFileAndErrorsNameTheirSource) {
    const std::string first = dir_ + "/first.r", second = dir_ + "/second.r", out = dir_ + "/joined.rsr";
    std::ofstream(first) << "strings 1 { \"one\" }";
    std::ofstream(second) << "# second\nstrings 2 { \"two\" }\npalette 128 { id 5 size 20 10 }\n";
    // Like compile, but with two sources ahead of the output path, and it returns the error text
    // along with the status. The spawn is checked with EXPECT because gtest's ASSERT macros return
    // without a value, which a lambda returning a pair does not allow.
    auto run = [&](const std::string& a, const std::string& b) {
        const std::string err = dir_ + "/stderr.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        std::vector<char*> argv = {const_cast<char*>(kCompiler.c_str()), const_cast<char*>(a.c_str()),
                                   const_cast<char*>(b.c_str()), const_cast<char*>(out.c_str()), nullptr};
        pid_t pid = 0;
        EXPECT_EQ(posix_spawn(&pid, kCompiler.c_str(), &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int status = 0;
        waitpid(pid, &status, 0);
        std::ifstream in(err);
        return std::make_pair(
            WIFEXITED(status) ? WEXITSTATUS(status) : -1,
            std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    };
    ASSERT_EQ(run(first, second).first, 0);
    int16_t ref = open_resource_file_path(out, fsRdPerm);
    ASSERT_GT(ref, 0);
    EXPECT_EQ(item(1, 1), "one");
    EXPECT_EQ(item(2, 1), "two");
    // The palette in second.r lists no objects, states or groups, so nothing is added to the
    // record's 146 bytes.
    EXPECT_EQ(bytes_of(get_resource(0x50335041, 128)).size(), 146u) << "a palette record alone";
    close_resource_file(ref);

    std::ofstream(second, std::ios::trunc) << "# second\n\nstrings 1 { \"again\" }\n";
    const auto [status, message] = run(first, second);
    EXPECT_EQ(status, 1);
    EXPECT_NE(message.find("second.r: line 3:"), std::string::npos) << message;
}

// A dialog gives its template and its item list under one id; text items pad to an even length.
TEST_F(RescompTest, DialogsBecomeATemplateAndAnItemList) {
    const char* source = R"(dialog 130 "Ask" {
  bounds 10 20 110 220  title "Ask"  closebox  reference 7
  button "OK" 70 140 90 190
  edit "abc" 20 10 36 100 disabled
  popup 300 40 10 60 100
  user 0 0 4 4
}
)";
    std::string out = dir_ + "/out.rsr";
    ASSERT_EQ(compile(dir_, source, out), 0);
    ASSERT_GT(open_resource_file_path(out, fsRdPerm), 0);
    // The bounds come first; towards the end are the reference 7 as four bytes, then the word 130,
    // which is the id of the item list, the same as the dialog's own, and then the title.
    EXPECT_EQ(bytes_of(get_resource(four_cc("DLOG"), 130)),
              (std::vector<uint8_t>{0, 10, 0, 20, 0, 110, 0,   220, 0,   1,   0,
                                    1, 0,  0, 0,  7, 0,   130, 3,   'A', 's', 'k'}));
    // The first word is the number of items less one, so four items give 3. Each item has four
    // zero bytes, its box, a type byte, a length and its data. "disabled" sets the top bit of the
    // type, so the edit text's 0x10 becomes 0x90. Its length stays 3 although a zero is added
    // after "abc" to make it even. The pop-up's data is its menu id, 300 as 1, 44.
    EXPECT_EQ(bytes_of(get_resource(four_cc("DITL"), 130)),
              (std::vector<uint8_t>{0, 3,                                                        // four items
                                    0, 0, 0, 0, 0, 70, 0, 140, 0, 90, 0, 190, 4,    2, 'O', 'K', // button
                                    0, 0, 0, 0, 0, 20, 0, 10,  0, 36, 0, 100, 0x90, 3, 'a', 'b', 'c', 0,
                                    0, 0, 0, 0, 0, 40, 0, 10,  0, 60, 0, 100, 7,    2, 1,   44, // menu 300
                                    0, 0, 0, 0, 0, 0,  0, 0,   0, 4,  0, 4,   0,    0}));
    // These sources are refused for what a dialog lacks or cuts short; they aim at a path of their
    // own, away from the output opened above.
    const struct {
        const char* what;
        const char* source;
    } bad[] = {{"no bounds", "dialog 1 { button \"OK\" 0 0 10 10 }"},
               {"no items", "dialog 1 { bounds 0 0 10 10 }"},
               {"unknown item", "dialog 1 { bounds 0 0 10 10 slider 0 0 10 10 }"},
               {"item box cut short", "dialog 1 { bounds 0 0 10 10 button \"OK\" 0 0 10 }"},
               {"pop-up without its menu id", "dialog 1 { bounds 0 0 10 10 popup \"x\" 0 0 10 10 }"}};
    for (const auto& c : bad)
        EXPECT_EQ(compile(dir_, c.source, dir_ + "/bad.rsr"), 1) << c.what;
}

// The files the program opens at start-up: present under the names their string lists give, with the texts
// that start-up and the contents manager read.
TEST_F(RescompTest, ShippedMainResourceFileHasTheStartUpTexts) {
    const std::string main_file = kSupport + "/Gessary Sparlite.rsr";
    int16_t ref = open_resource_file_path(main_file, fsRdPerm);
    ASSERT_GT(ref, 0) << main_file;
    // The list inside the file must agree with the file's name on disk, so renaming one without
    // the other fails here.
    EXPECT_EQ(item(3, 68), "Gessary Sparlite.rsr") << "the main resource file is named by item 68 of list 3";
    EXPECT_TRUE(fs::exists(kSupport + "/" + item(3, 77))) << "the support file is shipped under item 77";
    EXPECT_TRUE(fs::exists(kSupport + "/ASIPORT.RSR"));
    // This also fails if a preferences file has been left in the built support folder by an
    // earlier run of the program.
    EXPECT_FALSE(fs::exists(kSupport + "/" + item(3, 8))) << "the preferences file is made at first run";

    struct Text {
        int16_t list, index;
    } needed[] = {{1, 11},   {1, 74},   {1, 75},    {1, 251},   {1, 288},   {1, 603},  {3, 1},
                  {3, 7},    {3, 8},    {3, 17},    {3, 64},    {3, 75},    {3, 76},   {3, 78},
                  {400, 19}, {400, 20}, {400, 222}, {400, 223}, {400, 224}, {1003, 1}, {1003, 2}};
    // A skipped index reads back as an empty text, so this catches gaps in the lists as well as
    // items left blank.
    for (const Text& t : needed)
        EXPECT_FALSE(item(t.list, t.index).empty()) << t.list << "/" << t.index;
    for (int16_t n = 1; n <= 12; ++n)
        EXPECT_FALSE(item(9876, n).empty()) << "start-up message " << n;
    // Items named by the contents manager: both name forms of every file item.
    for (int16_t n : {3, 4, 5, 6, 11, 12, 26, 27, 28, 29, 39, 40, 41, 42})
        EXPECT_FALSE(item(3, n).empty()) << "list 3 item " << n;
    // These items are texts read as numbers. atoi gives 0 for an empty text, so a missing item
    // fails too.
    EXPECT_EQ(std::atoi(item(16031, 12).c_str()), 8);
    EXPECT_EQ(std::atoi(item(16031, 13).c_str()), 10);
    for (int16_t id : {6, 34, 131, 140, 146, 210, 320})
        EXPECT_NE(get_resource(four_cc("ALRT"), id), nullptr) << "alert " << id;
    // The alerts' formats (four characters of a code; a function's name) and the progress window.
    EXPECT_NE(item(25, 8).find("%c%c%c%c"), std::string::npos);
    // The placeholders are part of the contract: a reworded message must keep "%c%c%c%c" and "%s",
    // or its format no longer takes the four characters or the name.
    EXPECT_NE(item(27, 3).find("%s"), std::string::npos);
    for (int16_t n : {2, 3, 4, 5, 6, 7, 8, 9, 11, 12, 13, 14, 15, 16})
        EXPECT_FALSE(item(32, n).empty()) << "script library message " << n;
    EXPECT_NE(get_resource(four_cc("DLOG"), 99), nullptr);
    EXPECT_NE(get_resource(four_cc("DITL"), 99), nullptr);
    EXPECT_NE(get_resource(four_cc("PAT#"), 1), nullptr);
    // 68 bytes is the size of a plain cursor, as in the cursor test above.
    for (int16_t id : {2, 4, 204, 205, 406})
        EXPECT_EQ(get_resource_size(get_resource(four_cc("CURS"), id)), 68) << "cursor " << id;
    // The Layers list's icons: the eyes 15 x 14, the others 14 x 14.
    for (int16_t id : {128, 129, 130, 131, 132, 133, 135, 136, 137, 138, 139, 140, 141, 142, 143}) {
        std::vector<uint8_t> icon = bytes_of(get_resource(four_cc("PXIC"), id));
        // The four header bytes are read by index just below, so a missing or cut icon must stop
        // the test here.
        ASSERT_GE(icon.size(), 4u) << "icon " << id;
        // The sizes are big-endian words, so the bytes 0, 15 give a width of 15.
        const int width = icon[0] << 8 | icon[1], height = icon[2] << 8 | icon[3];
        // The eyes are ids 128 and 129; the rest of the list is 14 wide.
        EXPECT_EQ(width, id <= 129 ? 15 : 14) << "icon " << id;
        EXPECT_EQ(height, 14) << "icon " << id;
    }
}

} // namespace
