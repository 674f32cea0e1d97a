// Drop shadows through the registered "create_drop_shadow" command: the text line compiled and printed,
// the group of shadow and layer, the collapsed form, undo, layers without transparency, groups, and
// tokens that make no shadow.
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "driver_test_support.h"

#include "Controls/alerts.h"
#include "Effects/drop_shadow.h"
#include "Effects/elliptic_alpha_blur.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/layer_compositing.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Scripts/param_descriptions.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/undo_apply.h"
#include "Platform/Display/headless_presenter.h"
#include "Platform/DAR32_14/dar_resources.h"

using namespace stroketest;

namespace {

// High byte first, with negatives in two's complement: -3 becomes FF FD.
void put16(Bytes& b, int v) {
    b.push_back(uint8_t(uint16_t(v) >> 8));
    b.push_back(uint8_t(v));
}
// The float's bit pattern is copied out and written high byte first: 10.0 is 0x41200000 and gives
// 41 20 00 00.
void put_f(Bytes& b, float f) {
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    for (int s = 24; s >= 0; s -= 8)
        b.push_back(uint8_t(bits >> s));
}

// Length 28 is the 8-byte header, four 16-bit values and three floats. That places dx at 8, dy at
// 10, collapse at 12, opacity at 14, radius at 16, angle at 20 and thinness at 24. Nothing is held
// to a range here, so tests can build tokens the text compiler would not produce.
Bytes shadow_token(int dx, int dy, int collapse, int opacity, float radius, float angle, float thinness) {
    Bytes b = {0x00, 0x82, 0, 0, 0, 0, 0, 28};
    put16(b, dx);
    put16(b, dy);
    put16(b, collapse);
    put16(b, opacity);
    put_f(b, radius);
    put_f(b, angle);
    put_f(b, thinness);
    return b;
}

// Walks the circular list from the head until it comes round again, bottom layer first. An owner
// without children gives an empty vector.
std::vector<picture*> children_of(picture* owner) {
    std::vector<picture*> out;
    list_node* kids = layer_children(owner);
    for (list_node* n = kids->next; n != kids; n = n->next)
        out.push_back(as_picture(as_layer(n)));
    return out;
}

// The name is a Pascal string: its first byte holds the length and the text follows without a
// terminator.
std::string name_of(const layer_header* l) {
    return std::string(reinterpret_cast<const char*>(l->name + 1), l->name[0]);
}

// A pixel layer at (left, top) of w by h whose square from (sl, st) of side n is opaque red; the rest
// transparent.
picture* square_layer(canvas* c, int left, int top, int w, int h, int sl, int st, int n) {
    picture* l = add_layer(c, int16_t(h), int16_t(w), int16_t(left), int16_t(top));
    // add_layer leaves the bounds empty, so they are opened here to the whole picture.
    l->bounds = Rect{int16_t(top), int16_t(left), int16_t(top + h), int16_t(left + w)};
    std::vector<uint32_t> row(static_cast<size_t>(w));
    // A top byte of 0 is opaque and 0xFF transparent. With n 0 no pixel passes the test and the
    // layer is wholly transparent, which several tests use.
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x)
            row[static_cast<size_t>(x)] =
                (x >= sl && x < sl + n && y >= st && y < st + n) ? 0x00FF0000u : 0xFF000000u;
        slot_database(l->image_plane)->pb_put(short(y), 0, short(w), row.data());
    }
    const char name[] = "Square";
    // sizeof counts the terminating zero, so the length byte is 6. The group's name is later built
    // from this one.
    l->name[0] = sizeof name - 1;
    std::memcpy(l->name + 1, name, sizeof name - 1);
    return l;
}

