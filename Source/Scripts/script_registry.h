#pragma once
// The command registry: every recordable command has one handler that answers five modes, registered under
// its names, its opcode or its value slot; a command's handler runs its record (Scripts/script_command.h).
#include <cstdint>
#include <cstdio>
#include <span>

#include "Base/opcode_flags.h"

struct script_session;
struct script_token;

// Handler modes.
constexpr int16_t script_mode_register = 0;
constexpr int16_t script_mode_compile = 1; // context: the text cursor (char**); alias: the name's flag
constexpr int16_t script_mode_print = 2;
constexpr int16_t script_mode_execute = 3; // context: the playing playback_node
constexpr int16_t script_mode_describe = 4;

using script_command_handler = bool (*)(int16_t mode, script_session* session, script_token* token,
                                        void* context, int32_t alias);

constexpr int32_t kScriptNameCapacity = 500;
constexpr int32_t kScriptValueSlotCount = 179;

struct script_name_entry {
    script_command_handler handler;
    uint32_t name_offset;
    uint16_t flag;
};

struct script_opcode_entry {
    script_command_handler handler;
    uint16_t extra_flags;
    uint16_t flags;
};

struct script_value_entry {
    script_command_handler handler;
    uint16_t flags;
};

// Play flags (the extra flags).
constexpr uint16_t opcode_changes_documents = 0x1;
constexpr uint16_t opcode_makes_new_document = 0x8;
// Value slot flags.
constexpr uint16_t value_slot_long = 0x1;
constexpr uint16_t value_slot_reserved = 0x4000;

// Error numbers of string list 1.
constexpr int16_t kErrorNameTableFull = 458;
constexpr int16_t kErrorNameTaken = 459;
constexpr int16_t kErrorOpcodeRange = 460;
constexpr int16_t kErrorOpcodeTaken = 461;
constexpr int16_t kErrorSlotRange = 462;
constexpr int16_t kErrorSlotTaken = 463;

// Builds the three tables and registers every command: the engine's own list (Scripts/script_command_list.h),
// then the lists of the owners above the engine, then the rows of commands not yet built; false when a
// table cannot be allocated.
bool register_script_commands();
// A folder above the engine lists its commands beside them, and the shell adds its list before the
// program starts (install_shell_hooks), in the order the owners are to register; adding a list twice
// keeps the first.
using script_command_owner = std::span<const script_command_handler> (*)();
void add_script_command_owner(script_command_owner owner);
void register_script_name(const char* name, script_command_handler handler);
void register_script_name_unique(const char* name, script_command_handler handler, bool alias);
void register_script_opcode(int16_t opcode, script_command_handler handler, uint16_t flags);
void set_script_opcode_flags(int16_t opcode, uint16_t bits);
void register_script_value(int16_t slot, script_command_handler handler, bool is_long);
// Takes every name, opcode and slot of a handler out of the tables, leaving them free to register again,
// so that a vocabulary of the tests' own may take numbers and names the program's commands hold.
void withdraw_script_handler(script_command_handler handler);

// Table access; null out of range or before registration.
const script_opcode_entry* script_opcode_entry_of(int32_t opcode);
const script_value_entry* script_value_entry_of(int32_t slot);
int32_t script_name_count();
const script_name_entry* script_name_entry_at(int32_t index);
const char* script_name_text(const script_name_entry* entry);

// The text output of the conversion in progress; print_script_line writes the text unchanged to it.
extern FILE* script_text_output;
void print_script_line(const char* text);
