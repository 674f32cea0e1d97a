#pragma once
// File names for the session's files: a name given the default extension of its four-character type.
// The table of file types belongs to the shell, above this folder: it installs the look-up.
#include <cstdint>

// The upper-case extensions (the default first, the second may be empty) of a type, or false for a type
// the table does not know.
using type_extensions_fn = bool (*)(uint32_t type, const char** first, const char** second);
void set_type_extensions_source(type_extensions_fn source);

// Gives the length-prefixed `name` (a buffer of `size` bytes, at most 256) the type's default extension,
// keeping an extension of the type it already ends in (in any case). A name the extension would make
// longer than the buffer or 255 characters, and a type the table does not know, stay as they are. `flag`
// asks for nothing here.
void append_type_extension(unsigned char* name, uint32_t type, int16_t flag, int16_t size);
