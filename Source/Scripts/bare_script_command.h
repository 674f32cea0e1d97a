#pragma once
// The body shared by script commands that carry nothing but their opcode: the line is the name alone.
#include <cstdint>

#include "Scripts/script_registry.h"

struct script_session;
struct script_token;

// Registers (name, opcode with its flags), compiles, prints or runs such a command.
bool bare_script_command(int16_t mode, script_session* session, script_token* token, const char* name,
                         int16_t opcode, uint16_t flags, script_command_handler self, void (*run)());
