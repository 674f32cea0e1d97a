#include "Scripts/script_library_stream.h"

#include <algorithm>
#include <cstring>

#include "Controls/script_errors.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/script_library.h"
#include "Scripts/script_session.h"

namespace {

constexpr int32_t kBlock = kScriptLibraryBlockSize;
constexpr uint64_t kSessionMemoryRoom = 0x20000;
constexpr int16_t kErrorSeekPastEnd = 15;
constexpr int16_t kErrorNotWritable = 16;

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

// Bytes that may be read from the current block: up to the block's end or the script's end.
int32_t readable_in_block(const script_session* s) {
    const int64_t to_end = int64_t(script_length(s)) - s->position;
    const int64_t in_block = kBlock - s->cursor;
    return int32_t(std::max<int64_t>(0, std::min(to_end, in_block)));
}

// False when the link is damaged: the chain ends there.
bool load_block(script_session* s, uint16_t link) {
    uint16_t next = 0, block = 0;
    if (!get_library_link(s->library, link, &next, &block)) {
        s->flags |= session_last_chunk;
        s->next_link = 0;
        return false;
    }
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
    if (name) std::memcpy(name, e.name, std::min<size_t>(e.name[0], 31) + 1);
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

void store_library_block(script_session* session) {
    if (!(session->flags & session_block_modified)) return;
    // A failed block is not tried again; its error waits in the session for close_session to answer.
    const OSErr err = write_library_block(session->library, session->block_number, session->data);
    if (err != noErr && session->write_error == noErr) session->write_error = err;
    session->flags &= ~session_block_modified;
}

void write_library_script(script_session* session, const void* data, int32_t n) {
    if (!(session->flags & session_writing)) {
        show_script_alert(kErrorNotWritable);
        return;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    while (n > session->room) {
        const int32_t part = session->room;
        copy_in(session, bytes, part);
        bytes += part;
        n -= part;
        store_library_block(session);
        flush_library_header(session->library);
        // Without a free block or link the rest is lost; the script keeps the length it reached.
        if (!advance_writer(session)) return;
    }
    copy_in(session, bytes, n);
}

bool read_library_script(script_session* session, void* dst, int32_t n) {
    auto* out = static_cast<uint8_t*>(dst);
    while (n > 0) {
        if (session->bytes_left <= 0) {
            // The script's length bounds every read, and a chain has at most one block per link, also when
            // a damaged chain goes on or loops.
            script_library_header h{};
            get_script_library_header(session->library, &h);
            if (uint32_t(session->position) >= script_length(session) || session->next_link == 0 ||
                session->cursor < kBlock || session->block_index + 1u >= h.link_count) {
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
        while (session->position < p)
            write_library_script(session, zeros, std::min<int32_t>(256, p - session->position));
        return session->position == p;
    }
    int32_t index = p / kBlock;
    int32_t offset = p % kBlock;
    if (uint32_t(p) == length && p != 0 && offset == 0) {
        --index;
        offset = kBlock;
    }
    if (index != session->block_index || (session->flags & session_chunk_loaded) == 0) {
        store_library_block(session);
        script_library_entry e{};
        if (!get_library_entry(session->library, session->entry, &e)) return false;
        uint16_t link = e.first_link;
        for (int32_t i = 0; i < index && link != 0; ++i) {
            uint16_t next = 0, block = 0;
            if (!get_library_link(session->library, link, &next, &block)) return false;
            link = next;
        }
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

void finish_library_session(script_session* session) {
    if (!session || !session->library) return;
    if (session->data) store_library_block(session);
    if (session->flags & session_writing)
        clear_library_entry_flags(session->library, session->entry, entry_being_written);
    if (session->library->reference_count > 0) --session->library->reference_count;
    flush_library_header(session->library);
    free_handle(session->buffer_a);
    free_handle(session->buffer_b);
    session->buffer_a = session->buffer_b = nullptr;
    session->data = nullptr;
    session->library = nullptr;
}
