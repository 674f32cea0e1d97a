/*
 * Keeps the tables that lead from a name, an opcode or a value slot to a command's handler.
 * register_script_commands rebuilds them from nothing and calls each listed handler in register
 * mode; the handlers answer through the register functions here, which refuse numbers out of range
 * or already taken. The lookups then hand out pointers into the same tables, so such a pointer is
 * good only until the next rebuild. The owners' lists live apart from the tables and outlast a
 * rebuild.
 */
#include "Scripts/script_registry.h"

#include <cassert>
#include <cstring>

#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/least_script_command_list.h"
#include "Scripts/script_command_list.h"
#include "Scripts/script_session.h"

FILE* script_text_output = nullptr;

namespace {

constexpr int32_t kOpcodeCount = 340;

// Null until register_script_commands has run; before that the register functions return without
// reporting an error.
script_opcode_entry* g_opcodes = nullptr;
script_value_entry* g_values = nullptr;
script_name_entry* g_names = nullptr;
// Name texts lie here one after another, each with its closing zero. Entries hold offsets and not
// pointers, because the block can move when it grows.
Handle g_name_pool = nullptr;
int32_t g_name_count = 0;

// Opcodes that carry no command: the value tokens and numbers retired from the vocabulary.
constexpr int16_t kReservedOpcodes[] = {5,   6,   82,  83,  84,  85,  137, 138, 151, 152, 155, 180,
                                        181, 182, 186, 190, 211, 212, 215, 216, 231, 232, 234, 235,
                                        239, 240, 241, 242, 243, 244, 245, 246, 247, 248, 249, 250,
                                        251, 252, 262, 264, 280, 281, 64,  300, 131, 147, 283};
// Catches a number lost or added by mistake when the list is edited; change both together.
static_assert(sizeof kReservedOpcodes / sizeof kReservedOpcodes[0] == 47);
constexpr int16_t kReservedSlots[] = {5, 6, 40};

void free_tables() {
    free_ptr(reinterpret_cast<Ptr>(g_opcodes));
    free_ptr(reinterpret_cast<Ptr>(g_values));
    free_ptr(reinterpret_cast<Ptr>(g_names));
    free_handle(g_name_pool);
    g_opcodes = nullptr;
    g_values = nullptr;
    g_names = nullptr;
    g_name_pool = nullptr;
    g_name_count = 0;
}

// The owners' lists, at most a few: filled before the program starts (by static initialisers too, so a
// plain array that needs no construction), read by every registration.
constexpr int32_t kMostCommandOwners = 32;
script_command_owner g_owners[kMostCommandOwners] = {};
int32_t g_owner_count = 0;

bool name_registered(const char* name) {
    for (int32_t i = 0; i < g_name_count; ++i)
        if (std::strcmp(script_name_text(&g_names[i]), name) == 0) return true;
    return false;
}

void append_name(const char* name, script_command_handler handler, uint16_t flag) {
    if (!g_names) return;
    if (g_name_count >= kScriptNameCapacity) {
        report_error(kErrorNameTableFull);
        return;
    }
    // The closing zero is counted too: with 10 bytes in the pool, "Undo" goes to offset 10 and the
    // pool grows to 15.
    int32_t length = int32_t(std::strlen(name)) + 1;
    int32_t offset = g_name_pool ? get_handle_size(g_name_pool) : 0;
    if (!g_name_pool) g_name_pool = NewHandle(0);
    if (!g_name_pool || !set_handle_size(g_name_pool, offset + length)) {
        report_error(message_out_of_memory);
        return;
    }
    std::memcpy(*g_name_pool + offset, name, size_t(length));
    g_names[g_name_count++] = script_name_entry{handler, uint32_t(offset), flag};
}

} // namespace

bool register_script_commands() {
    free_tables();
    g_opcodes =
        reinterpret_cast<script_opcode_entry*>(alloc_ptr_clear(kOpcodeCount * sizeof(script_opcode_entry)));
    g_values = reinterpret_cast<script_value_entry*>(
        alloc_ptr_clear(kScriptValueSlotCount * sizeof(script_value_entry)));
    g_names = reinterpret_cast<script_name_entry*>(
        alloc_ptr_clear(kScriptNameCapacity * sizeof(script_name_entry)));
    if (!g_opcodes || !g_values || !g_names) {
        free_tables();
        return false;
    }
    reset_recorder_list();
    g_name_count = 0;
    // Reserved numbers are marked before any handler runs, so a handler that claims one gets
    // kErrorOpcodeTaken.
    for (int16_t opcode : kReservedOpcodes)
        g_opcodes[opcode].flags = opcode_reserved;
    for (int16_t slot : kReservedSlots)
        register_script_value(slot, nullptr, false);
    for (script_command_handler handler : script_command_list())
        handler(script_mode_register, nullptr, nullptr, nullptr, 0);
    // Each owner is asked for its list at this point, in the order the owners were added.
    for (int32_t i = 0; i < g_owner_count; ++i)
        for (script_command_handler handler : g_owners[i]())
            handler(script_mode_register, nullptr, nullptr, nullptr, 0);
    // Commands whose owners are not built keep their rows after every real handler has taken its own.
    for (script_command_handler handler : least_script_command_list())
        handler(script_mode_register, nullptr, nullptr, nullptr, 0);
    return true;
}

