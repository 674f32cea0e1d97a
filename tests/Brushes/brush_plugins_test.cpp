// Brush plug-ins: which plug-in the current variant's numbers lock (a pen type of 100 or more before a
// stroke type of 10 or more), each change one unlock and one lock, the stroke's start told to it, its
// options, the state that travels between the plug-in and the variant (cut at what the variant's field
// holds), the ids of a stored variant looked up again by name, and a plug-in layer plug-in's state.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Brushes/brush_plugins.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_apply.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "support/fake_brush_plugin.h"
#include "support/fake_layer_plugin.h"

namespace brush_plugins_test {

using strings = std::vector<std::string>;

std::vector<unsigned char> pname(const std::string& s) {
    std::vector<unsigned char> p(s.size() + 1);
    p[0] = static_cast<unsigned char>(s.size());
    std::memcpy(p.data() + 1, s.data(), s.size());
    return p;
}

template <size_t N> void set_state(uint8_t (&field)[N], const std::string& s) {
    std::memset(field, 0, N);
    field[0] = static_cast<uint8_t>(s.size());
    std::memcpy(field + 1, s.data(), std::min(s.size(), N - 1));
}

class BrushPlugins : public ::testing::Test {
  protected:
    void SetUp() override {
        kept_ = current_variant;
        fakebrush::plugins() = fakebrush::behaviour{};
        use(1, 0);
    }
    void TearDown() override {
        use(1, 0);
        current_variant = kept_;
    }
    // The current variant with these numbers, its plug-in selected; the log starts afresh.
    void use(int16_t pen_type, int16_t stroke_type) {
        current_variant.pen_type = pen_type;
        current_variant.stroke_type = stroke_type;
        select_brush_plugin();
        fakebrush::plugins().log.clear();
    }

