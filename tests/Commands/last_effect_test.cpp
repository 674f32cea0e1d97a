// The last two effects: their values at start, the sequence of effects run directly and through Last
// Effect and 2nd Last Effect, the case of GUID texts, null, and a remembered effect whose enable check
// refuses it; the menu items of the last two effects and the Last Effect items that follow them.
#include <string>
#include <vector>

#include "Base/command_guids.h"
#include "CommandRegistry/guid_commands.h"
#include "CommandRegistry/last_effect.h"
#include "command_test_support.h"
#include "support/pstring.h"

namespace {

using namespace commandtest;

std::vector<std::string>& effects_run() {
    static std::vector<std::string> list;
    return list;
}

bool g_effects_refused = false;

// Effect handlers as the catalogue's: run, then record themselves.
void surface_texture(menu_item_record*) {
    effects_run().push_back("surface texture");
    remember_last_effect(kGuidSurfaceControlApplySurfaceTexture);
}
void fill(menu_item_record*) {
    effects_run().push_back("fill");
    remember_last_effect(kGuidFill);
}
void sharpen(menu_item_record*) {
    effects_run().push_back("sharpen");
    remember_last_effect(kGuidFocusSharpen);
}
// The probe item keeps the answer of the last check, so the procedure sets it either way.
void effect_state(menu_item_record* r) {
    MenuHandle menu = get_menu_by_id(r->menu_id);
    if (g_effects_refused)
        disable_menu_item(menu, r->item);
    else
        enable_menu_item(menu, r->item);
}

// With their named commands, through which the remembered effects' menu items are found.
const guid_command_row kEffectRows[] = {
    {kGuidSurfaceControlApplySurfaceTexture, 22, surface_texture, effect_state},
    {kGuidFill, 134, fill, effect_state},
    {kGuidFocusSharpen, 498, sharpen, effect_state},
};

const GuidCommandTable& effect_table() {
    static const GuidCommandTable table(kEffectRows);
    return table;
}

class LastEffect : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        effects_run().clear();
        g_effects_refused = false;
        saved_last_ = last_effect_guid();
        saved_second_ = second_last_effect_guid();
        known_command(kGuidSurfaceControlApplySurfaceTexture);
        known_command(kGuidFill);
        known_command(kGuidFocusSharpen);
    }
    // Puts the two GUIDs back as they were, through the one operation that changes them.
    void TearDown() override {
        remember_last_effect(saved_second_.c_str());
        remember_last_effect(saved_last_.c_str());
        CommandTest::TearDown();
    }
    static void expect_guids(const char* last, const char* second) {
        EXPECT_EQ(last_effect_guid(), last);
        EXPECT_EQ(second_last_effect_guid(), second);
    }
    ScopedGuidCommandTable effects_{&effect_table()};
    std::string saved_last_, saved_second_;
};

TEST_F(LastEffect, TheSequenceOfEffects) {
    // Every test puts the GUIDs back, so these are the values the program starts with.
    expect_guids(kGuidSurfaceControlApplySurfaceTexture, kGuidFill);

    struct step {
        const char* what;
        void (*run)(menu_item_record*);
        const char* ran; // the effect handler that ran, or "" for none
        const char* last;
        const char* second;
    };
    const step steps[] = {
        {"Last Effect at start", run_last_effect, "surface texture", kGuidSurfaceControlApplySurfaceTexture,
         kGuidFill},
        {"2nd Last Effect at start", run_second_last_effect, "fill", kGuidFill,
         kGuidSurfaceControlApplySurfaceTexture},
        {"the two changed places, again", run_second_last_effect, "surface texture",
         kGuidSurfaceControlApplySurfaceTexture, kGuidFill},
        {"Sharpen directly", sharpen, "sharpen", kGuidFocusSharpen, kGuidSurfaceControlApplySurfaceTexture},
        {"Sharpen again", sharpen, "sharpen", kGuidFocusSharpen, kGuidSurfaceControlApplySurfaceTexture},
        {"Sharpen through Last Effect", run_last_effect, "sharpen", kGuidFocusSharpen,
         kGuidSurfaceControlApplySurfaceTexture},
        {"2nd Last Effect swaps them", run_second_last_effect, "surface texture",
         kGuidSurfaceControlApplySurfaceTexture, kGuidFocusSharpen},
    };
    for (const step& s : steps) {
        SCOPED_TRACE(s.what);
        effects_run().clear();
        event_record event{};
        event.kind = 3;
        menu_item_record record{1, 0, 0, reinterpret_cast<uintptr_t>(&event)};
        s.run(&record);
        ASSERT_EQ(effects_run().size(), 1u);
        EXPECT_EQ(effects_run()[0], s.ran);
        expect_guids(s.last, s.second);
    }
}

