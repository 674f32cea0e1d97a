#include "Scripts/script_library_stream.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>

#include "Controls/script_errors.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Network/network_critical_section.h"
#include "Platform/DAR32_14/dar_debug.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/script_library.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"

script_session* live_library_recording = nullptr;

namespace {

constexpr int32_t kBlock = kScriptLibraryBlockSize;
constexpr uint64_t kSessionMemoryRoom = 0x20000;
constexpr int16_t kErrorSeekPastEnd = 15;
constexpr int16_t kErrorNotWritable = 16;
constexpr uint16_t kBlockNotLoaded = 0xFFFF;
constexpr int16_t kWritePending = 1;

uint32_t script_length(const script_session* s) {
    script_library_entry e{};
    return get_library_entry(s->library, s->entry, &e) ? e.length : 0;
}

void set_script_length(script_session* s, uint32_t length) {
    script_library_entry e{};
    if (!get_library_entry(s->library, s->entry, &e)) return;
    e.length = length;
    put_library_entry(s->library, s->entry, &e);
}

uint16_t link_limit(const script_library* library) {
    script_library_header h{};
    get_script_library_header(library, &h);
    return h.link_count;
}

// Bytes that may be read from the current block: up to the block's end or the script's end.
int32_t readable_in_block(const script_session* s) {
    const int64_t to_end = int64_t(script_length(s)) - s->position;
    const int64_t in_block = kBlock - s->cursor;
    return int32_t(std::max<int64_t>(0, std::min(to_end, in_block)));
}

bool follows_live_recording(const script_session* s) {
    return live_library_recording && live_library_recording != s &&
           live_library_recording->attached_reader == s;
}

library_transfer& transfer_of(script_session* s, Handle buffer) {
    return s->transfers[buffer == s->buffer_b ? 1 : 0];
}

// The window layer completes write_file_pb before it returns, so a write is never seen pending here; the
// loop keeps a buffer from being refilled while its write would still be under way.
OSErr wait_for_transfer(const library_transfer& t) {
    while (t.pb.ioResult == kWritePending)
        std::this_thread::yield();
    return t.pb.ioResult < 0 ? OSErr(t.pb.ioResult) : noErr;
}

// Ends the entry's chain after keep blocks (none: the chain is emptied), freeing the later blocks and links.
// Walks are bounded by the link table, so a looping chain ends too.
void cut_chain(script_library* library, int16_t entry, uint32_t keep) {
    script_library_entry e{};
    if (!get_library_entry(library, entry, &e)) return;
    const uint16_t limit = link_limit(library);
    uint16_t last = 0, link = e.first_link;
    for (uint32_t i = 0; i < keep && link != 0 && i < limit; ++i) {
        uint16_t next = 0, block = 0;
        if (!get_library_link(library, link, &next, &block)) return;
        last = link;
        link = next;
    }
    if (last != 0) {
        uint16_t next = 0, block = 0;
        get_library_link(library, last, &next, &block);
        set_library_link(library, last, 0, block);
    }
    for (uint32_t steps = 0; link != 0 && steps < limit; ++steps) {
        uint16_t next = 0, block = 0;
        if (!get_library_link(library, link, &next, &block)) break;
        free_library_block(library, block);
        free_library_link(library, link);
        link = next;
    }
    if (!get_library_entry(library, entry, &e)) return;
    if (last == 0) e.first_link = 0;
    e.last_link = last;
    put_library_entry(library, entry, &e);
}

// A writer whose block (or header) could not be stored, or whose file is full, stops: its entry keeps the
// bytes stored before the block at failed_block, and nothing more is written. The first error is kept for
// close_session to answer.
void stop_writer(script_session* s, OSErr err, uint32_t failed_block) {
    if (s->write_error == noErr) s->write_error = err;
    s->flags &= ~session_block_modified;
    const uint64_t kept = uint64_t(failed_block) * kBlock;
    if (kept < script_length(s)) {
        set_script_length(s, uint32_t(kept));
        cut_chain(s->library, s->entry, failed_block);
    }
    s->room = 0;
    s->bytes_left = 0;
}

// Waits for both block writes of a writer; a failed one stops the writer at its block.
bool settle_transfers(script_session* s) {
    bool sound = true;
    for (library_transfer& t : s->transfers) {
        if (!t.owner) continue;
        const OSErr err = wait_for_transfer(t);
        if (err != noErr) {
            debug_message("error from write_session_data_async: " + std::to_string(err));
            stop_writer(s, err, t.block_index);
            sound = false;
        }
        t.owner = nullptr;
        t.pb.ioResult = noErr;
    }
    return sound;
}

// False when the link is damaged: the chain ends there.
bool load_block(script_session* s, uint16_t link) {
    uint16_t next = 0, block = 0;
    if (!get_library_link(s->library, link, &next, &block)) {
        s->flags |= session_last_chunk;
        s->next_link = 0;
        return false;
    }
    // A block handed to the file layer must have arrived before the file is read.
    settle_transfers(s);
    s->current_link = link;
    s->next_link = next;
    s->block_number = block;
    if (read_library_block(s->library, block, s->data) != noErr) std::memset(*s->data, 0, kBlock);
    if (next == 0)
        s->flags |= session_last_chunk;
    else
        s->flags &= ~session_last_chunk;
    return true;
}

// The link of block index of the entry's chain, 0 when the chain is shorter (or damaged).
uint16_t link_of_block(const script_session* s, uint32_t index) {
    script_library_entry e{};
    if (!get_library_entry(s->library, s->entry, &e)) return 0;
    const uint16_t limit = link_limit(s->library);
    uint16_t link = e.first_link;
    for (uint32_t i = 0; i < index && link != 0; ++i) {
        if (i >= limit) return 0;
        uint16_t next = 0, block = 0;
        if (!get_library_link(s->library, link, &next, &block)) return 0;
        link = next;
    }
    return link;
}

// The writer's next block: the following block of the chain, or a new one appended to it.
bool advance_writer(script_session* s) {
    if (s->next_link != 0) {
        if (!load_block(s, s->next_link)) return false;
    } else {
        const uint16_t block = allocate_library_block(s->library);
        uint16_t link = 0;
        if (block == 0) return false;
        if (!append_library_block(s->library, s->entry, block, &link)) {
            free_library_block(s->library, block);
            return false;
        }
        s->current_link = link;
        s->next_link = 0;
        s->block_number = block;
        std::memset(*s->data, 0, kBlock);
        s->flags |= session_last_chunk;
    }
    ++s->block_index;
    s->cursor = 0;
    s->room = kBlock;
    s->bytes_left = readable_in_block(s);
    return true;
}

void copy_in(script_session* s, const uint8_t* bytes, int32_t n) {
    std::memcpy(*s->data + s->cursor, bytes, size_t(n));
    s->cursor += n;
    s->position += n;
    s->room -= n;
    s->bytes_left = std::max(0, s->bytes_left - n);
    s->flags |= session_block_modified;
    if (uint32_t(s->position) > script_length(s)) set_script_length(s, uint32_t(s->position));
}

// Copies n bytes at byte offset from of the followed writer's script (all below its position): the writer's
// current block from its buffer, earlier blocks from the file through the reader's own buffer.
bool copy_from_writer(script_session* r, script_session* w, int64_t from, uint8_t* out, int32_t n) {
    while (n > 0) {
        const uint32_t index = uint32_t(from / kBlock);
        const int32_t offset = int32_t(from % kBlock);
        const int32_t part = std::min(n, kBlock - offset);
        const uint8_t* source = nullptr;
        if (index == w->block_index) {
            source = reinterpret_cast<const uint8_t*>(*w->data) + offset;
        } else {
            if (index != r->block_index || r->block_number == kBlockNotLoaded) {
                settle_transfers(w);
                const uint16_t link = link_of_block(w, index);
                uint16_t next = 0, block = 0;
                if (link == 0 || !get_library_link(w->library, link, &next, &block)) return false;
                if (read_library_block(w->library, block, r->data) != noErr) return false;
                r->block_index = uint16_t(index);
                r->block_number = block;
                r->current_link = link;
                r->next_link = next;
            }
            source = reinterpret_cast<const uint8_t*>(*r->data) + offset;
        }
        if (out) {
            std::memcpy(out, source, size_t(part));
            out += part;
        }
        from += part;
        n -= part;
    }
    return true;
}

// A reader that follows the live recording reads only what the writer has written.
bool read_following(script_session* r, uint8_t* out, int32_t n, bool advance) {
    std::lock_guard<std::recursive_mutex> lock(network_critical_section());
    script_session* w = live_library_recording;
    if (int64_t(r->position) + n > w->position) return false;
    if (!copy_from_writer(r, w, r->position, out, n)) return false;
    if (advance) {
        r->position += n;
        r->cursor = r->position % kBlock;
        r->bytes_left = 0;
    }
    return true;
}

// Makes sure a session's buffer holds the block of its position (a reader that followed a writer which has
// gone reloads it).
bool ensure_loaded(script_session* s) {
    if (s->block_number != kBlockNotLoaded && (s->flags & session_chunk_loaded)) return true;
    s->flags &= ~session_chunk_loaded;
    return seek_library_script(s, s->position);
}

} // namespace

