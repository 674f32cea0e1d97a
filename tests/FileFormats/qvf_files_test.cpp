// QVF pictures: SVG documents saved as .qvf opened through the open flow with the pixels they draw, their
// sizes and the open dialog's size query, the refused files with their messages, references outside the
// file's folder left out, and every truncation and seeded byte changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "Controls/alerts.h"
#include "FileFormats/document_open.h"
#include "FileFormats/document_types.h"
#include "FileFormats/qvf_files.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "image_file_fixture.h"
#include "support/numbered_messages.h"

using namespace imagefiles;

namespace {

// The size argument is attribute text placed inside the root tag, so an empty string leaves the
// root with no size at all. The xlink namespace is declared for bodies that refer to other
// pictures through xlink:href.
std::string svg(const std::string& size, const std::string& body) {
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" " +
           size + ">" + body + "</svg>\n";
}

const std::string kTwoSquares =
    svg("width=\"8\" height=\"6\"", "<rect x=\"0\" y=\"0\" width=\"4\" height=\"3\" fill=\"#ff0000\"/>"
                                    "<rect x=\"4\" y=\"3\" width=\"4\" height=\"3\" fill=\"#2040c0\"/>");

// kTwoSquares's pixels: red top left, blue bottom right, the rest white (nothing drawn there).
std::vector<uint32_t> two_squares() {
    std::vector<uint32_t> out;
    // Rows go top down and each row left to right, so (x, y) lands at y * 8 + x: (3, 2) is red at
    // index 19 and (4, 3) is blue at index 28. The top byte is 0xFF everywhere, on the undrawn
    // white too.
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            out.push_back(0xFF000000u | (x < 4 && y < 3 ? 0xFF0000u : x >= 4 && y >= 3 ? 0x2040C0u : 0xFFFFFFu));
    return out;
}

class QvfFiles : public ImageFileFixture {
  protected:
    void put(const std::string& name, const std::string& text) { write_file_bytes(name, Bytes(text.begin(), text.end())); }
    FSSpec spec_of(const std::string& name) const {
        FSSpec s{};
        // gtest's ASSERT macros need a function returning void, so a failed conversion is only
        // recorded here and the test goes on with the spec as it stands.
        EXPECT_EQ(path_to_fsspec(path(name), &s), noErr);
        return s;
    }
    // Opens the file through the open flow; the canvas (or null) and the one message shown (0 none).
    canvas* open(const std::string& name, int* shown) {
        // Stays null unless the open flow fills it in, which is how the tests tell a refused file
        // from an opened one.
        canvas* c = nullptr;
        *shown = numbered_messages::shown_by(path("strings.rsr"), [&] {
            int16_t index = 0;
            (void)read_document_file(spec_of(name), false, false, &c, &index, false, false, false, true);
            // The type index is looked at only when a canvas came back; for a refused file nothing
            // is expected of it.
            if (c) {
                EXPECT_EQ(index, kTypeQVF);
            }
        });
        // The canvas now belongs to the caller, who releases it with dispose_picture.
        return c;
    }
};

TEST_F(QvfFiles, SvgSavedAsQvfOpensAsDrawn) {
    put("squares.qvf", kTwoSquares);
    int shown = 0;
    canvas* c = open("squares.qvf", &shown);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(shown, 0);
    EXPECT_EQ(c->width, 8);
    EXPECT_EQ(c->height, 6);
    EXPECT_FLOAT_EQ(c->resolution, 72.0f);
    EXPECT_EQ(c->resolution_unit, 1);
    EXPECT_EQ(hex(pixels_of(c)), hex(two_squares()));
    dispose_picture(c);
}

TEST_F(QvfFiles, SizesAtSeventyTwoPixelsAnInch) {
    // One inch is 72 pixels and 2.54cm is the same inch, so both sides give 72. Fractions go up to
    // the next whole pixel: 10.25 gives 11 and 3.5 gives 4. A root with only a view box takes the
    // size of that box. 16382 is the last width accepted; one more is among the refused cases.
    const struct {
        const char* name;
        std::string text;
        int width, height;
    } cases[] = {
        {"pixels", svg("width=\"300\" height=\"200\"", ""), 300, 200},
        {"inches and centimetres", svg("width=\"1in\" height=\"2.54cm\"", ""), 72, 72},
        {"a fraction rounds up", svg("width=\"10.25\" height=\"3.5\"", ""), 11, 4},
        {"view box alone", svg("viewBox=\"0 0 40 30\"", ""), 40, 30},
        {"the widest taken", svg("width=\"16382\" height=\"1\"", ""), 16382, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        put("size.qvf", k.text);
        int shown = 0;
        canvas* c = open("size.qvf", &shown);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(shown, 0);
        EXPECT_EQ(c->width, k.width);
        EXPECT_EQ(c->height, k.height);
        dispose_picture(c);
        int32_t h = 0, w = 0;
        // The height comes before the width and both are int32_t pointers, so swapping them would
        // still compile; the cases with unequal sides would catch it.
        get_qvf_size(spec_of("size.qvf"), &h, &w);
        EXPECT_EQ(w, k.width);
        EXPECT_EQ(h, k.height);
    }
}

TEST_F(QvfFiles, FilesThatAreRefused) {
    const struct {
        const char* name;
        std::string text;
        int message;
    } cases[] = {
        {"16,383 pixels wide", svg("width=\"16383\" height=\"2\"", ""), message_out_of_memory},
        {"16,383 pixels high", svg("width=\"2\" height=\"16383\"", ""), message_out_of_memory},
        {"no size", svg("", "<rect width=\"4\" height=\"4\"/>"), kMessageQvfNotReadable},
        {"zero wide", svg("width=\"0\" height=\"5\"", ""), kMessageQvfNotReadable},
        {"not a drawing", "QVF\x01\x02 binary bytes", kMessageQvfNotReadable},
        {"empty", "", kMessageQvfNotReadable},
        {"not closed", "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"4\" height=\"4\"><rect",
         kMessageQvfNotReadable},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        put("refused.qvf", k.text);
        int shown = 0;
        canvas* c = open("refused.qvf", &shown);
        EXPECT_EQ(c, nullptr);
        // The null check above does not stop the test, so a canvas that came back against
        // expectation is still released.
        if (c) dispose_picture(c);
        EXPECT_EQ(shown, k.message);
        // The open dialog's preview shows no size for them.
        int32_t h = -1, w = -1;
        // Both start at -1, so the zeros below prove that the query wrote them and did not merely
        // leave its arguments alone.
        get_qvf_size(spec_of("refused.qvf"), &h, &w);
        EXPECT_EQ(h, 0);
        EXPECT_EQ(w, 0);
    }
}

// Pictures the document refers to are drawn only from its own folder and below it.
TEST_F(QvfFiles, ReferencesOutsideTheFileFolderAreLeftOut) {
    // Makes inner as well as deeper, giving one folder above the document, its own and one below.
    std::filesystem::create_directories(path("inner/deeper"));
    const std::string green = svg("width=\"4\" height=\"4\"", "<rect width=\"4\" height=\"4\" fill=\"#00ff00\"/>");
    put("outside.svg", green);
    put("inner/beside.svg", green);
    put("inner/deeper/below.svg", green);
    const struct {
        const char* name;
        std::string reference;
        bool drawn;
    } cases[] = {
        {"beside the file", "beside.svg", true},
        {"in a folder below", "deeper/below.svg", true},
        {"the folder above", "../outside.svg", false},
        {"by its full path", "file://" + path("outside.svg"), false},
        {"a network address", "http://127.0.0.1:9/picture.svg", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        // The document lies in inner, so "beside.svg" is found there and "../outside.svg" leads to
        // the folder above. outside.svg does exist, so white in those two cases means the
        // reference was turned down, not that the picture was missing.
        put("inner/refers.qvf", svg("width=\"4\" height=\"4\"",
                                    "<image x=\"0\" y=\"0\" width=\"4\" height=\"4\" xlink:href=\"" + k.reference + "\"/>"));
        int shown = 0;
        canvas* c = open("inner/refers.qvf", &shown);
        ASSERT_NE(c, nullptr);
        // A reference left out is no error: the document still opens and shows no message.
        EXPECT_EQ(shown, 0);
        // Index 5 in a picture 4 wide is (1, 1), an inner pixel away from the edges. It is opaque
        // green if the referenced square was drawn and white if not.
        EXPECT_EQ(pixels_of(c)[5], k.drawn ? 0xFF00FF00u : 0xFFFFFFFFu);
        dispose_picture(c);
    }
}

TEST_F(QvfFiles, DamagedFilesEndCleanly) {
    const std::string good = kTwoSquares;
    // With a fixed seed the generator gives the same numbers on every run, so a failing byte can
    // be reproduced.
    std::mt19937 random(1171);
    // Damage may still leave a document that opens, so both outcomes pass: a canvas within the
    // largest side, or null together with a message.
    auto check = [&](const std::string& text, const std::string& what) {
        put("damaged.qvf", text);
        int shown = 0;
        canvas* c = open("damaged.qvf", &shown);
        if (c) {
            EXPECT_LE(c->width, kQvfLargestSide) << what;
            dispose_picture(c);
        } else {
            EXPECT_GT(shown, 0) << what << ": a refusal says why";
        }
        int32_t h = 0, w = 0;
        // The size is not compared with anything; the call is there to show that the query returns
        // on damaged text.
        get_qvf_size(spec_of("damaged.qvf"), &h, &w);
    };
    // Runs from the empty text up to the text one byte short; the whole document is never among
    // the cuts.
    for (size_t n = 0; n < good.size(); ++n)
        check(good.substr(0, n), "cut at " + std::to_string(n));
    for (size_t i = 0; i < good.size(); ++i) {
        std::string text = good;
        // The mask lies between 1 and 255, never 0, so the byte is sure to change.
        text[i] = static_cast<char>(text[i] ^ (1 + random() % 255));
        check(text, "byte " + std::to_string(i));
    }
}

} // namespace
