/*
 * Stores a script's bytes as a chain of resources and reads them back as one stream, passing
 * library and network sessions on to their own modules. create_session makes a writer and links it
 * into the recorder list; session_write_raw fills its block, which is stored when more bytes come
 * than fit, and close_session stores the rest. open_session makes a reader, whose block
 * session_read_raw drains before loading the next. The block, cursor, room, bytes_left and next_id
 * describe one place in the chain and have to change together. dispose_session closes a session
 * and frees its record.
 */
#include "Scripts/script_session.h"

#include <cstring>
#include <memory>

#include "Brushes/look_library.h"
#include "Controls/current_script_library.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Network/network_script_streams.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_library.h"
#include "Scripts/script_library_stream.h"
#include "Scripts/script_token.h"
#include "WetMedia/script_library_refnum.h"

int16_t script_storage_kind = session_kind_resource_chain;
uint8_t forward_to_network = 0;

namespace {

// A chain is one resource of a first type and then continuation resources with the ids that
// follow. A script with id 12 in three chunks is RECS 12, RECC 13 and RECC 14.
constexpr ResType kScriptFirstType = four_cc("RECS");
constexpr ResType kScriptContinuationType = four_cc("RECC");
constexpr ResType kLookFirstType = four_cc("BLKS");
constexpr ResType kLookContinuationType = four_cc("BLKC");
constexpr uint64_t kSessionMemoryRoom = 0x20000;

// Head of the recorder list; only its links are used.
script_session g_recorders = [] {
    script_session head{};
    // An empty list points at itself, so linking and unlinking need no case for the first or last
    // recorder.
    head.next = head.previous = &g_recorders;
    return head;
}();
// Nothing in the write path here tests this flag; code that records has to ask recording_suspended
// first.
bool g_recording_suspended = false;

// Makes the session's resource file current for the life of the holder.
class current_resource_file {
  public:
    explicit current_resource_file(int16_t ref) : saved_(get_current_resource_file()) {
        set_current_resource_file(ref);
    }
    // The former file comes back on early returns too.
    ~current_resource_file() { set_current_resource_file(saved_); }
    current_resource_file(const current_resource_file&) = delete;
    current_resource_file& operator=(const current_resource_file&) = delete;