// The lib member is constructed before SetUp runs, and its constructor starts the engine, so the
// command registry already exists when SetUp looks into it.
class DropShadow : public ::testing::Test {
  protected:
    void SetUp() override {
        set_alerts_silenced(true);
        // The names of the group and the shadow come from the program's strings.
        resources = open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr",
                                            fsRdPerm);
        ASSERT_GT(resources, 0);
        ASSERT_TRUE(register_script_commands());
        const script_opcode_entry* e = script_opcode_entry_of(kCreateDropShadowCommand);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(e->handler, nullptr) << "registered with the program's commands";
        EXPECT_EQ(e->flags, opcode_needs_document | opcode_needs_layer);
    }
    // GoogleTest runs this even after a failed ASSERT in SetUp, so the file is closed only if it
    // was opened.
    void TearDown() override {
        if (resources > 0) close_resource_file(resources);
        set_alerts_silenced(false);
    }
    // 0 until SetUp has opened the file.
    int16_t resources = 0;

    // Plays a token through the registered handler; the handler's answer and what was recorded.
    Bytes play(const Bytes& token, bool* answered = nullptr) {
        // The token is stored as a script of its own before recording starts, so the recorded
        // bytes hold only what the handler writes.
        const int16_t id = lib.store(token);
        return lib.record([&] {
            script_session* s = open_session(session_kind_resource_chain, id, chain_kind_script, nullptr);
            // An ASSERT in a lambda leaves only the lambda, so record still ends its session
            // afterwards.
            ASSERT_NE(s, nullptr);
            script_token t{};
            // Only the header is read here; the handler takes the fields from the same session.
            // The handler is called directly, so the registered needs-document and needs-layer
            // flags are not consulted, and a test can reach it with no current layer. An answer of
            // false means that the header could not be read or that the handler refused the token.
            bool ok = session_get_bytes(s, &t, kScriptTokenHeaderSize, script_data_token) == session_read_ok;
            ok = ok && script_opcode_entry_of(t.opcode)->handler(script_mode_execute, s, &t, nullptr, 0);
            if (answered != nullptr) *answered = ok;
            release_session_data(s);
            EXPECT_EQ(dispose_session(s), noErr);
        });
    }
    script_file lib;
};