bool setup_library_session(script_session* session, script_library* library) {
    if (!session || !library) return false;
    RIP_instance().GetTileManager().memory_prep(kSessionMemoryRoom);
    session->buffer_a = NewHandleClear(kBlock);
    session->buffer_b = NewHandleClear(kBlock);
    if (!session->buffer_a || !session->buffer_b) {
        free_handle(session->buffer_a);
        free_handle(session->buffer_b);
        session->buffer_a = session->buffer_b = nullptr;
        return false;
    }
    session->data = session->buffer_a;
    session->library = library;
    session->capacity = kBlock;
    for (int i = 0; i < 2; ++i) {
        library_transfer& t = session->transfers[i];
        t.pb = file_param_block{};
        t.pb.ioRefNum = library->ref;
        t.pb.ioPosMode = fsFromStart;
        t.buffer = i == 0 ? session->buffer_a : session->buffer_b;
        t.owner = nullptr;
        t.block_index = 0;
    }
    session->next_transfer = 0;
    session->attached_reader = nullptr;
    return true;
}

bool start_library_script(script_library* library, script_session* session) {
    const int16_t entry = new_library_entry(library);
    if (entry < 0) return false;
    session->entry = entry;
    set_library_entry_flags(library, entry, entry_being_written);
    ++library->reference_count;
    const uint16_t block = allocate_library_block(library);
    uint16_t link = 0;
    if (block == 0 || !append_library_block(library, entry, block, &link)) {
        if (block != 0) free_library_block(library, block);
        --library->reference_count;
        delete_library_entry(library, entry);
        return false;
    }
    session->current_link = link;
    session->next_link = 0;
    session->block_number = block;
    session->block_index = 0;
    session->room = kBlock;
    session->bytes_left = 0;
    session->position = 0;
    session->cursor = 0;
    session->flags |= session_last_chunk | session_chunk_loaded;
    return true;
}

