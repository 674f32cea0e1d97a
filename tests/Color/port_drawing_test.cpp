// The port colour reset and the translucent blit: black on white whatever the port had, and a picture drawn
// at half strength lying halfway between the background and the picture at its own strength.
#include "Color/port_drawing.h"

#include <cstdlib>
#include <cstring>

#include "Platform/DAR32_14/dar_memory.h"
#include "support/port_window_fixture.h"

namespace {

using PortDrawing = PortWindowTest;

TEST_F(PortDrawing, DefaultPenColorsAreBlackOnWhite) {
    for (uint32_t before : {0x123456u, 0x000000u, 0xFFFFFFu}) {
        set_fore_color24(before);
        set_back_color24(before ^ 0x808080u);
        set_default_pen_colors();
        EXPECT_EQ(get_fore_color24(), 0x000000u) << before;
        EXPECT_EQ(get_back_color24(), 0xFFFFFFu) << before;
    }
}

// A block of 10 x 10 pixels of one colour at the coverage of the top byte (0 opaque).
Handle block_of(uint32_t pixel) {
    const Rect bounds{0, 0, 10, 10};
    Handle h = NewHandle(int32_t(sizeof(Rect)) + 10 * 10 * 4);
    std::memcpy(*h, &bounds, sizeof bounds);
    for (int i = 0; i < 100; ++i)
        std::memcpy(*h + sizeof(Rect) + 4 * i, &pixel, 4);
    return h;
}

TEST_F(PortDrawing, HalfAlphaBlitLiesHalfwayToTheFullOne) {
    const Rect area{10, 10, 20, 20}, clip{0, 0, 100, 160};
    for (uint32_t top : {0u, 0x40u, 0xC0u}) {
        Handle pixels = block_of(top << 24 | 0x10E080u);
        clear();
        const uint32_t background = at(15, 15);
        alpha_blit(window_, pixels, &area, &clip, false);
        const uint32_t full = at(15, 15);
        clear();
        alpha_blit(window_, pixels, &area, &clip, true);
        const uint32_t half = at(15, 15);
        for (int k = 0; k < 24; k += 8) {
            const int b = int((background >> k) & 0xFF), f = int((full >> k) & 0xFF),
                      h = int((half >> k) & 0xFF);
            EXPECT_LE(std::abs(2 * h - (b + f)), 2) << "top " << top << ", channel at bit " << k;
        }
        EXPECT_EQ(at(25, 25), background) << "outside the area nothing changes";
        free_handle(pixels);
    }
}

} // namespace