  private:
    int16_t saved_;
};

bool resource_file_open(int16_t ref) {
    OSType type = 0, creator = 0;
    // The type and creator are not used; the query only shows that the number belongs to an open
    // file.
    return ref >= 0 && get_resource_file_type(ref, &type, &creator);
}

// True when the current file holds a resource of that type and id; nothing is loaded.
bool probe_resource(ResType type, int16_t id) {
    set_resource_load(false);
    Handle h = get_current_file_resource(type, id);
    // Loading is switched back on before the null test, so that the early return cannot leave it
    // off for later callers.
    set_resource_load(true);
    if (!h) return false;
    release_resource(h);
    return true;
}

// Loads a chunk of the current file and makes its block the session's own.
Handle load_chunk(ResType type, int16_t id) {
    Handle h = get_current_file_resource(type, id);
    if (!h) return nullptr;
    // Once detached, the block no longer belongs to the resource map, and the session can free it
    // itself.
    detach_resource(h);
    return h;
}

// Takes the largest id so far and returns it unless a larger one turns up, so calls for several
// types can be chained: from -1, ids 128 and 130 give 130.
int16_t largest_chunk_id(ResType type, int16_t largest) {
    set_resource_load(false);
    int16_t count = count_current_file_resources(type);
    for (int16_t i = 1; i <= count; ++i) {
        Handle h = get_current_file_indexed_resource(type, i);
        if (!h) continue;
        int16_t id = 0;
        ResType found = 0;
        if (get_resource_info(h, &id, &found, nullptr) && id > largest) largest = id;
        release_resource(h);
    }
    set_resource_load(true);
    return largest;
}

// Adds at the end, so a walk meets the recorders in the order they were made.
void link_recorder(script_session* session) {
    script_session* last = g_recorders.previous;
    session->next = &g_recorders;
    session->previous = last;
    last->next = session;
    g_recorders.previous = session;
}

// Frees a session record still being made on every way out; release() hands it to the caller.
struct free_session_record {
    // Only the record is freed. Any handle in it has to be freed before a failing return.
    void operator()(script_session* session) const { free_ptr(reinterpret_cast<Ptr>(session)); }
};
using session_record = std::unique_ptr<script_session, free_session_record>;

session_record new_session_record() {
    return session_record(reinterpret_cast<script_session*>(alloc_ptr_clear(sizeof(script_session))));
}

void keep_first_error(script_session* session, OSErr err) {
    // The first failure is the one worth reporting, since nothing is stored after it.
    if (session->write_error == noErr) session->write_error = err;
}

void unlink_recorder(script_session* session) {
    // Readers are never linked and have null links from the cleared allocation, so closing one
    // passes through here without effect.
    if (!session->next || !session->previous) return;
    session->previous->next = session->next;
    session->next->previous = session->previous;
    session->next = nullptr;
    session->previous = nullptr;
}

// Stores the data block as the next chunk of the chain and takes the block back for further writing. A chunk
// the file refuses is taken out of it whole and its error kept for close_session; from then on nothing is
// stored, since a later chunk would follow a gap in the chain.
void store_chunk(script_session* session) {
    if (session->write_error != noErr) return;
    if (session->next_id < 0) { // ids are used up: nothing more can be stored
        keep_first_error(session, addResFailed);
        return;
    }
    current_resource_file file(session->resource_file);
    unsigned char empty_name[1] = {0};
    const bool first = (session->flags & session_first_chunk_pending) != 0;
    // The first chunk gets the type by which the script is found; later ones get the continuation
    // type.
    AddResource(session->data, first ? session->first_type : session->continuation_type, session->next_id,
                empty_name);
    OSErr err = get_resource_error();
    if (err == noErr) {
        write_resource(session->data);
        err = get_resource_error();
        // Left in the map, the failed chunk would reach the disk at the next update of the file.
        if (err != noErr) remove_resource(session->data);
    }
    if (err != noErr) {
        keep_first_error(session, err);
        return;
    }
    // The flag falls only after a successful write, so first_id is set only for a chunk that is in
    // the file.
    if (first) {
        session->first_id = session->next_id;
        session->flags &= ~session_first_chunk_pending;
    }
    // Ids end at 32767; -1 then marks that none is left, and the next call records addResFailed.
    session->next_id = session->next_id == INT16_MAX ? int16_t(-1) : int16_t(session->next_id + 1);
    // The map would otherwise own the block that session_write_raw goes on filling.
    detach_resource(session->data);
}

// Moves a reading session on to the chunk after the current one; false at the end of the chain.
bool load_next_chunk(script_session* session) {
    // The old block goes before the test for the end, so a finished session holds no data and
    // further reads fail in the same way.
    free_handle(session->data);
    session->data = nullptr;
    session->flags &= ~session_chunk_loaded;
    session->bytes_left = 0;
    session->cursor = 0;
    if ((session->flags & session_last_chunk) || session->next_id < 0) return false;
    current_resource_file file(session->resource_file);
    Handle h = load_chunk(session->continuation_type, session->next_id);
    if (!h) {
        session->flags |= session_last_chunk;
        return false;
    }
    session->next_id = session->next_id == INT16_MAX ? int16_t(-1) : int16_t(session->next_id + 1);
    // Looks one chunk ahead, so that the end is known while the last chunk is still being read;
    // session_get_position depends on this.
    if (session->next_id < 0 || !probe_resource(session->continuation_type, session->next_id))
        session->flags |= session_last_chunk;
    session->data = h;
    session->flags |= session_chunk_loaded;
    session->bytes_left = get_handle_size(h);
    return true;
}

} // namespace

void chain_kind_storage(int16_t chain_kind, int16_t* resource_file, ResType* first_type,
                        ResType* continuation_type) {
    // Any other kind falls to the look library.
    if (chain_kind == chain_kind_script || chain_kind == chain_kind_movie_script) {
        *resource_file = script_library_refnum();
        *first_type = kScriptFirstType;
        *continuation_type = kScriptContinuationType;
    } else {
        *resource_file = look_library_refnum();
        *first_type = kLookFirstType;
        *continuation_type = kLookContinuationType;
    }
}