bool open_library_script(script_library* library, script_session* session, int16_t entry,
                         unsigned char* name) {
    script_library_entry e{};
    if (!get_library_entry(library, entry, &e) || e.date == 0) return false;
    ++library->reference_count;
    session->entry = entry;
    if (name) {
        // The length byte comes from the file: never more than the 31 characters an entry holds.
        name[0] = std::min<uint8_t>(e.name[0], 31);
        std::memcpy(name + 1, e.name + 1, name[0]);
    }
    session->block_index = 0;
    session->position = 0;
    session->cursor = 0;
    session->room = kBlock;
    const bool loaded = e.first_link != 0 && load_block(session, e.first_link);
    if (!loaded) session->flags |= session_last_chunk;
    session->flags |= session_chunk_loaded;
    session->bytes_left = loaded ? readable_in_block(session) : 0;
    return true;
}

void attach_library_reader(script_session* reader, script_session* writer) {
    if (!reader || !writer || reader == writer || !writer->library) return;
    if (writer->attached_reader != reader) {
        writer->attached_reader = reader;
        reader->entry = writer->entry;
        reader->library = writer->library;
        ++writer->library->reference_count;
    }
    reader->current_link = writer->current_link;
    reader->next_link = writer->next_link;
    reader->block_index = writer->block_index;
    // The reader's own buffer holds no block yet: the writer's current block is read from the writer.
    reader->block_number = kBlockNotLoaded;
    reader->position = writer->position;
    reader->cursor = writer->position % kBlock;
    reader->bytes_left = 0;
    reader->flags |= session_last_chunk | session_chunk_loaded;
}