// Opacity is stored in 65536ths: 0.625 becomes 40960, or 0xA000. Full opacity would be 65536,
// which 16 bits cannot hold, so it is stored as 0xFFFF and still prints as 1.000.
TEST_F(DropShadow, LinesCompileToTokensAndPrintBack) {
    struct line_case {
        const char* text;
        bool ok;
        Bytes token;
        const char* printed;
    } cases[] = {
        {"create_drop_shadow dx 5 dy 7 collapse 0 opacity 0.625 radius 10 angle 2 thinness 0.45\n", true,
         shadow_token(5, 7, 0, 0xA000, 10, 2, 0.45f),
         "create_drop_shadow dx 5 dy 7 collapse 0 opacity 0.625 radius 10.000 angle    2.00 thinness "
         "0.450\n"},
        {"create_drop_shadow dx -3 dy 0 collapse 1 opacity 1 radius 1000 angle 6.28 thinness 1\n", true,
         shadow_token(-3, 0, 1, 0xFFFF, 1000, 6.28f, 1),
         "create_drop_shadow dx -3 dy 0 collapse 1 opacity 1.000 radius 1000.000 angle    6.28 thinness "
         "1.000\n"},
        {"create_drop_shadow dx 0 dy 0 collapse 0 opacity 0 radius 0 angle 0 thinness 0.01\n", true,
         shadow_token(0, 0, 0, 0, 0, 0, 0.01f),
         "create_drop_shadow dx 0 dy 0 collapse 0 opacity 0.000 radius  0.000 angle    0.00 thinness "
         "0.010\n"},
        // Values beyond their ranges are held to them.
        {"create_drop_shadow dx 0 dy 0 collapse 0 opacity 0.5 radius 1001 angle 0 thinness 1\n", true,
         shadow_token(0, 0, 0, 0x8000, 1000, 0, 1),
         "create_drop_shadow dx 0 dy 0 collapse 0 opacity 0.500 radius 1000.000 angle    0.00 thinness "
         "1.000\n"},
        {"create_drop_shadow dx 0 dy 0 collapse 2 opacity 1.5 radius -5 angle 7 thinness 0\n", true,
         shadow_token(0, 0, 1, 0xFFFF, 0, 6.2831855f, 0.01f),
         "create_drop_shadow dx 0 dy 0 collapse 1 opacity 1.000 radius  0.000 angle    6.28 thinness "
         "0.010\n"},
        {"create_drop_shadow dx 0 dy 0 collapse 0 opacity 0.5 radius 5 angle 0\n", false, {}, ""},
        {"create_drop_shadow dx 0 dy 0 collapse 0 opacity 0.5 radius 5 angle 0 thinness 1 more\n",
         false,
         {},
         ""},
    };
    for (const line_case& c : cases) {
        // Starts as the opposite of what is expected, so a compile that never sets it fails the
        // check.
        bool ok = !c.ok;
        const Bytes bytes = lib.compile(c.text, &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        if (!c.ok) continue;
        EXPECT_EQ(bytes, c.token) << c.text;
        // The printer pads radius to six characters and angle to seven, which explains the uneven
        // spaces in the expected lines.
        const std::string printed = lib.print(lib.store(bytes));
        EXPECT_EQ(printed, c.printed);
        // Texts are compared here, not bytes, because printing rounds: an angle held to 6.2831855
        // prints as 6.28 and compiles back to a slightly different float, yet prints the same
        // again.
        EXPECT_EQ(lib.print(lib.store(lib.compile(printed, &ok))), printed) << "printed lines compile back";
        EXPECT_TRUE(ok);
    }
}

TEST_F(DropShadow, ShadowJoinsTheLayerInAGroupThatUndoRemoves) {
    document doc(make_document(80, 80));
    canvas* c = doc.c;
    // The layer covers columns 10 to 39 and rows 12 to 31 of the document, and its red square
    // covers layer pixels 5 to 14 both ways.
    picture* layer = square_layer(c, 10, 12, 30, 20, 5, 5, 10);
    // The command takes its layer from the canvas, not from the token, so this must come before
    // play.
    set_current_layer(c, layer);
    layer->selected = 1;
    const Bytes token = shadow_token(3, 4, 0, 0x8000, 2, 0, 1);

    bool answered = false;
    const Bytes recorded = play(token, &answered);
    EXPECT_TRUE(answered);
    EXPECT_EQ(recorded, token) << "the command records itself with its settings";

    const std::vector<picture*> top = children_of(c);
    ASSERT_EQ(top.size(), 1u);
    picture* g = top[0];
    ASSERT_EQ(g->kind, picture_kind_group);
    EXPECT_EQ(c->current_layer, g);
    EXPECT_EQ(g->selected, 1);
    EXPECT_EQ(g->group_open, 0);
    EXPECT_EQ(name_of(g), "Square with Shadow");
    const std::vector<picture*> kids = children_of(g);
    ASSERT_EQ(kids.size(), 2u);
    picture* shadow = kids[0];
    EXPECT_EQ(kids[1], layer) << "the shadow lies below the layer";
    EXPECT_EQ(layer->selected, 0);
    EXPECT_EQ(name_of(shadow), "Shadow");
    EXPECT_EQ(shadow->opacity, 0x8000);
    EXPECT_EQ(shadow->transparency_on, 1);
    // Kernel of radius 2: two pixels of margin on each side (three on the right and below).
    EXPECT_EQ(shadow->bounds.left, 10 - 2 + 3);
    // With the layer's top at 12, the shadow's comes to 14 and its bottom to 39. That is 25 rows:
    // the layer's 20, two above and three below.
    EXPECT_EQ(shadow->bounds.top, 12 - 2 + 4);
    EXPECT_EQ(shadow->bounds.right, 40 + 3 + 3);
    EXPECT_EQ(shadow->bounds.bottom, 32 + 3 + 4);
    EXPECT_EQ(shadow->origin_h, shadow->bounds.left);
    // The group's bounds enclose both children: the left edge is the layer's, as the shadow begins
    // at 11, and the bottom edge is the shadow's.
    EXPECT_EQ(g->bounds.left, 10);
    EXPECT_EQ(g->bounds.bottom, shadow->bounds.bottom);
    // The shadow is black; opaque at the square's centre, transparent far from it, partly at its edge.
    // Shadow picture pixel (x, y) lies under layer pixel (x - 2, y - 2) before the offset.
    EXPECT_EQ(pixel(shadow, 12, 12), 0x00000000u);
    EXPECT_EQ(pixel(shadow, 1, 1), 0xFF000000u);
    // Shadow pixel (7, 12) lies under layer pixel (5, 10), in the square's leftmost column. The
    // blur mixes in transparent neighbours there, so the alpha must fall strictly between the two
    // ends.
    const uint32_t edge = pixel(shadow, 7, 12);
    EXPECT_EQ(edge & 0xFFFFFF, 0u);
    EXPECT_GT(edge >> 24, 0u);
    EXPECT_LT(edge >> 24, 255u);

    ASSERT_TRUE(perform_undo(false));
    const std::vector<picture*> after = children_of(c);
    ASSERT_EQ(after.size(), 1u);
    // Pointers are compared: undo must bring back the very same picture, not a copy.
    EXPECT_EQ(after[0], layer) << "undo puts the layer back in its place";
    EXPECT_EQ(c->current_layer, layer);
}

TEST_F(DropShadow, CollapsedShadowIsOneLayerAndUndoRestores) {
    document doc(make_document(60, 60));
    canvas* c = doc.c;
    // A transparent layer below, so the test can see that the merged layer takes the old one's
    // place in the stack and does not go to the bottom.
    picture* under = square_layer(c, 0, 0, 60, 60, 0, 0, 0);
    picture* layer = square_layer(c, 20, 20, 10, 10, 0, 0, 10); // wholly opaque
    set_current_layer(c, layer);
    play(shadow_token(5, 5, 1, 0xFFFF, 0, 0, 1));
    const std::vector<picture*> top = children_of(c);
    ASSERT_EQ(top.size(), 2u);
    EXPECT_EQ(top[0], under);
    picture* merged = top[1];
    EXPECT_EQ(merged->kind, picture_kind_pixel);
    EXPECT_NE(merged, layer);
    // Unlike the group case, where the new group becomes current, collapsing leaves no current
    // layer.
    EXPECT_EQ(c->current_layer, nullptr);
    // Radius 0: the shadow is the unblurred square offset by (5, 5) under the red square.
    const int ox = merged->bounds.left - merged->origin_h, oy = merged->bounds.top - merged->origin_v;
    // Turns document coordinates into picture pixels. The bounds cancel out, leaving x minus
    // origin_h and y minus origin_v, so it holds even if the bounds don't start at the picture's
    // corner.
    auto at = [&](int x, int y) {
        return pixel(merged, x - merged->bounds.left + ox, y - merged->bounds.top + oy);
    };
    // The layer covers 20 to 29 both ways and its shadow 25 to 34. So (22, 22) is in the layer,
    // (33, 33) in the shadow alone, and (21, 33) in neither: it is below the layer and left of the
    // shadow.
    EXPECT_EQ(at(22, 22), 0x00FF0000u) << "the layer over its shadow";
    EXPECT_EQ(at(33, 33), 0x00000000u) << "the shadow beside it";
    EXPECT_EQ(at(21, 33) >> 24, 0xFFu) << "nothing left of the offset shadow";

    ASSERT_TRUE(perform_undo(false));
    const std::vector<picture*> after = children_of(c);
    ASSERT_EQ(after.size(), 2u);
    EXPECT_EQ(after[1], layer);
}

TEST_F(DropShadow, LayerWithoutTransparencyCastsItsRectangle) {
    document doc(make_document(50, 50));
    canvas* c = doc.c;
    picture* layer = square_layer(c, 10, 10, 12, 8, 0, 0, 0); // nothing opaque in it
    // With transparency off the pixels' alpha must not count. The layer holds no opaque pixel, so
    // a shadow taken from its alpha would be empty.
    layer->transparency_on = 0;
    set_current_layer(c, layer);
    play(shadow_token(0, 0, 0, 0xFFFF, 0, 0, 1));
    // The first child of the document is the new group, and the group's first child is its lowest,
    // the shadow.
    picture* shadow = children_of(children_of(c)[0])[0];
    // The picture has the kernel's extent beside the layer's size: one more row and column, transparent.
    ASSERT_EQ(shadow->width, 13);
    ASSERT_EQ(shadow->height, 9);
    // The layer's own 12 by 8 pixels must be opaque black, and column 12 and row 8, the extra
    // ones, transparent.
    for (int y = 0; y < shadow->height; ++y)
        for (int x = 0; x < shadow->width; ++x)
            ASSERT_EQ(pixel(shadow, x, y), x < 12 && y < 8 ? 0u : 0xFF000000u) << "a solid black rectangle";
}

TEST_F(DropShadow, GroupGivesEachLayerAShadow) {
    document doc(make_document(50, 50));
    canvas* c = doc.c;
    picture* group = new_layer_group();
    list_insert_after(c->children.prev, reinterpret_cast<list_node*>(static_cast<layer_header*>(group)));
    for (int i = 0; i < 2; ++i) {
        picture* l = square_layer(c, 5 + 20 * i, 5, 10, 10, 2, 2, 5);
        // square_layer has already linked the layer into the document. It must leave that list
        // before joining the group's, since its one node can't be in two lists.
        list_remove(reinterpret_cast<list_node*>(static_cast<layer_header*>(l)));
        list_insert_after(layer_children(group)->prev,
                          reinterpret_cast<list_node*>(static_cast<layer_header*>(l)));
    }
    set_current_layer(c, group);
    play(shadow_token(1, 1, 0, 0xFFFF, 1, 0, 1));
    // The outer group stays, and each of its two layers is replaced by a group of its own holding
    // shadow and layer.
    const std::vector<picture*> inner = children_of(group);
    ASSERT_EQ(inner.size(), 2u);
    for (picture* g : inner) {
        EXPECT_EQ(g->kind, picture_kind_group);
        EXPECT_EQ(children_of(g).size(), 2u);
    }
    // A single undo must take back both shadows, as the command is one step however many layers it
    // touched.
    ASSERT_TRUE(perform_undo(false));
    for (picture* l : children_of(group))
        EXPECT_EQ(l->kind, picture_kind_pixel);
}

// In these cases the token is well formed and its fields are read, so the handler answers true; it
// then makes no shadow and records nothing. For the offset case, the layer's right edge at 12
// moved by 32767 no longer fits a signed 16-bit coordinate.
TEST_F(DropShadow, TokensThatMakeNoShadow) {
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    struct no_shadow {
        const char* what;
        Bytes token;
        bool layer;
    } cases[] = {
        {"no current layer", shadow_token(1, 1, 0, 0xFFFF, 2, 0, 1), false},
        {"radius below 0", shadow_token(1, 1, 0, 0xFFFF, -1, 0, 1), true},
        {"thinness 0", shadow_token(1, 1, 0, 0xFFFF, 2, 0, 0), true},
        {"thinness not a number", shadow_token(1, 1, 0, 0xFFFF, 2, 0, kNaN), true},
        {"radius beyond the limit", shadow_token(1, 1, 0, 0xFFFF, 5000, 0, 1), true},
        {"offset past the 16-bit edges", shadow_token(32767, 0, 0, 0xFFFF, 2, 0, 1), true},
    };
    for (const no_shadow& n : cases) {
        document doc(make_document(30, 30));
        canvas* c = doc.c;
        picture* layer = square_layer(c, 2, 2, 10, 10, 2, 2, 4);
        // Without this call the canvas has a layer but no current one, which is the first case.
        if (n.layer) set_current_layer(c, layer);
        const std::vector<uint32_t> before = read_plane(layer);
        bool answered = false;
        const Bytes recorded = play(n.token, &answered);
        EXPECT_TRUE(answered) << n.what << ": the fields were read";
        EXPECT_TRUE(recorded.empty()) << n.what;
        const std::vector<picture*> top = children_of(c);
        ASSERT_EQ(top.size(), 1u) << n.what;
        EXPECT_EQ(top[0], layer) << n.what;
        EXPECT_EQ(read_plane(layer), before) << n.what;
    }
    // A token of the wrong length is refused.
    document doc(make_document(30, 30));
    Bytes shorter = shadow_token(1, 1, 0, 0xFFFF, 2, 0, 1);
    // Cut before thinness, with the length byte changed to match. Header and stream agree, so the
    // only thing wrong is that 24 is not the command's length.
    shorter.resize(24);
    shorter[7] = 24;
    // Starts true, so the check passes only if play has written false.
    bool answered = true;
    play(shorter, &answered);
    EXPECT_FALSE(answered);
}

} // namespace