void name_resource_script(int16_t id, const unsigned char* name) {
    int16_t file = -1;
    ResType first_type = 0, continuation_type = 0;
    chain_kind_storage(chain_kind_script, &file, &first_type, &continuation_type);
    // Without a script library there is nothing to name.
    if (file < 0) return;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    // The name belongs to the first chunk, so the id of a continuation chunk finds nothing here.
    if (Handle h = get_current_file_resource(first_type, id)) {
        set_resource_info(h, id, name);
        release_resource(h);
    }
    update_resource_file(file);
    set_current_resource_file(saved);
}

// A library script session of the current script library: a new script for writing, or entry id for
// reading (id and chain kind -1: the live library recording, which nothing in this system starts).
static script_session* create_library_session(int16_t id, int16_t chain_kind, bool writing,
                                              unsigned char* name) {
    script_library* library = get_current_script_library();
    if (!library) return nullptr;
    session_record session = new_session_record();
    if (!session) return nullptr;
    session->kind = session_kind_library_script;
    // No entry yet; reads, writes and seeks are refused while this is negative.
    session->entry = -1;
    if (!setup_library_session(session.get(), library)) return nullptr;
    bool ready = false;
    if (writing) {
        session->flags = session_writing | session_first_chunk_pending | session_chunk_loaded;
        ready = start_library_script(library, session.get());
    } else if (id == -1 && chain_kind == -1) {
        // The reader of the live library recording; without one it finds nothing to read.
        session->flags = session_last_chunk | session_chunk_loaded;
        if (live_library_recording)
            attach_library_reader(session.get(), live_library_recording);
        else
            ++library->reference_count;
        ready = true;
    } else {
        ready = open_library_script(library, session.get(), id, name);
    }
    if (!ready) {
        session->flags &= ~session_writing;
        // The record's own deleter does not free these two buffers.
        free_handle(session->buffer_a);
        free_handle(session->buffer_b);
        return nullptr;
    }
    // Readers stay out of the list, so a walk over it meets sessions being written.
    if (writing) link_recorder(session.get());
    return session.release();
}

script_session* create_session(int16_t kind, int16_t chain_kind) {
    // A new script has no id to pass; the writing branch does not look at the 0.
    if (kind == session_kind_library_script) return create_library_session(0, chain_kind, true, nullptr);
    if (kind != session_kind_resource_chain) return nullptr;
    int16_t file = -1;
    ResType first_type = 0, continuation_type = 0;
    chain_kind_storage(chain_kind, &file, &first_type, &continuation_type);
    // Without its file a recording would be lost chunk by chunk; refuse it at once.
    if (!resource_file_open(file)) return nullptr;
    // The start value decides the first id in an empty file: 0 for chain_kind_script, 1 for the
    // other kinds.
    int16_t largest = chain_kind == chain_kind_script ? -1 : 0;
    {
        current_resource_file current(file);
        // Continuation ids count too. With RECS 4, RECC 5 and RECC 6 in the file the next script
        // starts at 7; starting at 5 would run its second chunk into RECC 6.
        largest = largest_chunk_id(first_type, largest);
        largest = largest_chunk_id(continuation_type, largest);
    }
    // No id is left above the largest one, and gaps below it are not reused.
    if (largest == INT16_MAX) return nullptr;

    RIP_instance().GetTileManager().memory_prep(kSessionMemoryRoom);
    session_record session = new_session_record();
    if (!session) return nullptr;
    session->flags = session_writing | session_first_chunk_pending | session_chunk_loaded;
    session->kind = kind;
    session->data = NewHandleClear(kSessionChunkSize);
    if (!session->data) return nullptr;
    session->next_id = int16_t(largest + 1);
    session->resource_file = file;
    session->first_type = first_type;
    session->continuation_type = continuation_type;
    // While writing, capacity less room is the number of bytes in the block; close_session cuts
    // the last chunk by it.
    session->room = kSessionChunkSize;
    session->bytes_left = 0;
    session->capacity = kSessionChunkSize;
    session->cursor = 0;
    link_recorder(session.get());
    return session.release();
}