void store_library_block(script_session* session) {
    if (!(session->flags & session_block_modified)) return;
    session->flags &= ~session_block_modified;
    if (session->write_error != noErr) return;
    const OSErr err = write_library_block(session->library, session->block_number, session->data);
    if (err != noErr) stop_writer(session, err, session->block_index);
}

bool write_session_data_async(script_session* session, uint16_t block, int32_t count) {
    if (!session || !session->library || count <= 0) return true;
    if (session->write_error != noErr) return false;
    library_transfer& t = transfer_of(session, session->data);
    // This buffer's previous write was waited for before the buffer was refilled; a failure is still here.
    if (t.owner && wait_for_transfer(t) != noErr) {
        debug_message("error from write_session_data_async: " + std::to_string(t.pb.ioResult));
        stop_writer(session, OSErr(t.pb.ioResult), t.block_index);
        t.owner = nullptr;
        t.pb.ioResult = noErr;
        return false;
    }
    t.buffer = session->data;
    t.owner = session;
    t.block_index = session->block_index;
    t.pb.ioRefNum = session->library->ref;
    t.pb.ioBuffer = *session->data;
    t.pb.ioReqCount = count;
    t.pb.ioPosMode = fsFromStart;
    t.pb.ioPosOffset = int32_t(block) * kBlock;
    t.pb.ioResult = kWritePending;
    write_file_pb(&t.pb);
    session->data = session->data == session->buffer_a ? session->buffer_b : session->buffer_a;
    session->next_transfer = session->data == session->buffer_b ? 1 : 0;
    // The buffer now in use is refilled only once its own earlier write has completed.
    library_transfer& other = transfer_of(session, session->data);
    if (other.owner) {
        const OSErr err = wait_for_transfer(other);
        other.owner = nullptr;
        other.pb.ioResult = noErr;
        if (err != noErr) {
            debug_message("error from write_session_data_async: " + std::to_string(err));
            stop_writer(session, err, other.block_index);
            return false;
        }
    }
    return true;
}

void write_library_script(script_session* session, const void* data, int32_t n, bool async) {
    if (!(session->flags & session_writing)) {
        show_script_alert(kErrorNotWritable);
        return;
    }
    if (session->write_error != noErr || n <= 0) return;
    const auto* bytes = static_cast<const uint8_t*>(data);
    script_session* reader = session->attached_reader;
    while (n > session->room) {
        const int32_t part = session->room;
        copy_in(session, bytes, part);
        bytes += part;
        n -= part;
        if (reader && follows_live_recording(reader)) reader->flags &= ~session_last_chunk;
        if (async || session == live_library_recording) {
            session->flags &= ~session_block_modified;
            if (!write_session_data_async(session, session->block_number, kBlock)) return;
        } else {
            store_library_block(session);
            if (session->write_error != noErr) return;
        }
        if (OSErr err = flush_library_header(session->library); err != noErr) {
            stop_writer(session, err, uint32_t(session->block_index) + 1);
            return;
        }
        // Without a free block or link the rest is lost; the script keeps the length it reached.
        if (!advance_writer(session)) {
            stop_writer(session, dskFulErr, uint32_t(session->block_index) + 1);
            return;
        }
        if (session->write_error != noErr) return;
    }
    copy_in(session, bytes, n);
}