namespace {

// Three layers with shadows as a person sees them, written to drop_shadow_samples.png in the build folder:
// a round soft shadow, a long thin one turned by its angle, and one collapsed with its layer.
TEST_F(DropShadow, SampleSheetShowsShadowsUnderTheirShapes) {
    constexpr int16_t kHeight = 140, kWidth = 420;
    document doc(make_document(kHeight, kWidth, 0x00F0EEE8u));
    canvas* c = doc.c;
    struct sample {
        int left;
        Bytes token;
    } samples[] = {
        {20, shadow_token(8, 10, 0, 0xC000, 6, 0, 1)},
        {160, shadow_token(14, 6, 0, 0xB000, 16, 0.5f, 0.25f)},
        {300, shadow_token(-8, 12, 1, 0x9000, 4, 0, 1)},
    };
    for (const sample& s : samples) {
        // A disc and a bar, opaque, in a layer of 100 x 100.
        picture* l = add_layer(c, 100, 100, int16_t(s.left), 10);
        // Rect takes top, left, bottom, right: rows 10 to 109 and 100 columns from the sample's
        // left edge.
        l->bounds = Rect{10, int16_t(s.left), 110, int16_t(s.left + 100)};
        std::vector<uint32_t> row(100);
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                // The disc is centred on layer pixel (40, 40). It overlaps a corner of the bar and
                // wins there, because it is tested first.
                const bool disc = std::hypot(x - 40.0, y - 40.0) < 28;
                const bool bar = x >= 55 && x < 90 && y >= 60 && y < 75;
                row[size_t(x)] = disc ? 0x00D04020u : bar ? 0x002060C0u : 0xFF000000u;
            }
            slot_database(l->image_plane)->pb_put(short(y), 0, 100, row.data());
        }
        set_current_layer(c, l);
        bool answered = false;
        play(s.token, &answered);
        ASSERT_TRUE(answered);
    }
    std::vector<uint32_t> sheet(size_t(kHeight) * kWidth);
    reset_composite_cache();
    for (int16_t y = 0; y < kHeight; ++y)
        composite_canvas_row(c, y, 0, kWidth, &sheet[size_t(y) * kWidth], false);
    auto at = [&](int x, int y) { return sheet[size_t(y) * kWidth + size_t(x)] & 0xFFFFFF; };
    // Sums the three channels, giving 0 to 765. The paper comes to 240 + 238 + 232 = 710, so a
    // darkened pixel must be below 680.
    auto grey = [](uint32_t p) { return int((p >> 16) & 0xFF) + int((p >> 8) & 0xFF) + int(p & 0xFF); };
    const int paper = grey(0xF0EEE8u);
    for (const sample& s : samples) {
        // Beside the disc on the side of the offset the paper is darkened; far from it, it is not.
        const int dx = int(int16_t(s.token[8] << 8 | s.token[9])),
                  dy = int(int16_t(s.token[10] << 8 | s.token[11]));
        // 29 is one pixel outside the disc's radius of 28, on the side the shadow moved to. For
        // the first sample, with offset (8, 10), that is (89, 60). The offsets are read from the
        // token's bytes through int16_t, so FF F8 gives -8 again.
        const int sx = s.left + 40 + (dx > 0 ? 29 : -29), sy = 10 + 40 + dy;
        EXPECT_LT(grey(at(sx, sy)), paper - 30) << s.left;
        // Row 135 is 25 rows below the layers' last row, at the left end of each sample, beyond
        // the reach of its shadow.
        EXPECT_EQ(grey(at(s.left + 2, 135)), paper) << s.left;
        // The centre of the disc, where the layer's own colour must show and not the shadow's
        // black.
        const uint32_t over = at(s.left + 40, 50);
        for (int shift : {0, 8, 16}) // a collapsed layer is merged with its rounding
            EXPECT_NEAR(int((over >> shift) & 0xFF), int((0xD04020u >> shift) & 0xFF), 2)
                << "the layer lies over its shadow";
    }
    const std::string path = std::string(GESSARY_BUILD_DIR) + "/drop_shadow_samples.png";
    EXPECT_TRUE(display::write_png_file(path, sheet.data(), kWidth, kHeight, kWidth));
}

} // namespace

