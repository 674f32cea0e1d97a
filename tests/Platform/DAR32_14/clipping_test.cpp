// The port's clip region limits every drawing call of the window layer: painted and framed rectangles,
// lines, pixel copies and text leave the pixels outside the clip as they were; the clip is saved and
// given back per port.
#include <gtest/gtest.h>

#include <functional>

#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_ports.h"
#include "Platform/DAR32_14/dar_regions.h"
#include "Platform/DAR32_14/dar_text.h"
#include "support/port_window_fixture.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr Rect kClip{10, 20, 30, 60};

bool inside(const Rect& r, int x, int y) {
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

class PortClipping : public PortWindowTest {
  protected:
    // Pixels of the 160 x 100 content that are not white, inside and outside a test.
    struct counts {
        int inside = 0, outside = 0;
    };
    counts ink(const std::function<bool(int, int)>& in) {
        counts n;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 160; ++x)
                if (at(x, y) != kWhite) ++(in(x, y) ? n.inside : n.outside);
        return n;
    }
    counts ink_about(const Rect& r) {
        return ink([&r](int x, int y) { return inside(r, x, y); });
    }
};

// Each drawing call, aimed across the whole content, only marks the clip rectangle.
TEST_F(PortClipping, EveryDrawingCallStaysInsideTheClipRectangle) {
    static uint32_t pixels[100 * 160];
    for (uint32_t& p : pixels)
        p = 0x102030;
    const unsigned char text[] = "\x0cWWWWWWWWWWWW";
    struct call {
        const char* what;
        std::function<void()> draw;
        bool needs_font;
    } calls[] = {
        {"paint_rect",
         [] {
             Rect r{0, 0, 100, 160};
             paint_rect(&r);
         },
         false},
        {"frame_rect",
         [] {
             Rect r{5, 5, 40, 100};
             pen_size(8, 8);
             frame_rect(&r);
         },
         false},
        {"frame_oval",
         [] {
             Rect r{0, 0, 60, 120};
             pen_size(6, 6);
             frame_oval(&r);
         },
         false},
        {"line_to",
         [] {
             pen_size(3, 3);
             move_to(0, 0);
             line_to(100, 50);
         },
         false},
        {"copy_pixels_to_port", [] { copy_pixels_to_port(pixels, 100, 160, 0, 0); }, false},
        {"draw_string",
         [&text] {
             move_to(0, 25);
             draw_string(text);
         },
         true},
    };
    for (const call& c : calls) {
        clear();
        pen_normal();
        set_text_size(24);
        set_clip_rect(&kClip);
        c.draw();
        set_clip(nullptr);
        const counts n = ink_about(kClip);
        if (c.needs_font && n.inside == 0) continue; // no interface font on this machine
        EXPECT_GT(n.inside, 0) << c.what;
        EXPECT_EQ(n.outside, 0) << c.what;
    }
}

TEST_F(PortClipping, AClipOfTwoRectanglesLetsThroughExactlyTheirUnion) {
    RgnHandle a = new_region(), b = new_region();
    set_rect_region(a, 10, 10, 30, 20); // left, top, right, bottom
    set_rect_region(b, 25, 15, 60, 40);
    union_region(a, b, a);
    set_clip(a);
    set_fore_color24(0x00FF00);
    Rect all{0, 0, 100, 160};
    paint_rect(&all);
    const counts n = ink([a](int x, int y) { return is_point_in_region(Point{int16_t(y), int16_t(x)}, a); });
    EXPECT_EQ(n.outside, 0);
    EXPECT_EQ(n.inside, 20 * 10 + 35 * 25 - 5 * 5);
    // The clip is a copy: changing the caller's region afterwards changes nothing.
    set_empty_region(a);
    clear();
    paint_rect(&all);
    EXPECT_EQ(at(26, 20), 0x00FF00u);
    dispose_region(a);
    dispose_region(b);
}

TEST_F(PortClipping, AnEmptyClipLetsNothingThroughAndANullOneOpensItWide) {
    const Rect none{30, 30, 30, 80};
    set_clip_rect(&none);
    Rect all{0, 0, 100, 160};
    paint_rect(&all);
    EXPECT_EQ(ink_about(all).inside, 0);
    set_clip_rect(nullptr);
    paint_rect(&all);
    EXPECT_EQ(ink_about(all).inside, 100 * 160);
    RgnHandle wide = new_region();
    get_clip(wide);
    EXPECT_TRUE(is_rect_in_region(&all, wide));
    Rect bounds;
    get_region_bounds(wide, &bounds);
    EXPECT_EQ(bounds.left, INT16_MIN);
    EXPECT_EQ(bounds.bottom, INT16_MAX);
    dispose_region(wide);
}

TEST_F(PortClipping, ASavedClipComesBackToItsOwnPortAtTheEndOfAScope) {
    set_clip_rect(&kClip);
    {
        saved_clip keep;
        const Rect other{0, 0, 5, 5};
        set_clip_rect(&other);
        // Another port current when the scope ends still gets nothing of this port's clip.
        set_port(nullptr);
    }
    set_port(window_);
    RgnHandle now = new_region(), want = new_region();
    get_clip(now);
    rect_region(want, &kClip);
    EXPECT_TRUE(equal_region(now, want));
    // A port that was wide open is wide open again.
    set_clip(nullptr);
    {
        saved_clip keep;
        set_clip_rect(&kClip);
    }
    Rect all{0, 0, 100, 160};
    paint_rect(&all);
    EXPECT_EQ(ink_about(all).inside, 100 * 160);
    dispose_region(now);
    dispose_region(want);
}

TEST_F(PortClipping, EachPortKeepsItsOwnClip) {
    Rect bounds{300, 300, 360, 400};
    const unsigned char title[] = "\x01Q";
    WindowPtr second = new_window(&bounds, title, true, 4, window_in_front(), false, nullptr);
    ASSERT_NE(second, nullptr);
    set_port(window_);
    set_clip_rect(&kClip);
    set_port(second);
    RgnHandle clip = new_region();
    get_clip(clip);
    Rect all{0, 0, 100, 160};
    EXPECT_TRUE(is_rect_in_region(&all, clip));
    Rect b;
    get_region_bounds(clip, &b);
    EXPECT_EQ(b.top, INT16_MIN);
    dispose_region(clip);
    // Disposing a clipped window frees its clip with it (the leak check would say otherwise).
    set_clip_rect(&kClip);
    set_port(window_);
    dispose_window(second);
    paint_rect(&all);
    EXPECT_EQ(ink_about(all).outside, 0);
    EXPECT_EQ(ink_about(kClip).inside, 20 * 40);
}

} // namespace