bool read_library_script(script_session* session, void* dst, int32_t n) {
    auto* out = static_cast<uint8_t*>(dst);
    if (follows_live_recording(session)) return read_following(session, out, n, true);
    if (n > 0 && !ensure_loaded(session)) return false;
    while (n > 0) {
        if (session->bytes_left <= 0) {
            // The script's length bounds every read, and a chain has at most one block per link, also when
            // a damaged chain goes on or loops.
            if (uint32_t(session->position) >= script_length(session) || session->next_link == 0 ||
                session->cursor < kBlock || session->block_index + 1u >= link_limit(session->library)) {
                session->flags |= session_last_chunk;
                return false;
            }
            store_library_block(session);
            if (!load_block(session, session->next_link)) return false;
            ++session->block_index;
            session->cursor = 0;
            session->room = kBlock;
            session->bytes_left = readable_in_block(session);
            if (session->bytes_left <= 0) return false;
            continue;
        }
        const int32_t part = std::min(n, session->bytes_left);
        if (out) {
            std::memcpy(out, *session->data + session->cursor, size_t(part));
            out += part;
        }
        session->cursor += part;
        session->position += part;
        session->bytes_left -= part;
        session->room -= part;
        n -= part;
    }
    return true;
}

bool peek_library_script(script_session* session, void* dst, int32_t n) {
    auto* out = static_cast<uint8_t*>(dst);
    if (n <= 0) return true;
    if (follows_live_recording(session)) return read_following(session, out, n, false);
    if (!ensure_loaded(session)) return false;
    if (int64_t(session->position) + n > script_length(session)) return false;
    const int32_t here = std::min(n, std::max(0, kBlock - session->cursor));
    if (out) std::memcpy(out, *session->data + session->cursor, size_t(here));
    if (here == n) return true;
    // The rest lies at the start of the next block (n is below one block), read straight from the file.
    uint16_t next = 0, block = 0;
    if (session->next_link == 0 || !get_library_link(session->library, session->next_link, &next, &block))
        return false;
    if (session->flags & session_writing) settle_transfers(session);
    Handle scratch = NewHandle(kBlock);
    if (!scratch) return false;
    const bool read = read_library_block(session->library, block, scratch) == noErr;
    if (read && out) std::memcpy(out + here, *scratch, size_t(n - here));
    free_handle(scratch);
    return read;
}

int32_t library_script_remaining(script_session* session) {
    if (!session || !session->library) return 0;
    if (follows_live_recording(session)) {
        std::lock_guard<std::recursive_mutex> lock(network_critical_section());
        return std::max(0, live_library_recording->position - session->position);
    }
    return int32_t(std::max<int64_t>(0, int64_t(script_length(session)) - session->position));
}

