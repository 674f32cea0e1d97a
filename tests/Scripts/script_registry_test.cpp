#include "Platform/DAR32_14/dar_alerts.h"
#include "support/alert_templates.h"
#include "script_test_support.h"

namespace {

bool noop_handler(int16_t, script_session*, script_token*, void*, int32_t) {
    return true;
}
bool other_handler(int16_t, script_session*, script_token*, void*, int32_t) {
    return true;
}

class ScriptRegistry : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(register_script_commands());
        base_ = script_name_count();
    }
    int boxes() const { return layer_alerts_shown(nullptr); }
    const alert_templates::scoped_file alerts_{{6}};
    // Names the program's own commands took at registration; the tests' names follow them.
    int32_t base_ = 0;
};

TEST_F(ScriptRegistry, ReservedOpcodesAndSlotsCannotBeTaken) {
    const int16_t reserved[] = {5, 6, 82, 85, 137, 239, 245, 252, 64, 300, 131, 147, 283};
    for (int16_t opcode : reserved) {
        ASSERT_NE(script_opcode_entry_of(opcode), nullptr);
        EXPECT_EQ(script_opcode_entry_of(opcode)->flags, opcode_reserved) << opcode;
    }
    for (int16_t slot : {5, 6, 40})
        EXPECT_EQ(script_value_entry_of(slot)->flags, value_slot_reserved) << slot;
    EXPECT_EQ(script_opcode_entry_of(7)->flags, 0);
}

TEST_F(ScriptRegistry, RefusalsAreReportedAndChangeNothing) {
    struct row {
        const char* what;
        void (*call)();
    };
    withdraw_program_commands({}, {20}, {});
    base_ = script_name_count();
    register_script_opcode(0, noop_handler, 0x2); // opcode 0 is neither a command nor reserved
    register_script_value(20, noop_handler, true);
    register_script_name("plain", noop_handler);
    const row rows[] = {
        {"opcode 340", [] { register_script_opcode(340, other_handler, 0); }},
        {"opcode -1", [] { register_script_opcode(-1, other_handler, 0); }},
        {"reserved opcode 82", [] { register_script_opcode(82, other_handler, 0); }},
        {"opcode twice", [] { register_script_opcode(0, other_handler, 0x4); }},
        {"flags on opcode 340", [] { set_script_opcode_flags(340, 1); }},
        {"slot 179", [] { register_script_value(179, other_handler, false); }},
        {"slot -1", [] { register_script_value(-1, other_handler, false); }},
        {"reserved slot 40", [] { register_script_value(40, other_handler, false); }},
        {"slot twice", [] { register_script_value(20, other_handler, false); }},
        {"unique name taken", [] { register_script_name_unique("plain", other_handler, true); }},
    };
    for (const row& r : rows) {
        int before = boxes();
        r.call();
        EXPECT_EQ(boxes(), before + 1) << r.what;
    }
    EXPECT_EQ(script_opcode_entry_of(0)->handler, noop_handler);
    EXPECT_EQ(script_opcode_entry_of(0)->flags, 0x2);
    EXPECT_EQ(script_opcode_entry_of(82)->handler, nullptr);
    EXPECT_EQ(script_value_entry_of(20)->flags, value_slot_long);
    EXPECT_EQ(script_value_entry_of(40)->handler, nullptr);
    EXPECT_EQ(script_name_count(), base_ + 1);
}

TEST_F(ScriptRegistry, FlagsMayBeAddedToAnOpcodeWithoutHandler) {
    int before = boxes();
    set_script_opcode_flags(7, opcode_changes_documents);
    set_script_opcode_flags(7, opcode_makes_new_document);
    EXPECT_EQ(boxes(), before);
    EXPECT_EQ(script_opcode_entry_of(7)->extra_flags, opcode_changes_documents | opcode_makes_new_document);
}

TEST_F(ScriptRegistry, TheNameTableHoldsFiveHundredNames) {
    std::vector<std::string> names;
    const int free_entries = kScriptNameCapacity - base_;
    for (int i = 0; i < free_entries; ++i)
        names.push_back("name" + std::to_string(i));
    for (int i = 0; i < free_entries; ++i)
        register_script_name_unique(names[size_t(i)].c_str(), noop_handler, (i & 1) != 0);
    EXPECT_EQ(script_name_count(), kScriptNameCapacity);
    int before = boxes();
    register_script_name("one_more", noop_handler);
    register_script_name_unique("another", noop_handler, false);
    EXPECT_EQ(boxes(), before + 2);
    EXPECT_EQ(script_name_count(), kScriptNameCapacity);
    EXPECT_STREQ(script_name_text(script_name_entry_at(499)), names.back().c_str());
    EXPECT_EQ(script_name_entry_at(499)->flag, (free_entries - 1) & 1);
    EXPECT_STREQ(script_name_text(script_name_entry_at(base_)), "name0");
}

TEST_F(ScriptRegistry, PrintedLinesGoUnchangedToTheTextOutput) {
    FILE* f = tmpfile();
    ASSERT_NE(f, nullptr);
    script_text_output = f;
    print_script_line("a line\n");
    print_script_line("50 percent\n");
    script_text_output = nullptr;
    print_script_line("nowhere\n");
    rewind(f);
    char buffer[64] = {};
    size_t n = fread(buffer, 1, sizeof buffer - 1, f);
    fclose(f);
    EXPECT_EQ(std::string(buffer, n), "a line\n50 percent\n");
}

} // namespace
