#pragma once
// Removing and inserting bytes in the middle of a library script: the bytes after the place move down or
// up through a buffer, so whole commands can be cut out of or pasted into a stored script. The session must
// be open for writing.
#include <cstdint>

struct script_session;

// Moves the bytes after at + count down by count and cuts the script to its old length minus count; the
// position is left at at. A count of 0 does nothing. False (with a script message) when a read or seek
// failed: the script is left as far as the move got.
bool remove_script_bytes(script_session* session, int32_t at, int32_t count);
// Makes room for count bytes at at by moving the bytes from at to the end up, then writes data there.
// The script is first extended to its new length, so a file without room for it refuses the insert before
// any byte moves (the script keeps its old length). Refuses at outside the script. A count of 0 does
// nothing. False (with a script message) on any failure.
bool insert_script_bytes(script_session* session, int32_t at, const void* data, int32_t count);
