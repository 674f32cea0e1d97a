#pragma once
// A script inside a script library file read or written as a stream: one 64 KiB block of the script's
// chain is held in the session's buffer, the chain is followed (and grown while writing) as the position
// advances, and the directory entry's length follows the writer.
#include <cstdint>

struct script_session;
struct script_library;

// Makes the session's two block buffers; false when memory is short.
[[nodiscard]] bool setup_library_session(script_session* session, script_library* library);
// A new directory entry marked as being written, with its first block; false when none can be had.
[[nodiscard]] bool start_library_script(script_library* library, script_session* session);
// Reads from the start of entry's script; name (256 bytes, may be null) receives its name.
[[nodiscard]] bool open_library_script(script_library* library, script_session* session, int16_t entry,
                                       unsigned char* name);
// Writes n bytes at the position (script error 16 for a session not made for writing).
void write_library_script(script_session* session, const void* data, int32_t n);
// n bytes into dst (null: skipped); false at the end of the script.
bool read_library_script(script_session* session, void* dst, int32_t n);
// Moves to byte offset p; a writable session may move past the end, which is filled with zeros.
bool seek_library_script(script_session* session, int32_t p);
// Writes the current block back when it has unsaved changes; a failure is kept as the session's first
// write error.
void store_library_block(script_session* session);
// Stores the block, ends the writing mark of a writer, lowers the library's use count and frees the
// buffers.
void finish_library_session(script_session* session);
