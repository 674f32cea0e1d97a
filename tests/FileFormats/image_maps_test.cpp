// Image maps written beside a picture saved as GIF: the three map files line by line for layers of each
// area shape, links that may not become areas, names and links escaped in the HTML map, and a name too
// long for its suffix refused while the picture is kept.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "FileFormats/document_save.h"
#include "FileFormats/document_types.h"
#include "FileFormats/gif_writer.h"
#include "FileFormats/image_maps.h"
#include "FileFormats/jpeg_files.h"
#include "Pictures/layer_tree.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Selections/frisket.h"
#include "Shapes/shape_layer.h"
#include "support/polygon_shape.h"
#include "image_file_fixture.h"
#include "native_test_support.h"
#include "support/numbered_messages.h"

using namespace imagefiles;

namespace {

// Stores the text as a length byte followed by its characters, with no terminator. The 256-byte
// block is allocated on first use and then reused, so the text may have at most 255 characters.
void set_note(layer_header* p, const std::string& text) {
    if (!p->note) p->note = reinterpret_cast<unsigned char*>(alloc_ptr_clear(256));
    p->note[0] = uint8_t(text.size());
    std::memcpy(p->note + 1, text.data(), text.size());
}

// Same length-byte form as the note, but written into the layer's own name field, so the text has
// to fit there.
void set_name(layer_header* p, const std::string& text) {
    p->name[0] = uint8_t(text.size());
    std::memcpy(p->name + 1, text.data(), text.size());
}

class ImageMaps : public ImageFileFixture {
  protected:
    void SetUp() override {
        ImageFileFixture::SetUp();
        // The switches for the three maps live in this global, which the tests change.
        kept = jpeg_export_settings;
    }
    void TearDown() override {
        jpeg_export_settings = kept;
        ImageFileFixture::TearDown();
    }
    // Turns the bounds, given as top, left, bottom, right, into a height, a width and an offset:
    // {5, 4, 25, 30} becomes a layer 20 high and 26 wide at left 4, top 5. An empty url leaves the
    // layer without a note.
    picture* add_area(canvas* c, const char* name, Rect bounds, uint32_t flags, const std::string& url) {
        picture* l = doctest::make_opaque_layer(int16_t(bounds.bottom - bounds.top), int16_t(bounds.right - bounds.left),
                                                bounds.left, bounds.top, 3);
        set_name(l, name);
        l->flags |= flags;
        if (!url.empty()) set_note(l, url);
        doctest::append_layer(c, l);
        return l;
    }
    void add_polygon(canvas* c, const std::string& url) {
        shape_layer* shape = new_plain_shape();
        // Points carry 16 fraction bits. The first x is 10.5, which the maps must round to 11.
        set_polygon_path(shape, {{(10 << 16) + 0x8000, 2 << 16}, {20 << 16, 2 << 16}, {15 << 16, 12 << 16}});
        set_name(shape, "Tri");
        shape->flags |= kImageMapHasUrl | kImageMapPolygon;
        // Comes after the path is set, since the bounds are worked out from it.
        compute_shape_bounds(shape);
        set_note(shape, url);
        // The child list is circular, so inserting after its prev node puts the shape at the end,
        // behind the layers added before it.
        list_insert_after(c->children.prev, as_node(static_cast<layer_header*>(shape)));
    }
    // Works on raw bytes, so the comparison covers the \r\n line ends as well.
    std::string text(const std::string& name) {
        const Bytes b = read_file_bytes(name);
        return std::string(b.begin(), b.end());
    }
    jpeg_export_settings_record kept;
};

TEST_F(ImageMaps, TheThreeMapsOfAreasOfEachShape) {
    nativetest::document_holder doc(doctest::make_canvas(40, 60, dir_, "Rose.gif"));
    add_area(doc.c, "Box", Rect{5, 4, 25, 30}, kImageMapHasUrl | kImageMapRectangle, "http://a.example/box");
    // 100 wide and 60 high: the circle takes half the shorter side, 30, around 50,30, and NCSA
    // names it by the edge point 80,30. The HTML map writes this long oval as a rectangle, but
    // keeps the 100 by 90 one below as a circle of radius 45.
    add_area(doc.c, "Wide", Rect{0, 0, 60, 100}, kImageMapHasUrl | kImageMapOval, "https://a.example/o?x=1&y=\"2\"");
    add_area(doc.c, "Round", Rect{0, 0, 90, 100}, kImageMapHasUrl | kImageMapOval, "mailto:a@example.org");
    // This layer and the next two have a link but get no area: one lacks a shape flag, the others
    // have links that are refused. The NCSA and CERN maps still list their names, and all three
    // count among the 7 with URLs.
    add_area(doc.c, "NoShape", Rect{1, 1, 3, 3}, kImageMapHasUrl, "page.html");
    add_area(doc.c, "Script", Rect{1, 1, 3, 3}, kImageMapHasUrl | kImageMapRectangle, "javascript:alert(1)");
    add_area(doc.c, "Blank", Rect{1, 1, 3, 3}, kImageMapHasUrl | kImageMapRectangle, "a b.html");
    // Without a link it adds to the total of 8 and appears nowhere else.
    add_area(doc.c, "Plain", Rect{1, 1, 3, 3}, 0, "");
    add_polygon(doc.c, "tri.html");
    // The canvas's own note supplies the default link, used outside all areas.
    set_note(doc.c, "index.html");
    doc.c->flags |= kImageMapRectangle;
    set_canvas_type_index(doc.c, kTypeGIF);
    jpeg_export_settings.ncsa_map = jpeg_export_settings.cern_map = jpeg_export_settings.client_side_map = 1;
    ASSERT_EQ(save_gif(doc.c, false), 0);
    // The NCSA and CERN maps follow the order in which the layers were added, the HTML map the
    // reverse. Where HTML areas overlap the first one listed wins, so a later layer takes the
    // click.
    const struct {
        const char* file;
        const char* lines;
    } rows[] = {
        {"Rose.gifNCSA.map",
         "#\r\n# WWW NCSA Image Map file for 'Rose.gif'\r\n#\r\n#\r\n#\r\n"
         "# Box\r\nrect http://a.example/box 4,5 30,25\r\n"
         "# Wide\r\ncircle https://a.example/o?x=1&y=\"2\" 50,30 80,30\r\n"
         "# Round\r\ncircle mailto:a@example.org 50,45 95,45\r\n"
         "# NoShape\r\n# Script\r\n# Blank\r\n"
         "# Tri\r\npoly tri.html 11,2 20,2 15,12 \r\n"
         "default index.html\r\n\r\n# 8 total floaters, 7 have URLs\r\n\r\n"},
        {"Rose.gifCERN.map",
         "\r\ndefault\r\n"
         "# Box\r\nrectangle (4,5) (30,25) http://a.example/box\r\n"
         "# Wide\r\ncircle (50,30) 30 https://a.example/o?x=1&y=\"2\"\r\n"
         "# Round\r\ncircle (50,45) 45 mailto:a@example.org\r\n"
         "# NoShape\r\n# Script\r\n# Blank\r\n"
         "# Tri\r\npolygon (11,2) (20,2) (15,12) tri.html\r\n"
         "default index.html\r\n# 8 total floaters, 7 have URLs\r\n\r\n"},
        {"Rose.gifCS.htm",
         "<img src=\"Rose.gif\" usemap=\"#Rose.gif\">\r\n\r\n\r\n<map name=\"Rose.gif\">\r\n"
         "<area shape=\"poly\" href=\"tri.html\" coords=\"11,2,20,2,15,12,\">\r\n\r\n"
         "<area shape=\"circle\" href=\"mailto:a@example.org\" coords=\"50,45,45\">\r\n"
         "<area shape=\"rect\" href=\"https://a.example/o?x=1&amp;y=&quot;2&quot;\" coords=\"0,0,100,60\">\r\n"
         "<area shape=\"rect\" href=\"http://a.example/box\" coords=\"4,5,30,25\">\r\n"
         "<area shape=\"default\" href=\"index.html\">\r\n</map>\r\n\r\n"
         "<!-- 8 total floaters, 7 have URLs -->\r\n\r\n"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.file);
        EXPECT_EQ(text(r.file), r.lines);
    }
}

TEST_F(ImageMaps, NamesAreEscapedAndTooLongNamesRefused) {
    // With the suffixes the names come to 62 and 64 characters, so the pair brackets the limit.
    const std::string long_name = std::string(52, 'n') + ".gif"; // 56 characters: "CS.htm" still fits, "NCSA.map" not
    const struct {
        const char* what;
        std::string name;
        bool ncsa_written, client_side_written;
        int message; // the one message shown
        const char* first_line;
    } rows[] = {
        {"markup in the name", "a&b\"<c>.gif", true, true, 0,
         "<img src=\"a&amp;b&quot;&lt;c&gt;.gif\" usemap=\"#a&amp;b&quot;&lt;c&gt;.gif\">"},
        {"a name too long for a suffix", long_name, false, true, 21, nullptr},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        nativetest::document_holder doc(doctest::make_canvas(10, 10, dir_, r.name.c_str()));
        set_canvas_type_index(doc.c, kTypeGIF);
        jpeg_export_settings.ncsa_map = jpeg_export_settings.client_side_map = 1;
        // CERN.map is as long a suffix as NCSA.map and would be refused for the long name too;
        // with it off, one message is expected.
        jpeg_export_settings.cern_map = 0;
        // Starts as a failure, so a save that never ran cannot pass.
        int16_t result = -1;
        // Runs the save and yields the number of the message it showed, 0 for none.
        const int shown = numbered_messages::shown_by(path("strings.rsr"), [&] { result = save_gif(doc.c, false); });
        EXPECT_EQ(result, 0) << "the picture is saved whatever the maps do";
        EXPECT_TRUE(std::filesystem::exists(path(r.name)));
        EXPECT_EQ(shown, r.message);
        EXPECT_EQ(std::filesystem::exists(path(r.name + "NCSA.map")), r.ncsa_written);
        EXPECT_EQ(std::filesystem::exists(path(r.name + "CS.htm")), r.client_side_written);
        if (r.first_line) {
            // Without a line end, find gives npos and the whole text is compared.
            const std::string t = text(r.name + "CS.htm");
            EXPECT_EQ(t.substr(0, t.find("\r\n")), r.first_line);
        }
    }
}

TEST(ImageMapLinks, OnlyWebMailAndRelativeAddresses) {
    // The scheme is matched without regard to case, and a colon after a slash, as in dir/a:b.html,
    // does not make one. Spaces, control characters and an empty link are refused.
    const struct {
        const char* url;
        bool allowed;
    } rows[] = {
        {"http://a.example/", true},   {"HTTPS://a.example/x", true}, {"mailto:x@example.org", true},
        {"page.html", true},           {"../up/page.html#top", true}, {"dir/a:b.html", true},
        {"javascript:alert(1)", false}, {"data:text/html,x", false},  {"file:///etc/passwd", false},
        {"a b.html", false},            {"a\tb", false},               {"http://a.example/\x7f", false},
        {"", false},
    };
    for (const auto& r : rows) {
        unsigned char p[256];
        // The rest of the array stays unset and no terminator is added, so the check has to go by
        // this length byte.
        p[0] = uint8_t(std::strlen(r.url));
        std::memcpy(p + 1, r.url, p[0]);
        EXPECT_EQ(image_map_url_allowed(p), r.allowed) << r.url;
    }
}

} // namespace
