// Walking a script as an outline: one row per command and value token, the parameters of opened commands
// one level deeper where their handlers describe them, and walks that end at damaged tokens.
#include "Scripts/param_descriptions.h"
#include "script_list_fixture.h"

namespace {

using namespace script_list_test;

std::vector<param_description> g_rows;

bool collect(const param_description* row, int16_t) {
    g_rows.push_back(*row);
    return true;
}

class ParamWalk : public ScriptLibraryTest {
  protected:
    void SetUp() override {
        ScriptLibraryTest::SetUp();
        register_header_commands();
        g_rows.clear();
    }
};

// Closed commands are one row each; an opened one lists its parameters one level deeper at the positions
// of their values, and only visible rows are counted.
TEST_F(ParamWalk, OpenedCommandsListTheirParameters) {
    const Bytes script = join({header(132, 0, 8),
                               header(54, token_row_opened, 16),
                               {0, 1, 0, 2, 0, 3, 0, 4},
                               header(263, 0, 10),
                               {0, 3},
                               header(105, token_row_opened | token_row_selected, 16),
                               {0, 0, 0, 5, 0, 0, 0, 6},
                               header(202, 0, 8)});
    store_raw_script(30, script);
    EXPECT_EQ(walk_script(30, nullptr, 1, false), 5 + 4 + 2);
    EXPECT_EQ(walk_script(30, collect, 1, false), 11);
    ASSERT_EQ(g_rows.size(), 11u);
    const int32_t base = 30 << 16;
    struct row {
        int16_t kind, level;
        int32_t offset, length;
        int16_t flags;
    } expected[] = {
        {param_kind_command, 1, 0, 8, 0},
        {param_kind_command, 1, 8, 16, param_row_opened},
        {param_kind_short_range, 2, 16, 2, 0},
        {param_kind_short_range, 2, 18, 2, 0},
        {param_kind_short_range, 2, 20, 2, 0},
        {param_kind_short_range, 2, 22, 2, 0},
        {param_kind_command, 1, 24, 10, 0},
        {param_kind_command, 1, 34, 16, param_row_opened | param_row_selected},
        {param_kind_long_pair2, 2, 42, 4, 0},
        {param_kind_long_pair2, 2, 46, 4, 0},
        {param_kind_command, 1, 50, 8, 0},
    };
    for (size_t i = 0; i < g_rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(g_rows[i].kind, expected[i].kind);
        EXPECT_EQ(g_rows[i].level, expected[i].level);
        EXPECT_EQ(g_rows[i].position, base + expected[i].offset);
        EXPECT_EQ(g_rows[i].length, expected[i].length);
        EXPECT_EQ(g_rows[i].flags, expected[i].flags);
    }
    EXPECT_EQ(g_rows[2].ref, -32767);
    EXPECT_EQ(g_rows[2].ref2, 32767);
}

// A closed stroke is one row up to the end of its stroke_end header; value tokens are slot rows.
TEST_F(ParamWalk, StrokesAndValueTokens) {
    const Bytes script = join({header(1, 0, 8),
                               header(2, 0, 12),
                               {0, 0, 0, 1},
                               header(3, 0, 8),
                               header(5, kOpacitySlot, 12),
                               {0, 0, 0x80, 0},
                               header(6, kCountSlot, 10),
                               {0, 4}});
    store_raw_script(31, script);
    EXPECT_EQ(walk_script(31, collect, 1, false), 3);
    ASSERT_EQ(g_rows.size(), 3u);
    EXPECT_EQ(g_rows[0].length, 28);
    EXPECT_EQ(g_rows[1].kind, param_kind_value_slot);
    EXPECT_EQ(g_rows[1].length, 12);
    EXPECT_EQ(g_rows[2].length, 10);
}

// A value token whose slot lies beyond the slot table ends the walk with -1 before any table is read; a
// command nobody handles ends it with script message 19.
TEST_F(ParamWalk, DamagedTokensEndTheWalk) {
    store_raw_script(32, join({header(132, 0, 8), header(5, 200, 12), {0, 0, 0, 0}, header(132, 0, 8)}));
    EXPECT_EQ(walk_script(32, collect, 1, false), -1);
    EXPECT_EQ(g_rows.size(), 1u);
    const int boxes = message_boxes();
    withdraw_program_commands({310}, {}, {});
    store_raw_script(33, join({header(132, 0, 8), header(310, 0, 8)}));
    EXPECT_EQ(walk_script(33, nullptr, 1, false), 1);
    EXPECT_EQ(message_boxes(), boxes + 1);
    EXPECT_EQ(walk_script(99, nullptr, 1, false), -1);
}

} // namespace
