#pragma once
// Script sessions: one open token stream, stored as a chain of 64 KiB resources, as a script of a script
// library, or handed to the networked session. Writing sessions are linked into the recorder list; every
// recorded token goes to the active recorders of that list.
#include <cstdint>

#include "Platform/DAR32_14/dar_file_blocks.h"
#include "Platform/DAR32_14/dar_types.h"

// Storage kinds.
constexpr int16_t session_kind_resource_chain = 0;
constexpr int16_t session_kind_library_script = 1;
constexpr int16_t session_kind_network = 3;

// Flag bits of a session.
constexpr uint16_t session_writing = 0x2;
constexpr uint16_t session_first_chunk_pending = 0x4;
constexpr uint16_t session_last_chunk = 0x8;
constexpr uint16_t session_chunk_loaded = 0x10;
constexpr uint16_t session_active_recorder = 0x40;
constexpr uint16_t session_block_modified = 0x80;
constexpr uint16_t session_old_headers = 0x100;

// Chain kinds: 1 recorded scripts, 2 brush looks, 3 recorded scripts applied to the frames of a movie.
constexpr int16_t chain_kind_script = 1;
constexpr int16_t chain_kind_look = 2;
constexpr int16_t chain_kind_movie_script = 3;

constexpr int32_t kSessionChunkSize = 65536;

struct script_session;

// One block of a library script handed to the file layer: its parameter block (result 1 while the write is
// pending, negative when it failed), the buffer it writes and which block of the chain that buffer holds.
struct library_transfer {
    file_param_block pb;
    Handle buffer;
    script_session* owner;
    uint16_t block_index;
};

struct script_session {
    script_session* next;
    script_session* previous;
    uint16_t flags;
    int16_t chain_kind;
    int16_t kind;
    int16_t resource_file;
    Handle data;
    Handle buffer_a;
    Handle buffer_b;
    int32_t cursor; // offset of the next byte inside data (the block may move)
    int32_t capacity;
    int32_t bytes_left;
    int32_t room;
    int16_t next_id;
    int16_t first_id;
    int32_t position;
    ResType first_type;
    ResType continuation_type;
    // Library scripts: the library, the current block of the script's chain and its links.
    struct script_library* library;
    uint16_t block_index;
    uint16_t block_number;
    int16_t entry;
    uint16_t current_link;
    uint16_t next_link;
    // A writer's reader that follows it (the live library recording), or null.
    script_session* attached_reader;
    // The two block writes of a library script, one per buffer; next_transfer is the one used next.
    library_transfer transfers[2];
    uint8_t next_transfer;
    // The first error met storing a chunk or a library block (noErr while none). From it on no chunk of a
    // resource chain is stored, so the chain never goes on after a gap.
    OSErr write_error;
};

// Where new recordings are stored (0 resource chains).
extern int16_t script_storage_kind;
// Set by the player while a script plays: recorded tokens then also reach a networked session.
extern uint8_t forward_to_network;

// A new session for writing; null when memory or the library fails.
[[nodiscard]] script_session* create_session(int16_t kind, int16_t chain_kind);
// A session reading stored script id; null when it does not exist. name (256 bytes, may be null) receives
// the script's name.
[[nodiscard]] script_session* open_session(int16_t kind, int16_t id, int16_t chain_kind, unsigned char* name);
// Stores what is left, releases the data and unlinks the session; the caller frees the record (free_ptr).
// The answer is the session's write_error: noErr when every chunk or block was stored (always for readers
// and networked sessions). Otherwise the writer reports the loss once; of a resource chain the chunks before
// the failed one stay stored and none after it.
[[nodiscard]] OSErr close_session(script_session* session);
// The reader's counterpart of close_session.
void release_session_data(script_session* session);
// Closes the session and frees its record; the answer is close_session's.
[[nodiscard]] OSErr dispose_session(script_session* session);

// Chunk id in the high 16 bits and offset in the low 16 bits for resource chains.
int32_t session_get_position(script_session* session);
bool session_set_position(script_session* session, int32_t position);

bool suspend_recording();
void set_recording_suspended(bool suspended);
bool recording_suspended();

// Empties the recorder list (start-up, with the command registration).
void reset_recorder_list();
// The sessions of the recorder list, in order; null after the last.
script_session* first_recorder();
script_session* next_recorder(script_session* session);

// Raw stream access used by the typed layer (script_token.h): bytes already in stream order.
// token_length and header describe the bytes for the networked session's sender.
void session_write_raw(script_session* session, const uint8_t* bytes, int32_t n, int32_t token_length,
                       bool header);
// Reads n bytes (dst may be null: skipped). 0 read, 1 end of data.
int16_t session_read_raw(script_session* session, uint8_t* dst, int32_t n);

// The resource file and chunk types a chain kind uses.
void chain_kind_storage(int16_t chain_kind, int16_t* resource_file, ResType* first_type,
                        ResType* continuation_type);
// Gives the stored script chain that starts at the id that name (its first resource's name).
void name_resource_script(int16_t id, const unsigned char* name);
