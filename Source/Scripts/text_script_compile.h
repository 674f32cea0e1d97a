#pragma once
// Compiling text scripts: one command per line, the command name first, then its arguments as the command's
// handler reads them. Lines may end with CR, LF or CR LF.
#include <cstddef>
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct script_session;

constexpr int32_t kCompileLineSize = 256;
constexpr int32_t kCommandNameBuckets = 47;

// Compiles the text file into the tokens of session (created by the caller for writing).
bool compile_text_script(script_session* session, ConstStringPtr file_name, int16_t volume, int32_t folder);
// The same for a text already in memory.
bool compile_text_script_text(script_session* session, const char* text, size_t length);

// For commands that span several lines: reads the next line into buffer (kCompileLineSize bytes), checks
// that it begins with name and leaves the cursor after it.
bool expect_command_line(char** cursor, char* buffer, const char* name);

uint16_t command_name_hash(const char* name);
bool build_command_name_index();
// The name table entry that name stands for.
bool find_command_name(const char* name, int32_t* entry);
void free_command_name_index();
