// Command names and tool button names: every name of the command table finds its own ID (the six names
// that stand for no command find -1), and nothing else finds any.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "Controls/command_names.h"
#include "Controls/element_names.h"

namespace {

TEST(CommandNames, EveryNameFindsItsOwnId) {
    for (const name_entry& e : command_name_table())
        EXPECT_EQ(find_command_id(e.name), e.id) << e.name;
}

TEST(CommandNames, TheTableHolds732NamesOfWhich726HaveIds) {
    std::set<int16_t> ids;
    std::set<std::string> names;
    size_t without_id = 0;
    for (const name_entry& e : command_name_table()) {
        names.insert(e.name);
        if (e.id == kNoCommand) {
            ++without_id;
            continue;
        }
        EXPECT_GE(e.id, 0) << e.name;
        EXPECT_LE(e.id, 755) << e.name;
        ids.insert(e.id);
    }
    EXPECT_EQ(command_name_table().size(), 732u);
    EXPECT_EQ(names.size(), 732u);
    EXPECT_EQ(without_id, 6u);
    EXPECT_EQ(ids.size(), 717u);
}

TEST(CommandNames, WholeCaseSensitiveNamesOnly) {
    const struct {
        const char* name;
        int16_t id;
    } cases[] = {
        {"Undo", 608},
        {"undo", -1},
        {"UNDO", -1},
        {"Undo ", -1},
        {"Set Brush", -1}, // in the table, but without an ID
        {"Customize Controls Palette", -1},
        {"Set Script", -1},
        {"Toggle Art Materials Palette", -1},
        {"Toggle Brush Controls Palette", -1},
        {"Toggle Objects Palette", -1},
        {"Set Brush Opacity", 333},
        {"Find Color", 135},
        {"Find Swatch...", 135},
        {"Find Swatch", -1},
        {"16 x 16 Pixels", 0},
        {"2nd Last Effect", 2},
        {"8 x 8 Pixels", 3},
        {"Toggle Shape Fill", 584},
        {"Toggle Shape Stroke", 584},
        {"Animate Grad Square", 15}, // element 1
        {"Swap Colors", 517},        // element 322
        {"Edge Effect Type", 755},
        {"Brush Opacity", -1}, // an element name, not a command name
        {"", -1},
        {"0 x 0 Pixels", -1}, // just below "1"
        {"[Undo", -1},
        {"set Brush Opacity", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_command_id(c.name), c.id) << '"' << c.name << '"';
}

// A command the table gives no name is named by "#" and its number; a named command, a number out of
// range or anything but plain decimal digits names nothing.
TEST(CommandNames, ANumberNamesOnlyACommandWithoutAName) {
    const struct {
        const char* name;
        int16_t id;
    } cases[] = {
        {"#471", 471}, {"#472", 472}, {"#473", 473}, {"#474", 474}, {"#475", 475}, {"#478", 478},
        {"#480", 480}, {"#481", 481}, {"#592", 592},
        {"#470", -1},  // "Set Text Align"
        {"#608", -1},  // "Undo"
        {"#0471", -1}, {"#756", -1}, {"#4710", -1}, {"#", -1}, {"#47a", -1}, {"#-1", -1}, {"# 471", -1},
        {"471", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_command_id(c.name), c.id) << '"' << c.name << '"';
}

TEST(CommandNames, CommandAndElementNamesAreSeparateVocabularies) {
    EXPECT_EQ(find_element_id("Animate Grad Square"), 1);
    EXPECT_EQ(find_element_id("Swap Colors"), 322);
    EXPECT_EQ(find_element_id("Undo"), -1);
}

TEST(ToolNames, OnlyTheTwoToolGroupNames) {
    const struct {
        const char* name;
        int16_t id;
    } cases[] = {
        {"Tool", 0},   {"Mixer Tool", 1},  {"Mixer", -1}, {"tool", -1},
        {"Tool ", -1}, {"Mixer tool", -1}, {"", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(find_tool_name_id(c.name), c.id) << '"' << c.name << '"';
}

} // namespace