namespace {

// Seeded mutations of create_drop_shadow tokens, played and printed under the sanitizers: a refused token
// (cut short, a wrong length) changes nothing and records nothing; one whose fields were read either makes
// a shadow group or leaves the document as it was (kernels without pixels, radii beyond the limit).
TEST_F(DropShadow, MutatedTokensFailCleanly) {
    // The fixed seed gives the same sequence on each run, so a failing round can be repeated. The
    // low eight bits are dropped because in a generator that wraps at a power of two they repeat
    // after short periods.
    uint32_t seed = 0x5EEDu;
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const Bytes good = shadow_token(3, -2, 0, 0xC000, 3, 1.0f, 0.5f);
    for (int round = 0; round < 40; ++round) {
        Bytes token = good;
        // One to four bytes are overwritten, all from offset 8 on. The opcode is never touched, so
        // play still finds the handler.
        const int flips = 1 + int(next() % 4);
        for (int k = 0; k < flips; ++k)
            token[8 + next() % (token.size() - 8)] = uint8_t(next());
        // Every fifth round also changes the low byte of the length, so header and stream may
        // disagree.
        if (round % 5 == 0) token[7] = uint8_t(next()); // the length field
        // About one round in four cuts the token to between 8 and 27 bytes. The header always
        // remains whole.
        if (next() % 4 == 0) token.resize(8 + next() % (token.size() - 8));
        bool complete = true;
        lib.print(lib.store(token), &complete);
        document doc(make_document(40, 40));
        canvas* c = doc.c;
        picture* layer = square_layer(c, 4, 4, 20, 20, 5, 5, 8);
        set_current_layer(c, layer);
        const std::vector<uint32_t> before = read_plane(layer);
        bool answered = false;
        const Bytes recorded = play(token, &answered);
        const std::vector<picture*> top = children_of(c);
        ASSERT_EQ(top.size(), 1u) << round;
        // The layer may have left the document for a collapsed one, but the undo step still holds
        // it, so its pixels can be read.
        EXPECT_EQ(read_plane(layer), before) << round << ": the layer's pixels stay";
        // Handler and printer must agree: a token the handler refuses must also stop the printer
        // before its end.
        if (!answered) {
            EXPECT_FALSE(complete) << round;
            EXPECT_EQ(top[0], layer) << round;
            EXPECT_TRUE(recorded.empty()) << round;
        } else if (top[0] != layer) {
            // The group of shadow and layer, or the one layer they were collapsed into.
            EXPECT_TRUE(top[0]->kind == picture_kind_group || top[0]->kind == picture_kind_pixel) << round;
            // A shadow that was made is recorded as exactly one token.
            EXPECT_EQ(split_tokens(recorded).size(), 1u) << round;
        } else {
            // The fields were read but gave no shadow, so the recording must be empty.
            EXPECT_TRUE(recorded.empty()) << round;
        }
    }
}

} // namespace