TEST_F(LastEffect, RefusedOrUnknownEffectsRunNothing) {
    g_effects_refused = true;
    run_last_effect(nullptr);
    run_second_last_effect(nullptr);
    EXPECT_TRUE(effects_run().empty());
    expect_guids(saved_last_.c_str(), saved_second_.c_str());

    g_effects_refused = false;
    remember_last_effect("00000000-0000-4000-8000-000000000000");
    run_last_effect(nullptr);
    EXPECT_TRUE(effects_run().empty());
}

TEST_F(LastEffect, RememberingComparesWholeTextsByteForByte) {
    struct row {
        const char* remembered;
        std::string last, second;
    };
    const std::string lower_sharpen = "c7999bf9-d249-4f25-b370-8903a82ba18f";
    const row rows[] = {
        {nullptr, saved_last_, saved_second_},
        {kGuidFocusSharpen, kGuidFocusSharpen, saved_last_},
        {kGuidFocusSharpen, kGuidFocusSharpen, saved_last_},
        {lower_sharpen.c_str(), lower_sharpen, kGuidFocusSharpen}, // letter case makes a new effect
        {nullptr, lower_sharpen, kGuidFocusSharpen},
        {"C7999BF9-D249-4F25-B370-8903A82BA18F ", "C7999BF9-D249-4F25-B370-8903A82BA18F ", lower_sharpen},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.remembered ? r.remembered : "null");
        remember_last_effect(r.remembered);
        EXPECT_EQ(last_effect_guid(), r.last);
        EXPECT_EQ(second_last_effect_guid(), r.second);
        EXPECT_NE(last_effect_guid(), second_last_effect_guid());
    }
}

// A menu of effects and a registered menu with the two Last Effect items, which follow the enabled
// state of the items of the effects tracked: the GUIDs are the one memory, the items found by the
// commands' names.
TEST_F(LastEffect, LastEffectItemsFollowTheTrackedEffectItems) {
    MenuHandle effects = make_menu(4703, {"Sharpen", "Fill"});
    build_menu_item_table(effects);
    MenuHandle menu = make_menu(4702, {"Last Effect", "2nd Last Effect"});
    build_menu_item_table(menu);

    track_last_effect(4703, 1, P("Sharpen"));
    track_last_effect(4703, 2, P("Fill"));
    EXPECT_EQ(last_effect_menu_item().item, 2);
    EXPECT_EQ(second_last_effect_menu_item().item, 1);
    // The same item again changes nothing.
    track_last_effect(4703, 2, P("Fill"));
    EXPECT_EQ(second_last_effect_menu_item().item, 1);

    struct row {
        const char* what;
        bool menu_on, sharpen_on, fill_on;
        bool last_on, second_on;
    };
    const row rows[] = {
        {"both effects enabled", true, true, true, true, true},
        {"the earlier effect disabled", true, false, true, true, false},
        {"the last effect disabled", true, true, false, false, true},
        {"the effects' menu disabled as a whole", false, true, true, false, false},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        r.menu_on ? enable_menu_item(effects, 0) : disable_menu_item(effects, 0);
        r.sharpen_on ? enable_menu_item(effects, 1) : disable_menu_item(effects, 1);
        r.fill_on ? enable_menu_item(effects, 2) : disable_menu_item(effects, 2);
        refresh_last_effect_items();
        EXPECT_EQ(is_menu_item_enabled(menu, 1), r.last_on);
        EXPECT_EQ(is_menu_item_enabled(menu, 2), r.second_on);
    }

    // An item found by its command name when the caller gives no menu item.
    enable_menu_item(effects, 0);
    track_last_effect(0, 0, P("Sharpen"));
    EXPECT_EQ(last_effect_menu_item().menu_id, 4703);
    EXPECT_EQ(last_effect_menu_item().item, 1);
    EXPECT_EQ(second_last_effect_menu_item().item, 2);

    // While an effect's item is on no menu of the list the items are left as they are.
    remember_last_effect(kGuidSurfaceControlApplySurfaceTexture);
    EXPECT_EQ(last_effect_menu_item().menu_id, 0);
    disable_menu_item(menu, 1);
    enable_menu_item(menu, 2);
    disable_menu_item(effects, 1);
    refresh_last_effect_items();
    EXPECT_FALSE(is_menu_item_enabled(menu, 1));
    EXPECT_FALSE(is_menu_item_enabled(menu, 2)) << "the second last, Sharpen, is disabled";
}

} // namespace
