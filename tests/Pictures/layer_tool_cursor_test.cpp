// The text and shape tools' cursor over the document: a table of the tools' own cursors, and Control (without
// Shift) standing in for the layer adjuster, which loads one selected shape's stroke width, opacity and fill
// once, until Control is let go.
#include <gtest/gtest.h>

#include "Base/current_document.h"
#include "Controls/cursor_manager.h"
#include "DocumentWindows/cursor_hover.h"
#include "Pictures/layer_named_commands.h"
#include "Pictures/layer_property_fields.h"
#include "Pictures/layer_tool_cursor.h"
#include "Pictures/layer_tree.h"
#include "Shapes/shape_layer.h"
#include "support/polygon_shape.h"
#include "pictures_test_support.h"
#include "support/saved_globals.h"

using namespace pictest;

namespace {

TEST(LayerToolCursor, EachToolHasItsCursor) {
    struct Case {
        int16_t tool;
        bool over_text;
        int16_t cursor;
    } cases[] = {
        {tool_kind_text, true, 98},
        {tool_kind_text, false, 2},
        {tool_kind_shape_selection, false, 144},
        {tool_kind_shape_selection_ctrl, false, -1},
        {tool_kind_lasso, false, 212},
        {tool_kind_rectangular_selection, false, 77},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layer_tool_cursor_id(c.tool, c.over_text, 77), c.cursor) << c.tool << " " << c.over_text;
}

TEST(LayerToolCursor, ControlLoadsTheSelectedShapeOnceUntilLetGo) {
    ensure_library();
    canvas* c = make_canvas(20, 20);
    current_canvas = c;
    shape_layer* s = new_plain_shape();
    ASSERT_NE(s, nullptr);
    s->stroke_width = 3 << 16;
    s->fill_opacity = 0x8000;
    s->selected = 1;
    append(c, as_picture(s));
    const saved_globals kept{current_tool_kind};
    current_tool_kind = tool_kind_shape_selection;
    event_record e{};
    e.modifiers = 0x100;
    update_layer_tool_cursor(cursor_arrow, &e);
    EXPECT_TRUE(layer_tool_modifier_mode());
    EXPECT_EQ(shape_line_width_value, 3 << 16);
    EXPECT_EQ(layer_opacity_value, opacity_field_value(0x8000));
    // Held on, the fields are not loaded again.
    shape_line_width_value = 0;
    update_layer_tool_cursor(cursor_arrow, &e);
    EXPECT_EQ(shape_line_width_value, 0);
    // Control with Shift is not the mode; let go, it ends.
    e.modifiers = 0x300;
    update_layer_tool_cursor(cursor_arrow, &e);
    EXPECT_FALSE(layer_tool_modifier_mode());
    e.modifiers = 0;
    update_layer_tool_cursor(cursor_arrow, &e);
    EXPECT_FALSE(layer_tool_modifier_mode());
    current_canvas = nullptr;
    dispose_layer(c);
}

} // namespace
