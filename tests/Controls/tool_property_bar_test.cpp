// The brush tools' pages of the tool property bar: which page each tool fills and with which build flag,
// a label and a copy of the live slider or check box of each setting shown, grain left out for variants
// without it, a setting without a live control giving its label alone, positions running left to right
// after the page's own widgets, and a second build replacing the first.
#include "Brushes/variant_kinds.h"
#include "Controls/tool_property_bar.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "Base/app_globals.h"
#include "Base/current_document.h"
#include "Brushes/brush_variant.h"
#include "Controls/custom_slider.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Palettes/property_bar_widgets.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "support/dialog_fixture.h"
#include "support/recording_widget.h"
#include "support/saved_globals.h"

namespace {

constexpr int16_t kContentHeight = 32;
constexpr int16_t kBrushGrain = 49;

void set_name(StringPtr out, const char* text) {
    out[0] = uint8_t(std::strlen(text));
    std::memcpy(out + 1, text, out[0]);
}

struct ToolPropertyBarTest : DialogFixture {
    WindowPtr window = nullptr;
    palette_window_record record;
    palette_page pages[4];
    palette_obj own[4] = {palette_obj(palette_kind_push_btn), palette_obj(palette_kind_push_btn),
                          palette_obj(palette_kind_push_btn), palette_obj(palette_kind_push_btn)};
    saved_globals kept;
    slider_object size_slider, opacity_slider;
    int32_t size_value = 0x140000, opacity_value = 0xC000;

    void SetUp() override {
        DialogFixture::SetUp();
        files.push_back(open_resource_file_path(
            std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm));
        ASSERT_NE(files.back(), -1);
        const Rect bounds{60, 40, 60 + kContentHeight, 700};
        window = new_window(&bounds, reinterpret_cast<ConstStringPtr>("\014Property Bar"), true, 1,
                            window_in_front(), false, nullptr);
        ASSERT_NE(window, nullptr);
        record.window = window;
        record.content_height = kContentHeight;
        const int16_t ids[] = {4, 12, 13, 14};
        for (int i = 0; i < 4; ++i) {
            pages[i].id = ids[i];
            pages[i].next = &pages[(i + 1) % 4];
            own[i].frame = Rect{6, 4, 26, 120};
            own[i].next = &own[i];
            pages[i].objects = &own[i];
            pages[i].count = 1;
        }
        record.pages = &pages[0];
        kept.keep(palette_window_array());
        palette_window_array().assign(4, nullptr);
        palette_window_array()[kPropertyBarIndex] = &record;
        // The live sliders of the brush controls.
        const Rect r{0, 0, 12, 100};
        for (auto [w, name, value] : {std::tuple{&size_slider, "Brush Size", &size_value},
                                      std::tuple{&opacity_slider, "Brush Opacity", &opacity_value}}) {
            set_name(w->element_name, name);
            set_name(w->command_name, std::string("Set ").append(name).c_str());
            w->slider =
                new_slider(&r, 0, 0x10000 * 100, value, window, nullptr, nullptr, nullptr, 0x10000, false);
            ASSERT_NE(w->slider, nullptr);
            w->RegisterElement(true);
        }
        kept.keep(current_tool_kind, current_variant);
    }
    void TearDown() override {
        for (palette_page& p : pages)
            remove_property_bar_widgets(&p);
        for (slider_object* w : {&size_slider, &opacity_slider}) {
            w->RegisterElement(false);
            list_remove_and_free(reinterpret_cast<list_node*>(w->slider));
        }
        kept.put_back();
        DialogFixture::TearDown();
    }

