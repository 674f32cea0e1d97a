// The clipboard picture and texts crossing to the system clipboard in a started program, with the
// headless presenter's clipboard standing for the other programs': a deactivation puts the picture there
// as a PNG over the paper, another program's PNG or BMP comes in as the clipboard picture when the
// program is activated again, texts cross both ways in the Western code page, and damaged scrap data is
// refused with error 133.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Base/app_globals.h"
#include "Base/text_bytes.h"
#include "Controls/alerts.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/clipboard_picture_ops.h"
#include "Pictures/layer_tree.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_scrap.h"
#include "Platform/Display/display.h"
#include "Platform/Win32/win32.h"
#include "Selections/clipboard_layer.h"
#include "Selections/clipboard_sync.h"
#include "clipboard_test_support.h"
#include "support/program_scenario.h"

namespace {

using program_scenario::private_environment;
using program_scenario::run_until;
using program_scenario::start_shell;

// Loop passes until the presenter's change notices have been taken.
void take_notices() {
    event_loop_state state{};
    run_until(
        state, [] { return !display::current().has_pending(); }, 40);
}

// The user switching to another program and back, as the presenter reports it.
void switch_away() {
    display::inject_focus_change(false);
    take_notices();
}

void come_back() {
    display::inject_focus_change(true);
    take_notices();
}

// The picture copied, and the system clipboard once the user switched to another program.
display::clipboard_contents exported(picture* p) {
    if (!p) return {};
    clipboard_test::hold_as_copied(p);
    switch_away();
    return display::clipboard_now();
}

std::string message(int16_t index) {
    char text[256];
    string_list_text(text, sizeof text, kMessageList, index);
    return text;
}

TEST(ClipboardExchange, DISABLED_APictureLeavesAtDeactivationOverThePaper) {
    private_environment();
    ASSERT_TRUE(start_shell());
    // Red, green, transparent, blue over two rows; the transparent pixel shows the paper.
    const std::vector<uint32_t> pixels = {0x00FF0000, 0x0000FF00, 0xFF123456, 0x000000FF,
                                          0x00FFFFFF, 0x00000000, 0x00808080, 0xFF000000};
    const display::clipboard_contents out = exported(clipboard_test::picture_of(pixels, 2, 4));
    ASSERT_EQ(out.image_type, "image/png");
    std::vector<uint32_t> got;
    int width = 0, height = 0;
    ASSERT_TRUE(display::decode_png(out.image.data(), out.image.size(), got, width, height));
    ASSERT_EQ(width, 4);
    ASSERT_EQ(height, 2);
    const std::vector<uint32_t> expected = {0xFF0000, 0x00FF00, 0xFFFFFF, 0x0000FF,
                                            0xFFFFFF, 0x000000, 0x808080, 0xFFFFFF};
    EXPECT_EQ(got, expected);
    EXPECT_FALSE(clipboard_has_own_content()) << "the system clipboard holds it now";
    // Coming back does not take our own picture in again.
    picture* before = clipboard_layer;
    come_back();
    take_notices();
    EXPECT_EQ(clipboard_layer, before);
}

// A picture with transparency leaves with it: the PNG's alpha is each pixel's coverage times the
// picture's opacity, its colours the picture's own, a clear pixel's the paper's (for programs that drop the
// alpha); an opaque picture leaves as an opaque PNG.
TEST(ClipboardExchange, DISABLED_APictureWithTransparencyLeavesWithItsAlpha) {
    private_environment();
    ASSERT_TRUE(start_shell());
    struct row {
        const char* name;
        std::vector<uint32_t> pixels; // top byte: transparency
        uint16_t opacity;
        bool has_alpha;
        std::vector<uint32_t> expected; // 0xAARRGGBB
    };
    const row rows[] = {
        {"coverage",
         {0x00E01010, 0x7F10E010, 0xFF123456, 0x401020C0},
         0xFFFF,
         true,
         {0xFFE01010, 0x8010E010, 0x00FFFFFF, 0xBF1020C0}},
        {"opacity", {0x00E01010, 0x00FFFFFF, 0x00000000, 0x001020C0}, 0x8000, true, {}},
        {"opaque",
         {0x00E01010, 0x0010E010, 0x00123456, 0x001020C0},
         0xFFFF,
         false,
         {0xFFE01010, 0xFF10E010, 0xFF123456, 0xFF1020C0}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        picture* p = clipboard_test::picture_of(r.pixels, 2, 2);
        ASSERT_NE(p, nullptr);
        p->opacity = r.opacity;
        const display::clipboard_contents out = exported(p);
        ASSERT_EQ(out.image_type, "image/png");
        std::vector<uint32_t> got;
        int width = 0, height = 0;
        bool has_alpha = false;
        ASSERT_TRUE(display::decode_png_with_alpha(out.image.data(), out.image.size(), got, width, height,
                                                   &has_alpha));
        EXPECT_EQ(has_alpha, r.has_alpha);
        ASSERT_EQ(got.size(), 4u);
        for (size_t i = 0; i < got.size(); ++i) {
            // Half opacity: every pixel half there (the alpha within rounding), in its own colour.
            const uint32_t want =
                r.expected.empty() ? (0x80000000u | (r.pixels[i] & 0x00FFFFFFu)) : r.expected[i];
            for (int shift = 0; shift <= 24; shift += 8)
                EXPECT_NEAR(int((got[i] >> shift) & 0xFF), int((want >> shift) & 0xFF), 2)
                    << "pixel " << i << " byte " << shift / 8 << std::hex << ": " << got[i] << " for "
                    << want;
        }
        come_back();
    }
}

// Up to 0x80000 bytes the picture leaves without a question; one row more asks, and No keeps the system
// clipboard as it was.
TEST(ClipboardExchange, DISABLED_ALargePictureAsksFirst) {
    private_environment();
    ASSERT_TRUE(start_shell());
    display::clipboard_contents before;
    before.has_text = true;
    before.text = "kept";
    display::write_clipboard_from_outside(before);
    take_notices();
    struct row {
        int16_t rows;
        int answer;
        bool asks, exported;
    };
    const row rows[] = {
        {256, 0, false, true},
        {257, IDNO, true, false},
        {257, IDYES, true, true},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(testing::Message() << "512 x " << r.rows);
        display::write_clipboard_from_outside(before);
        take_notices();
        clipboard_test::hold_as_copied(
            clipboard_test::picture_of(std::vector<uint32_t>(size_t(r.rows) * 512, 0x00336699), r.rows, 512));
        const int boxes = win32_message_boxes(nullptr);
        if (r.answer) display::answer_next_message_box(r.answer);
        switch_away();
        win32_message_box_record box{};
        EXPECT_EQ(win32_message_boxes(&box), boxes + (r.asks ? 1 : 0));
        if (r.asks) {
            EXPECT_EQ(std::string(box.text), message(452));
            EXPECT_EQ(box.flags & 0xF, UINT(MB_YESNO));
        }
        const display::clipboard_contents now = display::clipboard_now();
        if (r.exported) {
            EXPECT_EQ(now.image_type, "image/png");
        } else {
            EXPECT_TRUE(now.has_text);
            EXPECT_EQ(now.text, "kept");
            EXPECT_TRUE(now.image.empty());
        }
        EXPECT_FALSE(clipboard_has_own_content());
        come_back();
        take_notices();
    }
}

// Another program's picture, as PNG (with transparency laid over white) or as BMP, becomes the clipboard
// picture when the program is activated again.
TEST(ClipboardExchange, DISABLED_AnotherProgramsPictureComesIn) {
    private_environment();
    ASSERT_TRUE(start_shell());
    const std::vector<uint32_t> pixels = {0x10FF00, 0x2000FF, 0x777777, 0xABCDEF, 0x000000, 0xFFFFFF};
    std::vector<uint8_t> png;
    ASSERT_TRUE(display::encode_png(pixels.data(), 3, 2, 3, png));
    // A 24-bit bottom-up BMP of the same pixels: rows of 9 bytes padded to 12.
    std::vector<uint8_t> bmp(14 + 40 + 24, 0);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bmp[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    bmp[0] = 'B';
    bmp[1] = 'M';
    put32(2, uint32_t(bmp.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, 3);
    put32(22, 2);
    bmp[26] = 1;
    bmp[28] = 24;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            const uint32_t c = pixels[size_t((1 - y) * 3 + x)];
            uint8_t* q = &bmp[54 + size_t(y) * 12 + size_t(x) * 3];
            q[0] = uint8_t(c), q[1] = uint8_t(c >> 8), q[2] = uint8_t(c >> 16);
        }
    struct row {
        const char* type;
        const std::vector<uint8_t>* data;
    };
    const row rows[] = {{"image/png", &png}, {"image/bmp", &bmp}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.type);
        display::clipboard_contents outside;
        outside.image_type = r.type;
        outside.image = *r.data;
        display::write_clipboard_from_outside(outside);
        switch_away();
        take_notices();
        come_back();
        ASSERT_NE(clipboard_layer, nullptr);
        EXPECT_EQ(clipboard_layer->bounds.bottom, 2);
        EXPECT_EQ(clipboard_layer->bounds.right, 3);
        EXPECT_EQ(clipboard_test::layer_pixels(), pixels) << "opaque, the other program's colours";
        EXPECT_EQ(
            std::string(reinterpret_cast<const char*>(clipboard_layer->name + 1), clipboard_layer->name[0]),
            message(357));
        EXPECT_FALSE(clipboard_has_own_content());
    }
}

// Texts cross in the Western code page here and UTF-8 outside; a character the code page lacks
// becomes "?".
TEST(ClipboardExchange, DISABLED_TextsCrossBothWays) {
    private_environment();
    ASSERT_TRUE(start_shell());
    put_clipboard_text("Caf\xE9 \x80 5\xB0");
    display::clipboard_contents out = display::clipboard_now();
    ASSERT_TRUE(out.has_text);
    EXPECT_EQ(out.text, "Caf\xC3\xA9 \xE2\x82\xAC 5\xC2\xB0");

    display::clipboard_contents outside;
    outside.has_text = true;
    outside.text = "na\xC3\xAFve \xE2\x84\xA2 \xE4\xB8\xAD";
    display::write_clipboard_from_outside(outside);
    take_notices();
    const std::string expected = "na\xEFve \x99 ?";
    EXPECT_EQ(clipboard_text_size(), int32_t(expected.size()));
    Handle text = get_clipboard_text();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(std::string(*text), expected);
    EXPECT_EQ(get_handle_size(text), int32_t(expected.size()) + 1);
    free_handle(text);

    // While the export question is on screen no text is written.
    clipboard.question_shown = 1;
    put_clipboard_text("later");
    clipboard.question_shown = 0;
    EXPECT_EQ(display::clipboard_now().text, outside.text);
}

// A bitmap put on the system clipboard in this process, as the scrap reads it.
void put_dib(const std::vector<uint8_t>& dib) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, dib.size());
    ASSERT_NE(block, nullptr);
    if (!dib.empty()) std::memcpy(GlobalLock(block), dib.data(), dib.size());
    GlobalUnlock(block);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_DIB, block);
    CloseClipboard();
}