bool seek_library_script(script_session* session, int32_t p) {
    if (p < 0) return false;
    const uint32_t length = script_length(session);
    if (uint32_t(p) > length) {
        if (!(session->flags & session_writing)) {
            show_script_alert(kErrorSeekPastEnd);
            return false;
        }
        if (!seek_library_script(session, int32_t(length))) return false;
        static const uint8_t zeros[256] = {};
        while (session->position < p && session->write_error == noErr)
            write_library_script(session, zeros, std::min<int32_t>(256, p - session->position));
        return session->position == p;
    }
    int32_t index = p / kBlock;
    int32_t offset = p % kBlock;
    if (uint32_t(p) == length && p != 0 && offset == 0) {
        --index;
        offset = kBlock;
    }
    if (index != session->block_index || (session->flags & session_chunk_loaded) == 0 ||
        session->block_number == kBlockNotLoaded) {
        store_library_block(session);
        const uint16_t link = link_of_block(session, uint32_t(index));
        if (link == 0 || !load_block(session, link)) return false;
        session->block_index = uint16_t(index);
        session->flags |= session_chunk_loaded;
    }
    session->position = p;
    session->cursor = offset;
    session->room = kBlock - offset;
    session->bytes_left = readable_in_block(session);
    return true;
}

void truncate_library_script(script_session* session) {
    if (!session || !session->library || session->entry < 0) return;
    const uint32_t p = uint32_t(std::max(0, session->position));
    if (script_length(session) == p) return;
    set_script_length(session, p);
    // A cut on a block boundary keeps the block before it, full.
    if (!seek_library_script(session, int32_t(p))) return;
    cut_chain(session->library, session->entry, uint32_t(session->block_index) + 1);
    session->next_link = 0;
    session->room = kBlock - session->cursor;
    session->bytes_left = 0;
    session->flags |= session_last_chunk;
    // A header the file refuses leaves the cut unstored: the writer answers the loss at its close.
    if (OSErr err = flush_library_header(session->library); err != noErr && session->write_error == noErr)
        session->write_error = err;
}

int16_t library_put_bytes(script_session* session, void* data, uint16_t n, int16_t type) {
    if (!session || session->kind != session_kind_library_script || !data) return 0;
    auto* bytes = static_cast<uint8_t*>(data);
    switch (type) {
    case script_data_raw:
        break;
    case script_data_short:
        for (uint16_t i = 0; i + 2 <= n; i += 2) {
            uint16_t v;
            std::memcpy(&v, bytes + i, 2);
            bytes[i] = uint8_t(v >> 8);
            bytes[i + 1] = uint8_t(v);
        }
        break;
    case script_data_long:
    case script_data_fixed:
    case script_data_float:
        for (uint16_t i = 0; i + 4 <= n; i += 4) {
            uint32_t v;
            std::memcpy(&v, bytes + i, 4);
            bytes[i] = uint8_t(v >> 24);
            bytes[i + 1] = uint8_t(v >> 16);
            bytes[i + 2] = uint8_t(v >> 8);
            bytes[i + 3] = uint8_t(v);
        }
        break;
    default:
        // Headers and extended reals are converted into a copy of their own.
        session_put_bytes(session, data, n, type);
        return 0;
    }
    session_write_raw(session, bytes, n, 0, false);
    return 0;
}

void finish_library_session(script_session* session) {
    if (!session || !session->library) return;
    if (session == live_library_recording) {
        std::lock_guard<std::recursive_mutex> lock(network_critical_section());
        live_library_recording = nullptr;
    }
    if (live_library_recording && live_library_recording->attached_reader == session)
        live_library_recording->attached_reader = nullptr;
    for (script_session* writer = first_recorder(); writer; writer = next_recorder(writer))
        if (writer->attached_reader == session) writer->attached_reader = nullptr;
    if (session->data && session->block_number != kBlockNotLoaded) store_library_block(session);
    if (session->flags & session_writing) {
        settle_transfers(session);
        clear_library_entry_flags(session->library, session->entry, entry_being_written);
    }
    if (session->library->reference_count > 0) --session->library->reference_count;
    if (OSErr err = flush_library_header(session->library);
        err != noErr && (session->flags & session_writing) && session->write_error == noErr)
        session->write_error = err;
    free_handle(session->buffer_a);
    free_handle(session->buffer_b);
    session->buffer_a = session->buffer_b = nullptr;
    session->data = nullptr;
    session->library = nullptr;
}