    palette_page* page(int16_t id) { return find_palette_page(&record, id); }
    // The widgets the bar added to the page, left to right.
    std::vector<palette_obj*> added(int16_t id) {
        std::vector<palette_obj*> out;
        palette_page* p = page(id);
        palette_obj* o = p->objects;
        do {
            if (o->flags & kPropertyBarAdded) out.insert(out.begin(), o);
            o = o->next;
        } while (o != p->objects);
        return out;
    }
    // One letter a widget: L label, F numeric field, C check box, D divider.
    std::string shape(int16_t id) {
        std::string s;
        for (palette_obj* o : added(id)) {
            if (dynamic_cast<text_object*>(o))
                s += 'L';
            else if (dynamic_cast<slider_field_object*>(o))
                s += 'F';
            else if (dynamic_cast<check_box_object*>(o))
                s += 'C';
            else
                s += '?';
        }
        return s;
    }
    void grain(bool on) {
        current_variant.dab_type = on ? 0 : 9;
        current_variant.pen_type = 0;
        ASSERT_EQ(variant_uses_grain(current_variant), on);
    }
};

TEST_F(ToolPropertyBarTest, EachBrushToolFillsItsOwnPageWithItsBuildFlag) {
    grain(true);
    const struct {
        int16_t tool;
        int16_t page; // -1: none filled
        int16_t flag;
    } cases[] = {{tool_kind_brush, 4, 0},
                 {tool_kind_cloner, 13, 0},
                 {tool_kind_rubber_stamp, 12, 1},
                 {tool_kind_eraser, 14, 1},
                 {6, -1, 0},
                 {tool_kind_layer_adjuster, -1, 0}};
    for (const auto& c : cases) {
        current_tool_kind = c.tool;
        build_tool_property_bar();
        EXPECT_EQ(property_bar_build_flag, 0) << "cleared after the build";
        for (int16_t id : {4, 12, 13, 14}) {
            if (id != c.page) {
                EXPECT_EQ(shape(id), "") << "tool " << c.tool << " page " << id;
                continue;
            }
            // Size and Opacity with their fields; Grain has no live control: its label alone.
            EXPECT_EQ(shape(id), "LFLFL") << "tool " << c.tool;
            EXPECT_EQ(page(id)->count, 6);
            for (palette_obj* o : added(id))
                if (auto* f = dynamic_cast<slider_field_object*>(o)) {
                    EXPECT_EQ(f->command_flag, c.flag) << "tool " << c.tool;
                }
        }
        for (palette_page& p : pages)
            remove_property_bar_widgets(&p);
    }
}

TEST_F(ToolPropertyBarTest, ControlsAreCopiesOfTheLiveOnesLaidOutLeftToRight) {
    grain(true);
    palette_obj blank(palette_kind_check_box);
    set_name(blank.element_name, "Brush Grain");
    set_name(blank.short_title, "Grain");
    blank.frame = Rect{0, 0, 16, 70};
    check_box_object grain_box(blank);
    grain_box.on = 1;
    add_element_instance(kBrushGrain, &grain_box);
    current_tool_kind = tool_kind_brush;
    build_tool_property_bar();
    remove_element_instance(kBrushGrain, &grain_box);
    ASSERT_EQ(shape(4), "LFLFLC");
    const std::vector<palette_obj*> w = added(4);
    // The labels come from the resources; each field shows its slider's value and runs its command.
    EXPECT_EQ(pstring_text(static_cast<text_object*>(w[0])->text), "Size:");
    EXPECT_EQ(pstring_text(static_cast<text_object*>(w[4])->text), "Grain:");
    auto* size = static_cast<slider_field_object*>(w[1]);
    EXPECT_EQ(size->value, size_value);
    EXPECT_EQ(pstring_text(size->command_name), "Set Brush Size");
    EXPECT_NE(size->drop_down, nullptr);
    EXPECT_EQ(find_element_slider(kElementBrushSize), &size_slider) << "the copy is no slider";
    // Left edges: after the page's own widget + 6; a label + 2; a control + 6.
    int16_t expect = int16_t(own[0].frame.right + 6);
    for (size_t i = 0; i < w.size(); ++i) {
        EXPECT_EQ(w[i]->frame.left, expect) << i;
        const int16_t height = int16_t(w[i]->frame.bottom - w[i]->frame.top);
        EXPECT_EQ(w[i]->frame.top, (kContentHeight - height) / 2) << i;
        EXPECT_EQ(w[i]->number, int16_t(i + 1)) << i;
        expect = int16_t(w[i]->frame.right + (dynamic_cast<text_object*>(w[i]) ? 2 : 6));
    }
    // The ring runs from the page's own widget through the added ones in reverse order.
    EXPECT_EQ(own[0].next, w.back());
    // The copied check box takes the live one's state and is registered under its element.
    EXPECT_EQ(static_cast<check_box_object*>(w[5])->on, 1);
    EXPECT_EQ(find_element_check_box(kBrushGrain), w[5]);
}

TEST_F(ToolPropertyBarTest, AVariantWithoutGrainShowsSizeAndOpacityOnly) {
    grain(false);
    current_tool_kind = tool_kind_brush;
    build_tool_property_bar();
    EXPECT_EQ(shape(4), "LFLF");
}

TEST_F(ToolPropertyBarTest, ASecondBuildReplacesTheFirst) {
    grain(true);
    current_tool_kind = tool_kind_eraser;
    build_tool_property_bar();
    build_tool_property_bar();
    EXPECT_EQ(shape(14), "LFLFL");
    EXPECT_EQ(page(14)->count, 6);
    // Removing leaves the page's own widget alone.
    remove_property_bar_widgets(page(14));
    EXPECT_EQ(page(14)->count, 1);
    EXPECT_EQ(page(14)->objects, &own[3]);
    EXPECT_EQ(own[3].next, &own[3]);
    EXPECT_EQ(find_element_slider(kElementBrushSize), &size_slider) << "the copies are unregistered";
}

TEST_F(ToolPropertyBarTest, NothingIsBuiltWithoutTheBarItsPageOrAnAnchor) {
    grain(true);
    current_tool_kind = tool_kind_brush;
    palette_window_array().resize(3);
    build_tool_property_bar();
    palette_window_array().assign(4, nullptr);
    palette_window_array()[kPropertyBarIndex] = &record;
    pages[0].id = 99; // no page 4
    build_tool_property_bar();
    pages[0].id = 4;
    EXPECT_EQ(shape(4), "");
    palette_obj* own_first = pages[0].objects;
    pages[0].objects = nullptr; // an empty page has no anchor
    pages[0].count = 0;
    build_tool_property_bar();
    EXPECT_EQ(pages[0].objects, nullptr);
    pages[0].objects = own_first;
    pages[0].count = 1;
}

TEST(ToolPropertyBarItems, ItemCodesNameTheirElements) {
    const struct {
        int16_t code, element;
    } cases[] = {{0, -1},   {1, 79},   {2, 14},  {3, 153}, {4, 49},  {5, 49},  {6, 75},
                 {7, 75},   {8, 80},   {9, 47},  {10, 48}, {11, 85}, {12, 83}, {13, 89},
                 {14, 359}, {15, 360}, {16, 66}, {22, 72}, {23, 74}, {24, -1}, {-1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(property_bar_item_element(c.code), c.element) << c.code;
}

} // namespace
