// The registered script vocabulary against the command table: every name that the handlers register, the
// opcode or value slot it is bound to, the need flags, the extra flags, long slots and alias flags must be
// the table's; reserved opcodes and slots stay free.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>

#include "Scripts/script_registry.h"
#include "Scripts/script_token.h"

namespace {

#include "script_vocabulary_table.inc"

struct bound {
    bool is_slot;
    uint16_t number;
};

std::multimap<std::string, bound> table_names() {
    std::multimap<std::string, bound> names;
    for (const vocabulary_opcode& row : kVocabularyOpcodes)
        for (const char* name : row.names)
            if (name) names.insert({name, {false, row.opcode}});
    for (const vocabulary_slot& row : kVocabularySlots)
        names.insert({row.name, {true, row.slot}});
    return names;
}

// The table's own sums: names, opcodes, slots and aliases.
TEST(ScriptVocabulary, TheTableHoldsTheWholeVocabulary) {
    EXPECT_EQ(std::size(kVocabularyOpcodes), 292u);
    EXPECT_EQ(std::size(kVocabularySlots), 175u);
    size_t long_slots = 0;
    for (const vocabulary_slot& row : kVocabularySlots)
        long_slots += row.is_long;
    EXPECT_EQ(long_slots, 97u);
    EXPECT_EQ(table_names().size(), 478u);
    EXPECT_EQ(std::size(kVocabularyAliases), 15u);
    std::set<uint16_t> opcodes;
    for (const vocabulary_opcode& row : kVocabularyOpcodes)
        EXPECT_TRUE(opcodes.insert(row.opcode).second) << row.opcode;
}

// Whatever the handlers register is what the table says, bound to the same handler.
TEST(ScriptVocabulary, RegistrationsMatchTheTable) {
    ASSERT_TRUE(register_script_commands());
    const auto names = table_names();
    const std::set<std::string> aliases(std::begin(kVocabularyAliases), std::end(kVocabularyAliases));
    for (int32_t i = 0; i < script_name_count(); ++i) {
        const script_name_entry* entry = script_name_entry_at(i);
        const std::string name = script_name_text(entry);
        SCOPED_TRACE(name);
        const auto range = names.equal_range(name);
        ASSERT_NE(range.first, range.second) << "a name the table does not hold";
        bool same_handler = false;
        for (auto it = range.first; it != range.second; ++it) {
            const bound& b = it->second;
            const script_command_handler handler = b.is_slot ? script_value_entry_of(b.number)->handler
                                                             : script_opcode_entry_of(b.number)->handler;
            same_handler = same_handler || handler == entry->handler;
        }
        EXPECT_TRUE(same_handler);
        EXPECT_EQ(entry->flag, aliases.count(name) ? 1 : 0);
    }
    int registered = 0;
    std::set<uint16_t> in_table;
    for (const vocabulary_opcode& row : kVocabularyOpcodes) {
        in_table.insert(row.opcode);
        const script_opcode_entry* entry = script_opcode_entry_of(row.opcode);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->flags & opcode_reserved, 0) << row.opcode;
        if (!entry->handler) continue;
        ++registered;
        EXPECT_EQ(entry->flags, row.flags) << row.opcode;
        EXPECT_EQ(entry->extra_flags, row.extra) << row.opcode;
    }
    for (int32_t opcode = 0; opcode < int32_t(kScriptOpcodeCount); ++opcode) {
        if (in_table.count(uint16_t(opcode))) continue;
        const script_opcode_entry* entry = script_opcode_entry_of(opcode);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->handler, nullptr) << opcode;
        // Opcode 0 is no command at all; every other number outside the table is reserved.
        if (opcode != 0) {
            EXPECT_TRUE(entry->flags & opcode_reserved) << opcode;
        }
    }
    std::set<uint16_t> slots_in_table;
    for (const vocabulary_slot& row : kVocabularySlots) {
        slots_in_table.insert(row.slot);
        const script_value_entry* entry = script_value_entry_of(row.slot);
        ASSERT_NE(entry, nullptr);
        if (!entry->handler) continue;
        ++registered;
        EXPECT_EQ((entry->flags & value_slot_long) != 0, row.is_long) << row.slot;
    }
    for (int16_t slot : {5, 6, 40}) {
        EXPECT_FALSE(slots_in_table.count(uint16_t(slot)));
        EXPECT_EQ(script_value_entry_of(slot)->handler, nullptr);
        EXPECT_TRUE(script_value_entry_of(slot)->flags & value_slot_reserved);
    }
    RecordProperty("registered_rows", registered);
}

} // namespace
