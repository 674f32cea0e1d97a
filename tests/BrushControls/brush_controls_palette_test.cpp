// The brush controls palette as the main resource file defines it: a card per panel, and on the cards a
// widget for every control, naming an element and a palette command the program knows.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "BrushControls/brush_control_commands.h"
#include "BrushControls/slider_value_formatters.h"
#include "Controls/command_names.h"
#include "Controls/element_names.h"
#include "Palettes/palette_definitions.h"
#include "Palettes/palette_slider.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

// The palette's definition is read from the built resource file, parsed into a palette_record and
// checked in both directions. Going through the cards, each widget other than a text must name a
// known element, whose id is collected in a set; going through brush_control_commands afterwards,
// each command with an element must find its id in that set.
constexpr int16_t kBrushControlsPalette = 132;

TEST(BrushControlsPalette, EveryControlHasAWidgetNamingAKnownElementAndCommand) {
    const int16_t file =
        open_resource_file_path(std::string(GESSARY_BUILD_DIR) + "/Support/Gessary Sparlite.rsr", fsRdPerm);
    ASSERT_GE(file, 0) << "the main resource file is built by gessary_resources";
    // Must come before the lookup, which searches the current resource file only.
    set_current_resource_file(file);
    Handle h = get_current_file_resource(kPaletteDefinitionType, kBrushControlsPalette);
    ASSERT_NE(h, nullptr);
    std::string error;
    palette_record* p =
        parse_palette_definition(reinterpret_cast<const uint8_t*>(*h), get_resource_size(h), &error);
    ASSERT_NE(p, nullptr) << error;
    EXPECT_EQ(pstring_text(p->name), "Brush Controls");
    EXPECT_EQ(p->states.size(), 20u) << "a card per panel";

    // A set, since an element may appear on more than one card and needs to be found only once.
    std::set<int16_t> shown;
    for (const palette_state* card : p->states) {
        SCOPED_TRACE(pstring_text(card->name));
        EXPECT_FALSE(card->objects.empty());
        for (const palette_obj* w : card->objects) {
            const std::string element = pstring_text(w->element_name);
            SCOPED_TRACE(element);
            // Skipped before the lookup, so a label's element name is never checked.
            if (w->kind == palette_kind_text) continue; // a slider's label
            const int16_t id = find_element_id(element.c_str());
            ASSERT_GE(id, 0) << "an element the program knows";
            shown.insert(id);
            // Zeroed, so the buffer reads as an empty Pascal string until a name is put in it.
            unsigned char command[64] = {};
            get_object_command_name(w, command);
            if (w->kind == palette_kind_slider) {
                EXPECT_GE(find_command_id(pstring_text(command).c_str()), 0) << pstring_text(command);
                const auto* s = static_cast<const slider_object*>(w);
                EXPECT_NE(brush_value_formatter(s->value_type), nullptr) << "a display style with a text";
                // Strictly less: a slider whose ends coincide fails too.
                EXPECT_LT(s->minimum, s->maximum);
            }
        }
    }
    for (const brush_control_command& c : brush_control_commands()) {
        if (c.element <= 0) continue; // commands without a control of their own
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(shown.count(c.element)) << "element " << c.element << " has a widget";
    }
    free_palette_record(p);
    release_resource(h);
    close_resource_file(file);
}

} // namespace
