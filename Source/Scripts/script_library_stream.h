#pragma once
// A script inside a script library file read or written as a stream: one 64 KiB block of the script's
// chain is held in the session's buffer, the chain is followed (and grown while writing) as the position
// advances, and the directory entry's length follows the writer. A writer may hand full blocks to the file
// layer asynchronously and go on filling its second buffer; a reader may follow the live library recording
// while it is written, never passing it.
#include <cstdint>

struct script_session;
struct script_library;

// The library script being written while a reader follows it; null when there is none. Nothing here sets
// it: the networked session points it at a library of its own.
extern script_session* live_library_recording;

// Makes the session's two block buffers; false when memory is short.
[[nodiscard]] bool setup_library_session(script_session* session, script_library* library);
// A new directory entry marked as being written, with its first block; false when none can be had.
[[nodiscard]] bool start_library_script(script_library* library, script_session* session);
// Reads from the start of entry's script; name (256 bytes, may be null) receives its name.
[[nodiscard]] bool open_library_script(script_library* library, script_session* session, int16_t entry,
                                       unsigned char* name);
// Makes reader follow writer from the writer's position.
void attach_library_reader(script_session* reader, script_session* writer);
// Writes n bytes at the position (script error 16 for a session not made for writing). With async, full
// blocks are handed to the file layer while filling goes on in the other buffer. After a failed block or
// header write, or when the file has no free block, the writer stores nothing more: its entry keeps only
// the bytes stored and the error waits in the session for close_session.
void write_library_script(script_session* session, const void* data, int32_t n, bool async = false);
// n bytes into dst (null: skipped); false at the end of the script (or at the followed writer's position).
bool read_library_script(script_session* session, void* dst, int32_t n);
// The same without moving; false when n bytes are not there yet.
bool peek_library_script(script_session* session, void* dst, int32_t n);
// Bytes from the position to the end of the script (to the followed writer's position).
int32_t library_script_remaining(script_session* session);
// Moves to byte offset p; a writable session may move past the end, which is filled with zeros.
bool seek_library_script(script_session* session, int32_t p);
// Cuts the script at the position, freeing the blocks and links after it.
void truncate_library_script(script_session* session);
// Writes the current block back when it has unsaved changes; a failure stops the writer.
void store_library_block(script_session* session);
// Hands count bytes of the current buffer to the file layer as block number block and switches the session
// to its other buffer, after that buffer's own earlier write has completed. False (with a debug message)
// when an earlier write failed: the writer stops there.
bool write_session_data_async(script_session* session, uint16_t block, int32_t count);
// Typed writing for library sessions: converts like session_put_bytes and writes, leaving an array of
// short, long, fixed or float values in the caller's buffer in big-endian order. Answers 0.
int16_t library_put_bytes(script_session* session, void* data, uint16_t n, int16_t type);
// Stores the block, waits for the block writes, ends the writing mark of a writer, lowers the library's use
// count and frees the buffers.
void finish_library_session(script_session* session);
