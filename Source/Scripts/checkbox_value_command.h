#pragma once
// The body shared by the script commands of check boxes: "name checked" or "name unchecked", stored as a
// short value token under the box's slot.
#include <cstdint>

#include "Scripts/script_registry.h"

struct script_session;
struct script_token;

// Registers, compiles, describes, prints or runs such a command; apply takes the value as read.
bool checkbox_value_command(int16_t mode, script_session* session, script_token* token, void* context,
                            uint16_t slot, const char* name, script_command_handler self,
                            void (*apply)(int16_t value));