std::vector<uint8_t> dib_of(int32_t width, int32_t height, uint16_t depth, size_t data_bytes) {
    std::vector<uint8_t> dib(40 + data_bytes, 0x5A);
    auto put32 = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            dib[at + size_t(i)] = uint8_t(v >> (8 * i));
    };
    put32(0, 40);
    put32(4, uint32_t(width));
    put32(8, uint32_t(height));
    dib[12] = 1, dib[13] = 0;
    dib[14] = uint8_t(depth), dib[15] = 0;
    put32(16, 0);
    put32(20, uint32_t(data_bytes));
    for (size_t i = 24; i < 40; ++i)
        dib[i] = 0;
    return dib;
}

// Scrap pictures whose frame or bitmap cannot be read are refused with error 133; nothing is made.
TEST(ClipboardExchange, DISABLED_DamagedScrapPicturesAreRefused) {
    private_environment();
    ASSERT_TRUE(start_shell());
    struct row {
        const char* name;
        std::vector<uint8_t> dib;
    };
    const row rows[] = {
        {"one pixel high", dib_of(4, 1, 32, 16)},
        {"one pixel wide", dib_of(1, 4, 32, 16)},
        {"a side past 32767", dib_of(40000, 2, 32, 64)},
        {"more than 64,000,000 pixels", dib_of(8001, 8001, 32, 64)},
        {"rows missing", dib_of(8, 8, 32, 100)},
        {"an unread depth", dib_of(4, 4, 16, 64)},
        {"a negative width", dib_of(-4, 4, 32, 64)},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        clipboard_test::hold_as_copied(clipboard_test::picture_of({0, 0, 0, 0}, 2, 2));
        clipboard.own_content = 0;
        const int alerts = layer_alerts_shown(nullptr);
        put_dib(r.dib);
        sync_clipboard();
        layer_alert_record last;
        EXPECT_EQ(layer_alerts_shown(&last), alerts + 1);
        EXPECT_EQ(std::string(last.text), message(133));
        EXPECT_EQ(clipboard_layer, nullptr) << "released before the import";
    }
    // A whole bitmap comes in.
    std::vector<uint8_t> good = dib_of(2, 2, 32, 16);
    put_dib(good);
    sync_clipboard();
    ASSERT_NE(clipboard_layer, nullptr);
    EXPECT_EQ(clipboard_test::layer_pixels(), std::vector<uint32_t>(4, 0x5A5A5A));
}