script_session* open_session(int16_t kind, int16_t id, int16_t chain_kind, unsigned char* name) {
    if (kind == session_kind_library_script) return create_library_session(id, chain_kind, false, name);
    if (kind != session_kind_resource_chain) return nullptr;
    session_record session = new_session_record();
    if (!session) return nullptr;
    session->kind = kind;
    session->chain_kind = 0;
    chain_kind_storage(chain_kind, &session->resource_file, &session->first_type,
                       &session->continuation_type);
    if (!resource_file_open(session->resource_file)) return nullptr;
    current_resource_file file(session->resource_file);
    session->first_id = session->next_id = id;
    Handle h = get_current_file_resource(session->first_type, id);
    if (!h) return nullptr;
    // The header form is judged from the start of the stream, so it is tested on the first chunk
    // and kept as a flag for the whole session.
    if (stream_has_compact_headers(reinterpret_cast<const uint8_t*>(*h), get_handle_size(h)))
        session->flags |= session_old_headers;
    if (name) {
        int16_t found_id = 0;
        ResType type = 0;
        // Emptied first, so the caller gets an empty name if the lookup fails.
        name[0] = 0;
        get_resource_info(h, &found_id, &type, name);
    }
    session->next_id = id == INT16_MAX ? int16_t(-1) : int16_t(id + 1);
    if (session->next_id < 0 || !probe_resource(session->continuation_type, session->next_id))
        session->flags |= session_last_chunk;
    // Detached only after the name has been read, since a detached handle is no longer a resource
    // that can be asked for it.
    detach_resource(h);
    session->data = h;
    session->bytes_left = get_handle_size(h);
    session->flags |= session_chunk_loaded;
    session->cursor = 0;
    return session.release();
}

// The record itself stays allocated for the caller, and the result is the first error of the whole
// recording, not just of this last chunk.
OSErr close_session(script_session* session) {
    if (!session) return noErr;
    if (session->kind == session_kind_library_script) finish_library_session(session);
    if (session->data) {
        // An untouched block is not stored, so a recording without bytes leaves no resource. With
        // 300 bytes used the block is cut to 300 and stored as the last chunk.
        if (session->kind == session_kind_resource_chain && (session->flags & session_writing) &&
            session->room != session->capacity) {
            // Uncut, the block would be stored with the stale tail of the chunk before it.
            if (set_handle_size(session->data, session->capacity - session->room))
                store_chunk(session);
            else
                keep_first_error(session, memFullErr);
        }
        free_handle(session->data);
        session->data = nullptr;
    }
    unlink_recorder(session);
    return session->write_error;
}

// Frees the block but not the record, and does not unlink it. Bytes a resource chain writer has
// not yet stored are dropped. The cursor and next_id stay, so a resource chain reader can take its
// position afterwards and have session_set_position load the chunk again.
void release_session_data(script_session* session) {
    if (!session) return;
    if (session->kind == session_kind_library_script) finish_library_session(session);
    free_handle(session->data);
    session->data = nullptr;
    session->flags &= ~session_chunk_loaded;
}

// The session pointer is dead after this, and the result is the last chance to learn that a write
// failed.
OSErr dispose_session(script_session* session) {
    if (!session) return noErr;
    const OSErr err = close_session(session);
    free_ptr(reinterpret_cast<Ptr>(session));
    return err;
}

int32_t session_get_position(script_session* session) {
    if (session->kind != session_kind_resource_chain) return session->position;
    // next_id is one ahead of the chunk in hand. The chunk id goes in the upper 16 bits and the
    // offset in the lower: chunk 13, offset 20 gives 13 * 65536 + 20 = 851988.
    int32_t id = session->next_id - 1;
    int32_t offset = session->cursor;
    // The end of a drained chunk and the start of the next are the same place, and a reader
    // reports the latter: after all of chunk 13 that is chunk 14, offset 0. Writers are left out
    // because their bytes_left stays 0 throughout.
    if (session->bytes_left == 0 && !(session->flags & session_last_chunk) &&
        !(session->flags & session_writing)) {
        id = session->next_id;
        offset = 0;
    }
    return int32_t((uint32_t(uint16_t(id)) << 16) | uint16_t(offset));
}