namespace {

// Global because walk_script takes a plain function, which has no other place to leave its rows.
std::vector<param_description> g_described;

bool collect_row(const param_description* row, int16_t) {
    // Stores a copy, so the rows can be examined after the walk has ended.
    g_described.push_back(*row);
    return true;
}

// Opened in the script list, the command lists its seven values at their places in the token.
TEST_F(DropShadow, DescribesItsSevenValues) {
    Bytes token = shadow_token(5, 7, 0, 0xA000, 10, 2, 0.45f);
    // Byte 2 is the high byte of the token's extra field, where the opened mark goes. The mark
    // makes the walk list the values as well as the command.
    token[2] = uint8_t(token_row_opened >> 8);
    const int16_t id = lib.store(token);
    g_described.clear();
    // Eight rows: the command itself and its seven values.
    ASSERT_EQ(walk_script(id, collect_row, 1, false), 8);
    ASSERT_EQ(g_described.size(), 8u);
    const int32_t at = g_described[0].position;
    // The offsets repeat the layout shadow_token writes. The kind -1 marks the opacity row, whose
    // kind is not compared.
    const struct {
        int32_t offset;
        int16_t kind;
    } values[] = {
        {8, param_kind_short_range},  {10, param_kind_short_range}, {12, param_kind_short},      {14, -1},
        {16, param_kind_fixed_range}, {20, param_kind_fixed_range}, {24, param_kind_fixed_range}};
    // Row 0 is the command, so value i is in row i + 1.
    for (size_t i = 0; i < 7; ++i) {
        EXPECT_EQ(g_described[i + 1].position - at, values[i].offset) << i;
        if (values[i].kind >= 0) {
            EXPECT_EQ(g_described[i + 1].kind, values[i].kind) << i;
        }
    }
    // Row 5 is value 4, at offset 16. Its upper limit of 1000 and the lower limit of 0.01 for
    // thinness in row 7 are the bounds the text compiler holds values to.
    EXPECT_DOUBLE_EQ(g_described[5].high_real, 1000.0) << "the radius";
    EXPECT_NEAR(g_described[7].low_real, 0.01, 1e-6) << "the thinness";
}

} // namespace
