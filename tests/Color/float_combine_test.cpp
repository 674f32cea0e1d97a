// The float-combine selection for a layer and a shape's renditions: the library gets the layer's settings in
// its order, so that the proc is the one the settings name; an opacity of 0 picks the no-operation proc
// whatever the rest; a shape passes the stroke's method from bits 26-31 and the fill's from bits 20-25.
#include <gtest/gtest.h>

#include <cstdint>

#include "Color/layer_combine.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Shapes/shape_layer.h"

namespace {

// Asks the library directly for the proc that belongs to these settings. It leaves the library set
// up with them, so a caller that then tests another route must clear the proc first.
combine_proc library_choice(unsigned short opacity, bool view, short method, bool use_mask, bool invert_mask,
                            bool dest_mask, bool invert_dest, bool flag) {
    RIP_instance().float_combine_setup(opacity, view, method, use_mask, invert_mask, dest_mask, invert_dest,
                                       flag);
    return RIP_instance().GetFloatCombineProc();
}

// The row lists its fields in a different order from the library's call, and most are flags that
// convert to one another silently, so a swapped pair would compile and only show as a different
// proc.
TEST(LayerFloatCombine, TheLayersSettingsReachTheLibraryInItsOrder) {
    struct row {
        const char* what;
        uint16_t opacity;
        uint8_t view, on, inverted, limited, outside;
        int16_t method;
        bool flag;
    } rows[] = {
        {"plain, opaque", 0xFFFF, 0, 0, 0, 0, 0, 0, false},
        {"half opacity, multiply", 0x8000, 0, 0, 0, 0, 0, 4, false},
        {"transparency on", 0xFFFF, 0, 1, 0, 0, 0, 0, false},
        {"transparency inverted", 0xFFFF, 0, 1, 1, 0, 0, 0, false},
        {"drawing limited to the selection", 0xFFFF, 0, 0, 0, 1, 0, 12, false},
        {"drawing outside the selection", 0xFFFF, 0, 0, 0, 1, 1, 12, false},
        {"channel view", 0xFFFF, 1, 0, 0, 0, 0, 0, false},
        {"channel view under the caller's flag", 0xFFFF, 1, 0, 0, 0, 0, 0, true},
        {"a destination with coverage", 0xC000, 0, 1, 0, 0, 0, 13, true},
    };
    for (const row& c : rows) {
        // Value-initialised, so the fields not set below are zero and cannot influence the choice.
        picture layer{};
        layer.opacity = c.opacity;
        layer.channel_view = c.view;
        layer.composite_method = c.method;
        layer.transparency_on = c.on;
        layer.transparency_inverted = c.inverted;
        layer.drawing_limited = c.limited;
        layer.drawing_outside_selection = c.outside;
        const combine_proc want =
            library_choice(c.opacity, c.view, c.method, c.on, c.inverted, c.limited, c.outside, c.flag);
        // Without this, the proc chosen for want would still be in place, and a setup function
        // that did nothing would pass.
        RIP_instance().SetFloatCombineProc(nullptr);
        setup_layer_float_combine(&layer, c.flag);
        EXPECT_EQ(RIP_instance().GetFloatCombineProc(), want) << c.what;
        EXPECT_EQ(RIP_instance().GetFloatCombineOpacity(), c.opacity) << c.what;
    }
}

TEST(LayerFloatCombine, OpacityZeroPicksTheNoOperationProc) {
    // With opacity 0 and every other setting off this is the reference proc that all the
    // combinations below must also get.
    const combine_proc none = library_choice(0, false, 0, false, false, false, false, false);
    for (int16_t method : {0, 4, 12, 19})
        for (uint8_t bits = 0; bits < 64; ++bits) {
            // The opacity stays 0 from the initialisation. The six bits run through every
            // combination of the five layer flags and the caller's flag: bits 37 is 100101 in
            // binary, so channel view, inverted transparency and the caller's flag are on.
            picture layer{};
            layer.composite_method = method;
            layer.channel_view = bits & 1;
            layer.transparency_on = (bits >> 1) & 1;
            layer.transparency_inverted = (bits >> 2) & 1;
            layer.drawing_limited = (bits >> 3) & 1;
            layer.drawing_outside_selection = (bits >> 4) & 1;
            setup_layer_float_combine(&layer, (bits >> 5) & 1);
            ASSERT_EQ(RIP_instance().GetFloatCombineProc(), none)
                << "method " << method << ", bits " << int(bits);
        }
}

TEST(ShapeFloatCombine, StrokeAndFillTakeTheirOwnMethodAndOpacity) {
    // Shapes have their own setup call in the library, which takes just an opacity and a method;
    // there are no mask or view settings to pass.
    auto shapes_choice = [](unsigned short opacity, short method) {
        RIP_instance().float_combine_setup_shapes(opacity, method);
        return RIP_instance().GetFloatCombineProc();
    };
    // Each row guards one field against its neighbours. The first fills all six stroke bits and
    // expects fill method 0; the last fills bits 0-19, right below the fill's field, and still
    // expects 13. In the second, 12u << 20 | 4u << 26 reads back as fill 12 and stroke 4.
    struct row {
        const char* what;
        uint32_t flags;
        uint16_t stroke_opacity, fill_opacity;
        int16_t stroke_method, fill_method;
    } rows[] = {
        {"method 63 for the stroke, 0 for the fill", 0x3Fu << 26, 0xFFFF, 0xFFFF, 63, 0},
        {"method 12 for the fill, 4 for the stroke", 12u << 20 | 4u << 26 | 0x3, 0x4000, 0xC000, 4, 12},
        {"the other bits do not count", 0x000FFFFFu | 13u << 20, 0xFFFF, 0x8000, 0, 13},
    };
    for (const row& c : rows) {
        shape_layer shape{};
        shape.flags = c.flags;
        shape.stroke_opacity = c.stroke_opacity;
        shape.fill_opacity = c.fill_opacity;
        // Both expected procs are fetched before the shape is set up, because each call replaces
        // the library's current choice.
        const combine_proc stroke = shapes_choice(c.stroke_opacity, c.stroke_method);
        const combine_proc fill = shapes_choice(c.fill_opacity, c.fill_method);
        setup_shape_float_combine(&shape, true);
        EXPECT_EQ(RIP_instance().GetFloatCombineProc(), stroke) << c.what;
        EXPECT_EQ(RIP_instance().GetFloatCombineOpacity(), c.stroke_opacity) << c.what;
        // The library holds one proc and one opacity at a time, so the stroke's checks have to be
        // finished before the fill is set up.
        setup_shape_float_combine(&shape, false);
        EXPECT_EQ(RIP_instance().GetFloatCombineProc(), fill) << c.what;
        EXPECT_EQ(RIP_instance().GetFloatCombineOpacity(), c.fill_opacity) << c.what;
    }
    shape_layer clear{};
    // All the stroke's method bits are set while its opacity stays 0, so the method would matter
    // if the opacity did not decide first.
    clear.flags = 0x3Fu << 26;
    setup_shape_float_combine(&clear, true);
    EXPECT_EQ(RIP_instance().GetFloatCombineProc(), shapes_choice(0, 0)) << "opacity 0: no operation";
}

} // namespace