// Seeded flips and cuts of a good scrap bitmap: each is taken or refused with error 133, never read
// past its bytes (the sanitizers watch).
TEST(ClipboardExchange, DISABLED_MutatedScrapDataIsTakenOrRefused) {
    private_environment();
    ASSERT_TRUE(start_shell());
    const std::vector<uint8_t> good = dib_of(6, 5, 24, 24 * 5);
    std::mt19937 random(36);
    for (int i = 0; i < 200; ++i) {
        std::vector<uint8_t> dib = good;
        const int flips = 1 + int(random() % 4);
        for (int f = 0; f < flips; ++f)
            dib[random() % 40] ^= uint8_t(1u << (random() % 8));
        if (random() % 3 == 0) dib.resize(random() % dib.size());
        const int alerts = layer_alerts_shown(nullptr);
        put_dib(dib);
        sync_clipboard();
        if (!clipboard_layer) {
            layer_alert_record last;
            // An empty or header-less block is no picture at all: nothing is said then.
            if (layer_alerts_shown(&last) > alerts) {
                EXPECT_EQ(std::string(last.text), message(133)) << i;
            }
        } else {
            EXPECT_GE(clipboard_layer->bounds.bottom, 2) << i;
            EXPECT_GE(clipboard_layer->bounds.right, 2) << i;
        }
    }
}

TEST(ClipboardExchange, APictureLeavesAtDeactivationOverThePaper) {
    program_scenario::run("ClipboardExchange", "APictureLeavesAtDeactivationOverThePaper");
}
TEST(ClipboardExchange, APictureWithTransparencyLeavesWithItsAlpha) {
    program_scenario::run("ClipboardExchange", "APictureWithTransparencyLeavesWithItsAlpha");
}
TEST(ClipboardExchange, ALargePictureAsksFirst) {
    program_scenario::run("ClipboardExchange", "ALargePictureAsksFirst");
}
TEST(ClipboardExchange, AnotherProgramsPictureComesIn) {
    program_scenario::run("ClipboardExchange", "AnotherProgramsPictureComesIn");
}
TEST(ClipboardExchange, TextsCrossBothWays) {
    program_scenario::run("ClipboardExchange", "TextsCrossBothWays");
}
TEST(ClipboardExchange, DamagedScrapPicturesAreRefused) {
    program_scenario::run("ClipboardExchange", "DamagedScrapPicturesAreRefused");
}
TEST(ClipboardExchange, MutatedScrapDataIsTakenOrRefused) {
    program_scenario::run("ClipboardExchange", "MutatedScrapDataIsTakenOrRefused");
}

} // namespace
