// Commands whose owners are not built yet hold their rows of the vocabulary but do nothing: their text lines
// stop a compile, their tokens neither print nor play, and they describe no parameters.
#include "script_test_support.h"
#include "support/alert_templates.h"

#include "Scripts/least_script_command_list.h"
#include "Scripts/text_script_compile.h"

namespace {

TEST(LeastScriptCommands, DescribeNothingAndFailEveryOtherMode) {
    ASSERT_TRUE(register_script_commands());
    ASSERT_FALSE(least_script_command_list().empty());
    script_token token{};
    token.length = kScriptTokenHeaderSize;
    for (script_command_handler handler : least_script_command_list()) {
        char text[] = "\r";
        char* cursor = text;
        EXPECT_FALSE(handler(script_mode_compile, nullptr, nullptr, &cursor, 0));
        EXPECT_FALSE(handler(script_mode_print, nullptr, &token, nullptr, 0));
        EXPECT_FALSE(handler(script_mode_execute, nullptr, &token, nullptr, 0));
        EXPECT_TRUE(handler(script_mode_describe, nullptr, &token, nullptr, 0));
    }
}

using LeastScriptCompile = ScriptLibraryTest;

// A line naming such a command stops the compile where it stands; the lines before it are kept.
TEST_F(LeastScriptCompile, ALineOfACommandNotBuiltStopsTheCompile) {
    const char* const lines[] = {"toggle_pattern", "h_scale_slider 2", "check_out_nozzle",
                                 "plugin_filter"};
    for (const char* line : lines) {
        bool ok = true;
        const int16_t id = compile_text(std::string("label \"a\"\r") + line + "\rlabel \"b\"\r", &ok);
        EXPECT_FALSE(ok) << line;
        const std::vector<uint8_t> bytes = read_all(id);
        // Only the first label's token (8-byte header, length byte, one character).
        EXPECT_EQ(bytes.size(), 10u) << line;
    }
}

// A row whose opcode or slot is already held (by the owner's real handler, registered earlier) is left
// alone: no refusal is reported and no name is added.
TEST(LeastScriptCommands, ARowAlreadyHeldIsLeftAlone) {
    const alert_templates::scoped_file alerts{{6}};
    ASSERT_TRUE(register_script_commands());
    const int boxes = layer_alerts_shown(nullptr);
    const int32_t names = script_name_count();
    for (script_command_handler handler :
         {script_opcode_entry_of(77)->handler, script_opcode_entry_of(289)->handler,
          script_value_entry_of(67)->handler})
        EXPECT_TRUE(handler(script_mode_register, nullptr, nullptr, nullptr, 0));
    EXPECT_EQ(layer_alerts_shown(nullptr), boxes);
    EXPECT_EQ(script_name_count(), names);
}

} // namespace