    BrushVariant kept_;
    // Two dab plug-ins (ids 100 and 101), a stroke plug-in (10), and one with id 100 that gives strokes only.
    fakebrush::registered<1> dabs_{"Dabs", 100, brush_plugin_gives_dabs | brush_plugin_keeps_state};
    fakebrush::registered<2> more_{"More Dabs", 101, brush_plugin_gives_dabs | brush_plugin_has_dialog};
    fakebrush::registered<3> strokes_{"Strokes", 10, brush_plugin_gives_stroke};
    fakebrush::registered<4> decoy_{"Decoy", 100, brush_plugin_gives_stroke};
};

TEST_F(BrushPlugins, TheVariantsNumbersChooseThePlugIn) {
    suite_plugin* const fakes[] = {nullptr, dabs_.plugin, more_.plugin, strokes_.plugin};
    struct row {
        const char* name;
        int16_t pen_type, stroke_type;
        int expected; // in fakes
    } rows[] = {
        {"pen type 99 and stroke type 9 use none", 99, 9, 0},
        {"pen type 100 looks one up", 100, 0, 1},
        {"stroke type 10 looks one up", 1, 10, 3},
        {"the pen type wins over the stroke type", 101, 10, 2},
        {"a number no plug-in has", 102, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        use(r.pen_type, r.stroke_type);
        suite_plugin* expected = fakes[r.expected];
        EXPECT_EQ(locked_brush_plugin, expected);
        EXPECT_EQ(brush_plugin_active(), expected != nullptr);
        if (expected != nullptr) EXPECT_GT(expected->module.lock_count, 0) << "held locked";
    }
}

// Each change unlocks the old plug-in and locks the new one, once; the same again sends nothing; a variant
// without a plug-in lets the last one go.
TEST_F(BrushPlugins, EachChangeSendsOneUnlockAndOneLock) {
    use(100, 0);
    current_variant.pen_type = 101;
    select_brush_plugin();
    EXPECT_EQ(fakebrush::selectors(), (strings{kSelectorUnlock, kSelectorLock}));
    EXPECT_EQ(fakebrush::plugins().log[0].plugin, "fake 1");
    EXPECT_EQ(fakebrush::plugins().log.back().plugin, "fake 2");
    EXPECT_EQ(dabs_.plugin->module.lock_count, 0);
    EXPECT_EQ(dabs_.plugin->module.module, nullptr) << "unloaded once unlocked";
    fakebrush::plugins().log.clear();
    select_brush_plugin();
    EXPECT_TRUE(fakebrush::selectors().empty());
    current_variant.pen_type = 1;
    select_brush_plugin();
    EXPECT_EQ(fakebrush::selectors(), (strings{kSelectorUnlock}));
    EXPECT_EQ(locked_brush_plugin, nullptr);
}

TEST_F(BrushPlugins, TheStrokeStartIsToldToTheLockedPlugIn) {
    event_record click{};
    EXPECT_FALSE(plugin_brush_go(&click)) << "none locked";
    use(100, 0);
    EXPECT_TRUE(plugin_brush_go(&click));
    ASSERT_EQ(fakebrush::selectors(), (strings{kSelectorBrushGo}));
    EXPECT_EQ(fakebrush::plugins().log[0].start, &click);
    fakebrush::plugins().result = 1;
    EXPECT_FALSE(plugin_brush_go(&click)) << "refused";
}

TEST_F(BrushPlugins, OptionsGoToALockedPlugInWithADialog) {
    EXPECT_FALSE(brush_plugin_has_options());
    EXPECT_FALSE(plugin_brush_options());
    use(100, 0);
    EXPECT_FALSE(brush_plugin_has_options());
    use(101, 0);
    EXPECT_TRUE(brush_plugin_has_options());
    EXPECT_TRUE(plugin_brush_options());
    EXPECT_EQ(fakebrush::selectors(), (strings{kSelectorBrushOptions}));
}

// Pack stores the plug-in's name and the state it hands back when it fits the variant's 44-byte field
// (43 characters and the length); a longer or damaged answer keeps the old state. Unpack sends a stored
// state that fits, never one whose length byte claims more.
TEST_F(BrushPlugins, TheStateTravelsWithTheVariant) {
    struct row {
        const char* name;
        std::string packed;
        int length; // the length byte written, -1: the text's
        bool stored;
    } rows[] = {
        {"a short state", "abc", -1, true},
        {"43 characters", std::string(43, 'x'), -1, true},
        {"44 characters", std::string(44, 'y'), -1, false},
        {"a length past the message", "abc", 200, false},
    };
    use(100, 0);
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        BrushVariant v = current_variant;
        set_state(v.private_data, "old");
        fakebrush::plugins().packed = r.packed;
        fakebrush::plugins().packed_length = r.length;
        plugin_brush_pack(&v);
        EXPECT_TRUE(v.pen_control_flags & pen_control_plugin_brush);
        EXPECT_EQ(fakebrush::state_text(v.identifier), "Dabs");
        EXPECT_EQ(fakebrush::state_text(v.private_data), r.stored ? r.packed : "old");
    }
    fakebrush::plugins().log.clear();
    BrushVariant v = current_variant;
    set_state(v.private_data, "kept state");
    plugin_brush_unpack(&v);
    v.private_data[0] = 200;
    plugin_brush_unpack(&v);
    ASSERT_EQ(fakebrush::selectors(), (strings{kSelectorBrushUnpack}));
    EXPECT_EQ(fakebrush::plugins().log[0].state, "kept state");
    // A plug-in that keeps no state is neither asked nor sent one.
    use(101, 0);
    plugin_brush_unpack(&v);
    BrushVariant w = current_variant;
    plugin_brush_pack(&w);
    EXPECT_TRUE(fakebrush::selectors().empty());
    EXPECT_EQ(fakebrush::state_text(w.identifier), "More Dabs");
}

// A stored variant names its plug-in: the id the plug-in has in this run replaces the stored number it
// uses the plug-in for; a missing plug-in or one of the other sort leaves the numbers.
TEST_F(BrushPlugins, AStoredVariantTakesThePlugInsIdOfThisRun) {
    struct row {
        const char* name;
        const char* plugin;
        int16_t pen_type, stroke_type;
        bool found;
        int16_t pen_after, stroke_after;
    } rows[] = {
        {"a dab plug-in", "More Dabs", 150, 0, true, 101, 0},
        {"a stroke plug-in", "Strokes", 1, 33, true, 1, 10},
        {"the stroke type is looked at first", "Decoy", 150, 33, true, 150, 100},
        {"a plug-in not installed", "Gone", 150, 0, false, 150, 0},
        {"a dab plug-in for a stroke type", "More Dabs", 1, 33, false, 1, 33},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        BrushVariant v = current_variant;
        v.pen_type = r.pen_type;
        v.stroke_type = r.stroke_type;
        EXPECT_EQ(set_variant_plugin_id(pname(r.plugin).data(), &v), r.found);
        EXPECT_EQ(v.pen_type, r.pen_after);
        EXPECT_EQ(v.stroke_type, r.stroke_after);
    }
    EXPECT_TRUE(brush_plugin_exists(pname("Strokes").data()));
    EXPECT_FALSE(brush_plugin_exists(pname("Stroke").data()));
}

TEST_F(BrushPlugins, ADabPlugInChosenByName) {
    EXPECT_FALSE(select_brush_plugin_by_name(pname("Strokes").data())) << "gives no dabs";
    EXPECT_FALSE(select_brush_plugin_by_name(pname("Gone").data()));
    EXPECT_EQ(current_variant.pen_type, 1);
    EXPECT_TRUE(select_brush_plugin_by_name(pname("More Dabs").data()));
    EXPECT_EQ(current_variant.pen_type, 101);
    EXPECT_EQ(locked_brush_plugin, more_.plugin);
}

// A variant that carries a plug-in layer plug-in's state hands it to that plug-in when it fits.
TEST_F(BrushPlugins, APlugInLayerStateGoesToItsPlugIn) {
    fakeplugin::registered layer_host;
    BrushVariant v = current_variant;
    set_state(v.pf_identifier, fakeplugin::kName);
    set_state(v.pf_private_data, "layer state");
    v.pen_control_flags &= ~uint32_t(pen_control_plugin_floater);
    plugin_floater_unpack(&v);
    EXPECT_TRUE(fakeplugin::of(kSelectorFloaterUnpack).empty()) << "without the flag";
    v.pen_control_flags |= pen_control_plugin_floater;
    plugin_floater_unpack(&v);
    v.pf_private_data[0] = 60;
    plugin_floater_unpack(&v);
    set_state(v.pf_private_data, "x");
    set_state(v.pf_identifier, "Nobody");
    plugin_floater_unpack(&v);
    EXPECT_EQ(fakeplugin::of(kSelectorFloaterUnpack).size(), 1u);
}

// A variant becoming current locks its plug-in and hands it, and the plug-in layer plug-in it names, the
// states it carries.
TEST_F(BrushPlugins, AVariantBecomingCurrentHandsItsPlugInsTheirStates) {
    fakeplugin::registered layer_host;
    BrushVariant saved_built = built_variant;
    current_variant.version_number = 1;
    current_variant.pen_type = 100;
    set_state(current_variant.private_data, "brush state");
    current_variant.pen_control_flags |= pen_control_plugin_floater;
    set_state(current_variant.pf_identifier, fakeplugin::kName);
    set_state(current_variant.pf_private_data, "layer state");
    apply_current_variant(false);
    EXPECT_EQ(locked_brush_plugin, dabs_.plugin);
    EXPECT_EQ(fakebrush::selectors(), (strings{kSelectorLock, kSelectorBrushUnpack}));
    EXPECT_EQ(fakebrush::plugins().log.back().selector, kSelectorBrushUnpack);
    EXPECT_EQ(fakebrush::plugins().log.back().state, "brush state");
    EXPECT_EQ(fakeplugin::of(kSelectorFloaterUnpack).size(), 1u);
    built_variant = saved_built;
}

} // namespace brush_plugins_test
