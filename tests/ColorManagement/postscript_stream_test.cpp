// The PostScript a page sends, as the "PostScript File" printer keeps it: text with line feeds after
// carriage returns, hexadecimal rows, items of string list 5 formatted only with the numbers they ask for,
// outside names made safe, and shape layers as paths.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "ColorManagement/postscript_stream.h"
#include "ColorManagement/print_output.h"
#include "EditOps/print_job.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_print_output.h"
#include "Platform/DAR32_14/dar_printing.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/polygon_shape.h"

namespace {

// Prints a page to a temporary file and compares the PostScript found between the page's head and
// its closing lines with the expected text. page_text does this for a given body: it opens the
// document, the page and the carrier, runs the body, closes them in reverse and cuts the body's
// part out of the file. Files are read in binary, so the CR LF pairs under test arrive unchanged.
// The row conversions, the number formatter and the name cleaners are called directly, without a
// page. Shape tests keep their layer in a fixture that frees it and resets the print tables.
std::string read_stream_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// What body sends through the carrier on one page of a "PostScript File" document.
std::string page_text(const std::function<void()>& body) {
    // The process id keeps test processes running side by side from writing the same file.
    const std::string path =
        (std::filesystem::temp_directory_path() / ("postscript_stream_" + std::to_string(getpid()) + ".ps"))
            .string();
    open_printing();
    Handle record = NewHandle(print_record_size);
    set_print_defaults(record);
    // Set before the record is validated and the document opened; with the path given below, the
    // output goes to that file.
    set_print_record_i16(record, print_destination_at, 1);
    validate_print_record(record);
    set_print_dialog_file_path(path);
    print_port* port = open_print_document(record, nullptr, nullptr);
    EXPECT_NE(port, nullptr);
    open_print_page_port(port, nullptr);
    EXPECT_TRUE(begin_postscript_carrier());
    body();
    end_postscript_carrier();
    close_print_page_port(port);
    close_print_document(port);
    close_printing();
    free_handle(record);
    // Read after the document is closed, when its closing lines are in the file as well.
    const std::string doc = read_stream_file(path);
    std::remove(path.c_str());
    const std::string head = " div scale\n";
    // The last closing mark is taken, so a body that itself sends such a line is not cut short. If
    // an empty body lets that mark begin with the newline ending the head, to is one less than
    // from, and the result is empty.
    const size_t from = doc.find(head), to = doc.rfind("\nrestore showpage");
    if (from == std::string::npos || to == std::string::npos || to < from) return {};
    return doc.substr(from + head.size(), to - from - head.size());
}

TEST(PostScriptStream, TextGetsALineFeedAfterEveryReturnHowManyThereAre) {
    EXPECT_EQ(page_text([] { emit_ps_text("bs\r"); }), "bs\r\n");
    // More returns than the carrier's old margin of 64.
    std::string many;
    // 400 characters go in and 600 must come out: the text grows by one for each return, so room
    // for a fixed number of them would not do.
    for (int i = 0; i < 200; ++i)
        many += "x\r";
    std::string expected;
    for (int i = 0; i < 200; ++i)
        expected += "x\r\n";
    EXPECT_EQ(page_text([&] { emit_ps_text(many.c_str()); }), expected);
}

TEST(PostScriptStream, HexLinesHoldThirtyTwoBytes) {
    const uint8_t three[] = {0x80, 0x0A, 0xFF};
    EXPECT_EQ(page_text([&] { emit_ps_hex(three, 3); }), "800AFF\r\n");
    uint8_t forty[40];
    for (int i = 0; i < 40; ++i)
        forty[i] = uint8_t(i);
    const std::string text = page_text([&] { emit_ps_hex(forty, 40); });
    const size_t first = text.find("\r\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_EQ(first, 64u);
    // 40 bytes make a full line of 64 digits and a line of 16, each with its CR LF: 84 characters.
    // The second line starts at 66 with byte 32, hence 20 to 27 in hexadecimal.
    EXPECT_EQ(text.size(), 64u + 2 + 16 + 2);
    EXPECT_EQ(text.substr(66, 16), "2021222324252627");
    // No bytes send nothing, not even a line end.
    EXPECT_EQ(page_text([&] { emit_ps_hex(forty, 0); }), "");
}

TEST(PostScriptStream, BlocksGoAsTheyAre) {
    std::string bytes(2500, 'a');
    // A lone return that emit_ps_text would follow with a line feed; in a block it must stay
    // alone, or the data would grow by a byte.
    bytes[1024] = '\r';
    const std::string text = page_text(
        [&] { emit_ps_block(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size())); });
    EXPECT_EQ(text, bytes);
}

TEST(PostScriptStream, RowConversions) {
    uint32_t grey_row[] = {0x00808080u, 0x00FF0000u, 0x0000FF00u};
    // Works in place: the grey bytes are packed one per pixel at the start of the row's own
    // memory, so they are read back through a byte pointer.
    pixels_to_grey_bytes(grey_row, 3);
    const auto* g = reinterpret_cast<const uint8_t*>(grey_row);
    EXPECT_EQ(g[0], 0x80);
    EXPECT_EQ(g[1], 76);  // 30 x 255 / 100
    EXPECT_EQ(g[2], 150); // 59 x 255 / 100
    uint8_t bytes[3] = {0, 128, 255};
    invert_bytes(bytes, 3);
    EXPECT_EQ(bytes[0], 255);
    EXPECT_EQ(bytes[1], 127);
    EXPECT_EQ(bytes[2], 0);
    uint32_t rgb_row[] = {0xAA112233u, 0x00445566u};
    // Source and target are the same memory. Three bytes are written for four read, so writing
    // from the front stays behind reading; the top byte, 0xAA here, is dropped.
    pixels_to_rgb_bytes(rgb_row, reinterpret_cast<uint8_t*>(rgb_row), 2);
    const auto* b = reinterpret_cast<const uint8_t*>(rgb_row);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(b), 6), "\x11\x22\x33\x44\x55\x66");
}

