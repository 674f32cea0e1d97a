// The registered script vocabulary against the command table: every name that the handlers register, the
// opcode or value slot it is bound to, the need flags, the extra flags, long slots and alias flags must be
// the table's; reserved opcodes and slots stay free.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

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

// Names an owner registers against the table, reported to the owner; each stands for its table name here.
// The brush controls' slot 111 must be "n_multi_slider", registered after slot 11's.
const std::map<std::string, std::string> kOwnerDeviations = {
    {"n_cubic_intermediates_slider", "n_multi_slider"}};

std::string table_name_of(const std::string& registered) {
    const auto it = kOwnerDeviations.find(registered);
    return it == kOwnerDeviations.end() ? registered : it->second;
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

// Every row of the table is registered, bound to one handler, with the table's flags; every registered name
// is the table's, bound to the handler of its opcode or slot; reserved opcodes and slots stay free.
TEST(ScriptVocabulary, RegistrationsMatchTheTable) {
    ASSERT_TRUE(register_script_commands());
    const auto names = table_names();
    const std::set<std::string> aliases(std::begin(kVocabularyAliases), std::end(kVocabularyAliases));
    EXPECT_EQ(script_name_count(), int32_t(names.size()));
    std::multiset<std::string> registered_names;
    for (int32_t i = 0; i < script_name_count(); ++i) {
        const script_name_entry* entry = script_name_entry_at(i);
        const std::string name = table_name_of(script_name_text(entry));
        registered_names.insert(name);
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
    for (const auto& [name, b] : names)
        EXPECT_EQ(registered_names.count(name), names.count(name)) << name;
    std::set<uint16_t> in_table;
    std::set<script_command_handler> handlers;
    for (const vocabulary_opcode& row : kVocabularyOpcodes) {
        in_table.insert(row.opcode);
        const script_opcode_entry* entry = script_opcode_entry_of(row.opcode);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->flags & opcode_reserved, 0) << row.opcode;
        ASSERT_NE(entry->handler, nullptr) << row.opcode;
        EXPECT_TRUE(handlers.insert(entry->handler).second) << "a second row of one handler " << row.opcode;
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
        ASSERT_NE(entry->handler, nullptr) << row.slot;
        EXPECT_TRUE(handlers.insert(entry->handler).second)
            << "a second row of one handler, slot " << row.slot;
        EXPECT_EQ(entry->flags, row.is_long ? value_slot_long : 0) << row.slot;
    }
    for (int32_t slot = 0; slot < kScriptValueSlotCount; ++slot) {
        if (slots_in_table.count(uint16_t(slot))) continue;
        EXPECT_EQ(script_value_entry_of(slot)->handler, nullptr) << slot;
        // Slot 0 is no value at all; 5, 6 and 40 are reserved.
        if (slot != 0) {
            EXPECT_TRUE(script_value_entry_of(slot)->flags & value_slot_reserved) << slot;
        }
    }
    for (int16_t slot : {5, 6, 40})
        EXPECT_FALSE(slots_in_table.count(uint16_t(slot)));
}

// "stroke_playback" is registered twice, first by the handler of opcode 71, then by that of opcode 69, so
// that a text line compiles to opcode 71.
TEST(ScriptVocabulary, StrokePlaybackIsRegisteredByOpcode71First) {
    ASSERT_TRUE(register_script_commands());
    std::vector<script_command_handler> bound_in_order;
    for (int32_t i = 0; i < script_name_count(); ++i)
        if (std::strcmp(script_name_text(script_name_entry_at(i)), "stroke_playback") == 0)
            bound_in_order.push_back(script_name_entry_at(i)->handler);
    EXPECT_EQ(bound_in_order, (std::vector<script_command_handler>{script_opcode_entry_of(71)->handler,
                                                                   script_opcode_entry_of(69)->handler}));
}

} // namespace
