// The named command dispatcher: names become command ids, cases read their control through the case
// shapes, ids without a case and names that are GUID texts run GUID commands, and unknown or overlong
// names run nothing.
#include "Base/command_guids.h"
#include "CommandRegistry/named_command_dispatcher.h"
#include "Controls/command_names.h"
#include "Palettes/palette_obj.h"
#include "command_test_support.h"
#include "support/pstring.h"

namespace {

using namespace commandtest;

class NamedCommandDispatcher : public CommandTest {};

// A control that holds one kind of value.
class holding_control : public palette_obj {
  public:
    enum holds { nothing, value32, index, state, text };
    explicit holding_control(holds what) : palette_obj(palette_kind_slider), what(what) {}
    bool HasValue32() const override { return what == value32; }
    bool HasIndex() const override { return what == index; }
    bool HasState() const override { return what == state; }
    bool HasText() const override { return what == text; }
    int32_t GetValue32() const override { return 0xA8000; } // 10.5
    int16_t GetIndex() const override { return 3; }
    int16_t GetState() const override { return 1; }
    void GetText(StringPtr out) const override {
        out[0] = 3;
        out[1] = 'a';
        out[2] = 'b';
        out[3] = 'c';
    }
    holds what;
};

// What each reading gives for each kind of control, and for none.
TEST(ControlReadings, EachShapeReadsOnlyItsKind) {
    const holding_control::holds kinds[] = {holding_control::nothing, holding_control::value32, holding_control::index,
                                         holding_control::state, holding_control::text};
    for (int k = -1; k < 5; ++k) {
        SCOPED_TRACE(k);
        holding_control control(k < 0 ? holding_control::nothing : kinds[k]);
        const palette_obj* c = k < 0 ? nullptr : &control;
        int32_t value = -7;
        int16_t index = -7, state = -7;
        unsigned char text[256] = {9};
        EXPECT_EQ(control_value32(c, &value), k >= 0 && kinds[k] == holding_control::value32);
        EXPECT_EQ(control_index(c, &index), k >= 0 && kinds[k] == holding_control::index);
        EXPECT_EQ(control_state(c, &state), k >= 0 && kinds[k] == holding_control::state);
        EXPECT_EQ(control_text(c, text), k >= 0 && kinds[k] == holding_control::text);
        const bool reads_value = k >= 0 && kinds[k] == holding_control::value32;
        EXPECT_EQ(value, reads_value ? 0xA8000 : -7);
        EXPECT_EQ(index, k >= 0 && kinds[k] == holding_control::index ? 3 : -7);
        EXPECT_EQ(state, k >= 0 && kinds[k] == holding_control::state ? 1 : -7);
        EXPECT_EQ(text[0], k >= 0 && kinds[k] == holding_control::text ? 3 : 9);
    }
}

TEST(ControlReadings, BaseControlAnswersAsNoKind) {
    palette_obj plain(palette_kind_check_box);
    EXPECT_FALSE(plain.HasValue32());
    EXPECT_FALSE(plain.HasIndex());
    EXPECT_FALSE(plain.HasState());
    EXPECT_FALSE(plain.HasText());
    EXPECT_EQ(plain.GetValue32(), -65536);
    EXPECT_EQ(plain.GetIndex(), -1);
    EXPECT_EQ(plain.GetState(), 0);
    unsigned char text[256] = {5};
    plain.GetText(text);
    EXPECT_EQ(text[0], 0);
}

TEST(CommandSwitch, CoversIdsFiftyNineToSevenFiftyFive) {
    EXPECT_EQ(kCommandSwitchSize, 697);
    for (int16_t id : {167, 173, 310})
        EXPECT_NE(named_command_case_of(id), nullptr) << id;
    for (int16_t id : {-1, 0, 58, 756, 7777 % 32768})
        EXPECT_EQ(named_command_case_of(id), nullptr) << id;
    int counted = 0;
    for (int16_t id = kFirstCaseCommand; id <= kLastCaseCommand; ++id)
        if (named_command_case_of(id)) ++counted;
    EXPECT_EQ(counted, count_named_command_cases());
}

// Which road a name takes, seen by the handler it reaches and by the common ending's refresh (which
// marks the menu bar for drawing).
TEST_F(NamedCommandDispatcher, RoadsOfNames) {
    struct row {
        std::string name;
        const char* runs; // handler, or null
        bool common_ending;
    };
    const row rows[] = {
        {kGuidNozzlesSetNozzleScale, "lower", false},             // a GUID text of the table
        {"4F273396-071C-409C-B023-8BD18633F284", nullptr, false}, // not quite
        {"No Such Command", nullptr, false},                      // no command name, no GUID
        {"", nullptr, false},
        {"Build Brush", "named twin", true}, // id 37, below the switch: its GUID command runs
        {"16 x 16 Pixels", nullptr, true},   // id 0: no GUID command carries it
        {"Capture Brush", nullptr, true},    // id 46: none either
        {kName63, "63", false},
        {kName64, nullptr, false}, // too long for the name buffers: nothing at all
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        calls().clear();
        g_app.menu_bar_dirty = 0;
        dispatch_named_command(P(r.name), nullptr, 0, 0);
        if (r.runs) {
            ASSERT_EQ(calls().size(), 1u);
            EXPECT_EQ(calls()[0].handler, r.runs);
        } else {
            EXPECT_TRUE(calls().empty());
        }
        EXPECT_EQ(g_app.menu_bar_dirty, r.common_ending ? 1 : 0);
    }
}

TEST_F(NamedCommandDispatcher, NullNameDoesNothing) {
    dispatch_named_command(nullptr, nullptr, 0, 0);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(g_app.menu_bar_dirty, 0);
}

TEST_F(NamedCommandDispatcher, GuidCommandsGetTheMenuItemAndModifiers) {
    dispatch_named_command(P(kGuidNozzlesSetNozzleScale), nullptr, (uint32_t(301) << 16) | 4, 0x0A00);
    dispatch_named_command(P("Build Brush"), nullptr, 0xFFFE0002u, 0x100);
    ASSERT_EQ(calls().size(), 2u);
    EXPECT_EQ(calls()[0].record.active, 1);
    EXPECT_EQ(calls()[0].record.menu_id, 301);
    EXPECT_EQ(calls()[0].record.item, 4);
    EXPECT_EQ(calls()[0].modifiers, 0x0A00);
    EXPECT_EQ(calls()[1].record.menu_id, -2);
    EXPECT_EQ(calls()[1].record.item, 2);
    EXPECT_EQ(calls()[1].modifiers, 0x100);
}

TEST_F(NamedCommandDispatcher, GuidNamePathAsksTheEnableCheck) {
    known_command(kHeld);
    dispatch_named_command(P(kHeld), nullptr, 0, 0);
    EXPECT_TRUE(calls().empty());
}

// An id with a case of its own never reaches the GUID command carrying it.
TEST_F(NamedCommandDispatcher, CaseIdsDoNotRunTheirGuidTwin) {
    const char* name = nullptr;
    for (const name_entry& e : command_name_table())
        if (e.id == 167) name = e.name;
    ASSERT_NE(name, nullptr);
    dispatch_named_command(P(name), nullptr, 0, 0);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(g_app.menu_bar_dirty, 1);
}

TEST_F(NamedCommandDispatcher, MenuOfPaletteMenu149RunsCommand173WhateverItsName) {
    g_app.palette_menu_149_id = 412;
    dispatch_named_command(P(kGuidNozzlesSetNozzleScale), nullptr, (uint32_t(412) << 16) | 1, 0);
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(g_app.menu_bar_dirty, 1);
    // Another menu's item takes its name.
    dispatch_named_command(P(kGuidNozzlesSetNozzleScale), nullptr, (uint32_t(413) << 16) | 1, 0);
    EXPECT_EQ(calls().size(), 1u);
}

// The common ending does not bring the menus back while a modal dialog holds them.
TEST_F(NamedCommandDispatcher, CommonEndingLeavesHeldMenus) {
    g_app.menus_modal = 1;
    dispatch_named_command(P("16 x 16 Pixels"), nullptr, 0, 0);
    EXPECT_EQ(g_app.menu_bar_dirty, 0);
}

} // namespace