bool session_set_position(script_session* session, int32_t position) {
    if (session->kind == session_kind_library_script)
        return session->library && session->entry >= 0 && seek_library_script(session, position);
    // A writer cannot move, since loading another chunk would throw away the block it is filling.
    if (session->kind != session_kind_resource_chain || (session->flags & session_writing)) return false;
    int16_t id = int16_t(uint32_t(position) >> 16);
    int32_t offset = position & 0xFFFF;
    int16_t loaded_id = int16_t(session->next_id - 1);
    // A move within the loaded chunk needs no access to the file.
    if (!session->data || id != loaded_id) {
        current_resource_file file(session->resource_file);
        ResType type = id == session->first_id ? session->first_type : session->continuation_type;
        // Lower ids belong to other chains.
        if (id < session->first_id) {
            beep();
            return false;
        }
        Handle h = load_chunk(type, id);
        if (!h) {
            beep();
            return false;
        }
        // The old block is freed only once the new one is in hand, so a missing chunk leaves the
        // session where it was.
        free_handle(session->data);
        session->data = h;
        session->flags |= session_chunk_loaded;
        session->next_id = id == INT16_MAX ? int16_t(-1) : int16_t(id + 1);
        if (session->next_id < 0 || !probe_resource(session->continuation_type, session->next_id))
            session->flags |= session_last_chunk;
        else
            session->flags &= ~session_last_chunk;
    }
    int32_t size = get_handle_size(session->data);
    // An offset equal to the size is allowed: it is the end of the chunk, and the next read goes
    // on to the following one.
    if (offset > size) {
        beep();
        return false;
    }
    session->bytes_left = size - offset;
    session->room = session->capacity - offset;
    session->cursor = offset;
    return true;
}

// Returns the former state, to be given back to set_recording_suspended, so that nested
// suspensions do not end early.
bool suspend_recording() {
    bool previous = g_recording_suspended;
    g_recording_suspended = true;
    return previous;
}

void set_recording_suspended(bool suspended) {
    g_recording_suspended = suspended;
}
bool recording_suspended() {
    return g_recording_suspended;
}

// Empties the list without touching or freeing the sessions that were in it.
void reset_recorder_list() {
    g_recorders.next = &g_recorders;
    g_recorders.previous = &g_recorders;
    g_recording_suspended = false;
}

script_session* first_recorder() {
    return next_recorder(&g_recorders);
}

// The head counts as the end and is not handed out. Disposing a session clears its links, so a
// loop that does so has to fetch the next one first.
script_session* next_recorder(script_session* session) {
    script_session* next = session ? session->next : nullptr;
    return next == &g_recorders ? nullptr : next;
}

// token_length and header matter to the network alone; the other kinds store plain bytes.
void session_write_raw(script_session* session, const uint8_t* bytes, int32_t n, int32_t token_length,
                       bool header) {
    if (!session || n <= 0) return;
    if (session->kind == session_kind_network) {
        net_send_script_bytes(bytes, n, token_length, header);
        return;
    }
    if (session->kind == session_kind_library_script) {
        if (session->library && session->entry >= 0) write_library_script(session, bytes, n);
        return;
    }
    if (session->kind != session_kind_resource_chain || !session->data) return;
    // A block filled exactly is not stored yet; that waits for the next write or for
    // close_session. With 10 bytes of room, a write of 25 puts 10 here, stores the chunk and
    // carries 15 over.
    while (n > session->room) {
        int32_t part = session->room;
        std::memcpy(*session->data + session->cursor, bytes, size_t(part));
        bytes += part;
        n -= part;
        // A failure does not stop the loop: the block is reused, the bytes are lost and
        // close_session returns the error.
        store_chunk(session);
        session->room = kSessionChunkSize;
        session->cursor = 0;
    }
    std::memcpy(*session->data + session->cursor, bytes, size_t(n));
    session->cursor += n;
    session->room -= n;
}

// Returns 0 for success and 1 for failure, unlike the bool functions around it. In a resource
// chain a null dst skips n bytes, and a read past the end fails after the bytes that were there
// have been copied.
int16_t session_read_raw(script_session* session, uint8_t* dst, int32_t n) {
    if (session && session->kind == session_kind_library_script) {
        if (!session->library || session->entry < 0) return 1;
        return read_library_script(session, dst, n) ? 0 : 1;
    }
    if (!session || session->kind != session_kind_resource_chain) return 1;
    while (n > 0) {
        if (!session->data || session->bytes_left <= 0) {
            if (!load_next_chunk(session)) return 1;
            // Back to the test, because the chunk just loaded may itself be empty.
            continue;
        }
        // A read may span chunks: for 12 bytes with 5 left it takes 5, loads the next chunk and
        // takes 7.
        int32_t part = n < session->bytes_left ? n : session->bytes_left;
        if (dst) {
            std::memcpy(dst, *session->data + session->cursor, size_t(part));
            dst += part;
        }
        session->cursor += part;
        session->bytes_left -= part;
        n -= part;
    }
    return 0;
}