TEST(PostScriptStream, ItemsAreFormattedOnlyWithTheNumbersTheyAskFor) {
    // Three numbers exist, and count says how many of them a format may use. One that asks for
    // more, or for a conversion other than these floating-point ones, yields an empty string as a
    // whole; given to printf it would read arguments that were never passed.
    const double v[] = {1.5, 2, 3};
    struct row {
        const char* format;
        int count;
        const char* expected;
    };
    const row rows[] = {
        {"%f %f moveto\r", 2, "1.500000 2.000000 moveto\r"},
        {"%6.4f 100%% %g", 2, "1.5000 100% 2"},
        {"no numbers", 0, "no numbers"},
        {"%f %f %f %f", 3, ""}, // more than given
        {"%s show", 2, ""},     // a text where a number stands
        {"%d %n", 2, ""},       // other conversions
        {"%", 2, ""},
    };
    for (const row& r : rows)
        EXPECT_EQ(format_ps_numbers(r.format, v, r.count), r.expected) << r.format;
}

TEST(PostScriptStream, OutsideNamesAreMadeSafe) {
    // A PostScript comment ends at the line's end. With the return and line feed dropped, the rest
    // of the name stays inside the comment, and showpage is not run as an operator.
    EXPECT_EQ(ps_comment_text("Layer\r%%EOF\nshowpage"), "Layer%%EOFshowpage");
    // Brackets and backslashes have a meaning inside a PostScript string, so they are escaped; a
    // return becomes the octal escape 015.
    EXPECT_EQ(ps_literal_text("a(b)c\\d"), "a\\(b\\)c\\\\d");
    EXPECT_EQ(ps_literal_text("x\ry"), "x\\015y");
}

// The print tables are set up before a test and again after it, since a test may change
// print_settings, as the one with dots_per_pixel does.
struct shape_page : ::testing::Test {
    void SetUp() override { init_print_tables(); }
    void TearDown() override {
        if (shape) free_shape_layer(shape);
        init_print_tables();
    }
    // k scales both axes. The shape goes through its layer_header base before it is passed as a
    // picture.
    std::string emitted(double k = 1) {
        return page_text([&] {
            emit_shape_layer(reinterpret_cast<picture*>(static_cast<layer_header*>(shape)), k, k, 0, 0, -1);
        });
    }
    // Made by the test and freed in TearDown, so a test assigns it once and does not free it.
    shape_layer* shape = nullptr;
};

size_t count_of(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST_F(shape_page, ATriangleClosedHasThreeCurvesAndOpenTwo) {
    shape = make_polygon_shape({{0, 0}, {10, 0}, {0, 10}}, 0x00FF0000u, 0);
    ASSERT_NE(shape, nullptr);
    std::string text = emitted();
    // rfind with position 0 can match at the start alone, so this asks whether the text begins so.
    EXPECT_EQ(text.rfind("bs\r\n", 0), 0u) << "a shape without a name starts with bs";
    EXPECT_EQ(count_of(text, " m\r\n"), 1u);
    EXPECT_EQ(count_of(text, " c\r\n"), 3u);
    EXPECT_NE(text.find("  cp\r\n"), std::string::npos);
    EXPECT_NE(text.find("0.0000 0.0000 c\r\n  cp"), std::string::npos)
        << "the last curve ends at the first point";
    EXPECT_NE(text.find("  1.000000 0.000000 0.000000 rgb fill\r\n"), std::string::npos);
    // Straight sides are sent as curves too. Open, the triangle loses the side back to its first
    // point and the closing cp: two curves for three points.
    shape->flags |= shape_flag_open;
    text = emitted();
    EXPECT_EQ(count_of(text, " c\r\n"), 2u);
    EXPECT_EQ(text.find("cp"), std::string::npos);
}

TEST_F(shape_page, NamesStrokesAndPlates) {
    shape = make_polygon_shape({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 0x0000FF00u, 0x000000FFu);
    ASSERT_NE(shape, nullptr);
    set_pstring(shape->name, std::string("Box\r(1)"));
    shape->flags = shape_flag_filled | shape_flag_stroked | shape_flag_even_odd;
    // In 16.16; at 4 dots per pixel the width is sent as 2.5 x 4 = 10.
    shape->stroke_width = 0x28000; // 2.5 pixels
    // The two hexadecimal digits go out as separate numbers, the low one first: 1 2 before the
    // width.
    shape->cap_join = 0x21;
    print_settings.dots_per_pixel = 4;
    const std::string text = emitted(4);
    EXPECT_EQ(text.rfind("% Box(1)\r\nbs\r\n", 0), 0u) << text.substr(0, 40);
    // In PostScript a fill uses up the path. The gsave and grestore around it bring the path back
    // for the stroke that follows.
    EXPECT_NE(text.find("  gsave\r\n    0.000000 1.000000 0.000000 rgb eofill\r\n  grestore\r\n"
                        "  0.000000 0.000000 1.000000 rgb 1 2 10.000000 s\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find(" 40.0000 40.0000 c\r\n"), std::string::npos) << "points scale by the dots per pixel";
}

} // namespace