// Only the function is stored, so an owner added after register_script_commands has no effect
// until that runs again.
void add_script_command_owner(script_command_owner owner) {
    if (owner == nullptr) return;
    for (int32_t i = 0; i < g_owner_count; ++i)
        if (g_owners[i] == owner) return;
    assert(g_owner_count < kMostCommandOwners);
    if (g_owner_count < kMostCommandOwners) g_owners[g_owner_count++] = owner;
}

// Cleared rows lose their flags and extra flags as well. Reserved rows have no handler and so stay
// reserved. The names left are moved down in their old order, which changes their indexes; the
// withdrawn texts stay in the pool until the next rebuild.
void withdraw_script_handler(script_command_handler handler) {
    if (!handler || !g_opcodes) return;
    for (int32_t op = 0; op < kOpcodeCount; ++op)
        if (g_opcodes[op].handler == handler) g_opcodes[op] = script_opcode_entry{};
    for (int32_t slot = 0; slot < kScriptValueSlotCount; ++slot)
        if (g_values[slot].handler == handler) g_values[slot] = script_value_entry{};
    int32_t kept = 0;
    for (int32_t i = 0; i < g_name_count; ++i)
        if (g_names[i].handler != handler) g_names[kept++] = g_names[i];
    g_name_count = kept;
}

void register_script_name(const char* name, script_command_handler handler) {
    append_name(name, handler, 0);
}

// A full table is reported before a taken name. The comparison is exact, so names that differ only
// in case count as two.
void register_script_name_unique(const char* name, script_command_handler handler, bool alias) {
    if (!g_names) return;
    if (g_name_count >= kScriptNameCapacity) {
        report_error(kErrorNameTableFull);
        return;
    }
    if (name_registered(name)) {
        report_error(kErrorNameTaken);
        return;
    }
    append_name(name, handler, alias ? 1 : 0);
}

void register_script_opcode(int16_t opcode, script_command_handler handler, uint16_t flags) {
    if (!g_opcodes) return;
    if (opcode < 0 || opcode >= kOpcodeCount) {
        report_error(kErrorOpcodeRange);
        return;
    }
    script_opcode_entry& entry = g_opcodes[opcode];
    // The extra flags are not tested or overwritten, so set_script_opcode_flags may come before or
    // after this call.
    if (entry.handler || (entry.flags & opcode_reserved)) {
        report_error(kErrorOpcodeTaken);
        return;
    }
    entry.handler = handler;
    entry.flags = flags;
}

void set_script_opcode_flags(int16_t opcode, uint16_t bits) {
    if (!g_opcodes) return;
    if (opcode < 0 || opcode >= kOpcodeCount) {
        report_error(kErrorOpcodeRange);
        return;
    }
    // Bits are added to those already there; a second call cannot clear any.
    g_opcodes[opcode].extra_flags |= bits;
}

void register_script_value(int16_t slot, script_command_handler handler, bool is_long) {
    if (!g_values) return;
    if (slot < 0 || slot >= kScriptValueSlotCount) {
        report_error(kErrorSlotRange);
        return;
    }
    script_value_entry& entry = g_values[slot];
    // Both tests are needed: an ordinary handler leaves the flags at 0, and a reserved slot has no
    // handler. Slot 5, registered with a null handler, holds 0x4000 and refuses later claims.
    if (entry.handler || entry.flags) {
        report_error(kErrorSlotTaken);
        return;
    }
    entry.handler = handler;
    entry.flags = uint16_t((handler ? 0 : value_slot_reserved) | (is_long ? value_slot_long : 0));
}

// A row in range is returned even if nothing is registered in it, so the caller has to test its
// handler.
const script_opcode_entry* script_opcode_entry_of(int32_t opcode) {
    if (!g_opcodes || opcode < 0 || opcode >= kOpcodeCount) return nullptr;
    return &g_opcodes[opcode];
}

const script_value_entry* script_value_entry_of(int32_t slot) {
    if (!g_values || slot < 0 || slot >= kScriptValueSlotCount) return nullptr;
    return &g_values[slot];
}

int32_t script_name_count() {
    return g_name_count;
}

const script_name_entry* script_name_entry_at(int32_t index) {
    if (!g_names || index < 0 || index >= g_name_count) return nullptr;
    return &g_names[index];
}

// The pointer leads into the pool and may go stale when another name is registered; do not keep
// it.
const char* script_name_text(const script_name_entry* entry) {
    if (!entry || !g_name_pool) return "";
    return *g_name_pool + entry->name_offset;
}

// Without an open output the text is dropped.
void print_script_line(const char* text) {
    if (script_text_output) std::fputs(text, script_text_output);
}
