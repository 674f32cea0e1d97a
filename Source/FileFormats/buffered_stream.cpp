/*
 * Moves file bytes through one heap buffer that is cut into equal slots, one slot to a stream.
 * alloc_stream_buffer has to succeed before a stream is opened, and the caller places the file
 * reference in pb. Written bytes gather in the slot and go out when it fills, so stream_flush must
 * send the last, partly filled slot. When reading, slot_position plus the bytes before the cursor
 * is the file position, and refill loads the slot around it once available runs out. Failures
 * collect in the stream's error field. The file routines at the end bypass the buffer and work on
 * a parameter block of their own.
 */
#include "FileFormats/buffered_stream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "Platform/DAR32_14/dar_memory.h"

buffered_stream file_stream{};
uint8_t* stream_buffer = nullptr;
int32_t stream_buffer_size = 0;

namespace {

constexpr int32_t kDefaultBufferSize = 65536;
constexpr OSType kCreator = four_cc("RUVI");

// A failing code becomes the error, except that end of file does not hide an earlier real failure.
void update_error(buffered_stream* s, OSErr code) {
    if (code == eofErr && s->error != 0 && s->error != eofErr) return;
    s->error = code;
}

// Resets the parts common to reading and writing; the open functions set available, remaining and
// slot_position themselves. A count below 1 becomes 1 and an index out of range becomes slot 0.
void point_at_slot(buffered_stream* s, int16_t slot_index, int16_t slot_count) {
    if (slot_count < 1) slot_count = 1;
    if (slot_index < 0 || slot_index >= slot_count) slot_index = 0;
    s->slot_index = slot_index;
    s->slot_count = slot_count;
    // Rounding down keeps slots whole kilobytes: 65,536 bytes in 3 slots gives 21,845, cut to
    // 21,504, so slot 1 starts at byte 21,504 of the buffer.
    s->slot_size = (stream_buffer_size / slot_count) & ~1023;
    s->buffer_start = stream_buffer + static_cast<int64_t>(slot_index) * s->slot_size;
    s->cursor = s->buffer_start;
    s->error = 0;
    s->pb.ioPosMode = fsFromStart;
}

int32_t consumed(const buffered_stream* s) {
    return static_cast<int32_t>(s->cursor - s->buffer_start);
}

// Reads a whole slot starting at a 1 KB boundary; the cursor lands at cursor_offset. The answer is the
// actual count, or -1 when the read failed (the error then holds why).
int32_t read_slot_at(buffered_stream* s, int32_t start, int32_t cursor_offset, bool eof_needs_bytes) {
    s->slot_position = start;
    s->pb.ioBuffer = s->buffer_start;
    s->pb.ioReqCount = s->slot_size;
    s->pb.ioPosMode = fsFromStart;
    s->pb.ioPosOffset = start;
    s->pb.ioActCount = 0;
    OSErr err = read_file_pb(&s->pb);
    int32_t actual = std::clamp(s->pb.ioActCount, 0, s->slot_size);
    // End of file is normal for the last, short slot. With eof_needs_bytes the data must reach
    // past cursor_offset, since refill needs at least one unread byte; a seek accepts any data at
    // all.
    bool ok = err >= 0 || (err == eofErr && (eof_needs_bytes ? actual > cursor_offset : actual > 0));
    // The cursor moves even when the read failed, so stream_position still gives the requested
    // offset.
    s->cursor = s->buffer_start + cursor_offset;
    if (!ok) {
        update_error(s, err);
        s->available = 0;
        return -1;
    }
    s->available = std::max(0, actual - cursor_offset);
    return actual;
}

// Refills the slot from the next unread byte; copied_some says whether the caller already delivered
// bytes in this call. 0 when data arrived, else 1 (copied_some) or 2.
int32_t refill(buffered_stream* s, bool copied_some) {
    // The sum is taken in 64 bits because a skip can leave slot_position at INT32_MAX.
    int64_t p = static_cast<int64_t>(s->slot_position) + consumed(s);
    if (p < 0 || p > INT32_MAX) {
        update_error(s, eofErr);
        s->available = 0;
        return copied_some ? 1 : 2;
    }
    // The read starts at the kilobyte boundary at or below p, and the cursor makes up the
    // difference: p = 5,000 gives start 4,096 and cursor offset 904.
    int32_t start = static_cast<int32_t>(p) & ~1023;
    read_slot_at(s, start, static_cast<int32_t>(p) - start, true);
    if (s->available > 0) return 0;
    // A read that reports success but brings no unread byte counts as end of file, so the caller's
    // loop ends.
    if (s->error == 0) update_error(s, eofErr);
    return copied_some ? 1 : 2;
}

void consume(buffered_stream* s, int32_t k) {
    s->cursor += k;
    s->available -= k;
    s->remaining -= k;
}

} // namespace

bool alloc_stream_buffer(int32_t size_request) {
    if (stream_buffer) return true;
    // INT32_MIN has no positive counterpart in 32 bits, so it is replaced before negating. A
    // request of -5,000 becomes 5,000 and then 4,608 after rounding.
    int32_t size =
        size_request < 0 ? (size_request == INT32_MIN ? INT32_MAX : -size_request) : kDefaultBufferSize;
    size &= ~511;
    if (size < 1024) size = 1024;
    while (size > 0) {
        stream_buffer = reinterpret_cast<uint8_t*>(alloc_ptr(size));
        if (stream_buffer) break;
        size -= 1024;
    }
    stream_buffer_size = stream_buffer ? size : 0;
    return stream_buffer != nullptr;
}

// Streams keep their own pointer into this memory, so after a new allocation they must be opened
// again before use.
void free_stream_buffer() {
    if (stream_buffer) free_ptr(reinterpret_cast<Ptr>(stream_buffer));
    stream_buffer = nullptr;
    stream_buffer_size = 0;
}

int32_t open_write_stream(buffered_stream* s, int16_t slot_index, int16_t slot_count) {
    point_at_slot(s, slot_index, slot_count);
    s->available = s->slot_size;
    s->remaining = 0;
    s->slot_position = 0;
    s->pb.ioPosOffset = 0;
    return 1;
}

void stream_write_buffer(buffered_stream* s, int32_t n) {
    // The start is saved before the transfer, so that the failure branch can set the offset from
    // it whatever the call left there.
    int32_t start = s->pb.ioPosOffset;
    s->pb.ioBuffer = s->buffer_start;
    s->pb.ioReqCount = n;
    s->pb.ioPosMode = fsFromStart;
    OSErr err = write_file_pb(&s->pb);
    if (err < 0) {
        update_error(s, err);
        // The lost bytes still take their place, so offsets computed from the write position stay true.
        s->pb.ioPosOffset = start + n;
    }
}

void stream_write(buffered_stream* s, const void* bytes, int32_t n) {
    if (n <= 0 || s->slot_size <= 0) return;
    const auto* in = static_cast<const uint8_t*>(bytes);
    // Input that exactly fills the slot is sent at once, so available is above zero whenever the
    // loop ends normally.
    while (n >= s->available) {
        std::memcpy(s->cursor, in, static_cast<size_t>(s->available));
        in += s->available;
        n -= s->available;
        stream_write_buffer(s, s->slot_size);
        s->cursor = s->buffer_start;
        s->available = s->slot_size;
        // A real failure drops the rest of the input. Nothing is returned, so the caller has to
        // look at s->error.
        if (s->error != 0 && s->error != eofErr) return;
    }
    std::memcpy(s->cursor, in, static_cast<size_t>(n));
    s->cursor += n;
    s->available -= n;
}

void stream_flush(buffered_stream* s) {
    if (s->cursor > s->buffer_start) {
        stream_write_buffer(s, consumed(s));
        s->cursor = s->buffer_start;
        s->available = s->slot_size;
    }
}

int32_t stream_write_position(const buffered_stream* s) {
    // ioPosOffset stands for the file offset of the slot's first byte, and the bytes still waiting
    // in the slot are added to it.
    return s->pb.ioPosOffset + consumed(s);
}

int32_t open_read_stream(buffered_stream* s, int16_t slot_index, int16_t slot_count, int32_t start_offset) {
    point_at_slot(s, slot_index, slot_count);
    get_file_length_pb(&s->pb);
    int32_t length = s->pb.ioMisc;
    // Nothing is read yet: with the cursor at the slot's start and available 0, the first read
    // refills from start_offset.
    s->slot_position = start_offset;
    s->available = 0;
    s->remaining = length - start_offset;
    return length;
}

int32_t stream_read(buffered_stream* s, void* destination, int32_t n) {
    if (s->remaining <= 0) return 2;
    if (n < 0) return 0;
    auto* out = static_cast<uint8_t*>(destination);
    int32_t copied = 0;
    while (n > 0) {
        if (s->remaining <= 0) {
            update_error(s, eofErr);
            return copied > 0 ? 1 : 2;
        }
        if (s->available <= 0) {
            int32_t answer = refill(s, copied > 0);
            if (answer != 0) return answer;
        }
        // The limit by remaining holds even if the slot has more bytes. With 4 bytes remaining, a
        // request for 10 copies 4, then sets eofErr and answers 1.
        int32_t k = std::min({n, s->available, s->remaining});
        // A null destination passes over the bytes but still loads them, and reports a short file
        // as a normal read does.
        if (out) {
            std::memcpy(out, s->cursor, static_cast<size_t>(k));
            out += k;
        }
        consume(s, k);
        n -= k;
        copied += k;
    }
    return 0;
}

int32_t stream_skip(buffered_stream* s, int32_t n) {
    if (n < 0) n = 0;
    if (n <= s->available) {
        s->cursor += n;
        s->available -= n;
    } else {
        // Beyond the slot only the position changes; the next read loads data there. Skipping past
        // the end is allowed and leaves remaining zero or negative.
        int64_t next = static_cast<int64_t>(s->slot_position) + consumed(s) + n;
        s->slot_position = static_cast<int32_t>(std::min<int64_t>(next, INT32_MAX));
        s->cursor = s->buffer_start;
        s->available = 0;
    }
    s->remaining = static_cast<int32_t>(std::max<int64_t>(static_cast<int64_t>(s->remaining) - n, INT32_MIN));
    return s->remaining <= 0 ? 1 : 0;
}

void stream_seek(buffered_stream* s, int32_t position) {
    s->error = 0;
    if (position < 0) position = 0;
    // The end of the data is worked out before the position changes, because remaining is rebuilt
    // from it below.
    int64_t end = static_cast<int64_t>(stream_position(s)) + s->remaining;
    int64_t data_end = static_cast<int64_t>(s->slot_position) + consumed(s) + s->available;
    int32_t held = consumed(s) + s->available;
    if (held > 0 && position >= s->slot_position && position < data_end) {
        s->cursor = s->buffer_start + (position - s->slot_position);
        s->available = static_cast<int32_t>(data_end - position);
    } else if (position >= s->slot_position) {
        s->slot_position = position;
        s->cursor = s->buffer_start;
        s->available = 0;
    } else {
        // Going back: read so that the target lies about three quarters into the slot, so that reading
        // backwards from it costs no further transfer.
        int32_t start = std::max(0, position - s->slot_size / 4 * 3) & ~1023;
        // With slots under 4,096 bytes the rounding can push the target out of the slot. For a
        // 1,024-byte slot and position 4,800, start is 3,072 and the offset 1,728, so start
        // becomes 4,096 and the offset 704.
        if (position - start >= s->slot_size) start = position & ~1023;
        read_slot_at(s, start, position - start, false);
    }
    s->remaining = static_cast<int32_t>(std::clamp<int64_t>(end - position, INT32_MIN, INT32_MAX));
}

int32_t stream_position(const buffered_stream* s) {
    return s->slot_position + consumed(s);
}

int32_t stream_read_line(buffered_stream* s, uint8_t* destination, int32_t* length, int32_t capacity) {
    if (s->remaining <= 0) return 2;
    *length = 0;
    if (capacity < 1) return -1;
    // One byte is kept for the closing zero. The line end counts towards the room, and so towards
    // *length.
    int32_t room = capacity - 1;
    uint8_t line_end = 0;
    while (line_end == 0) {
        if (s->available <= 0 || s->remaining <= 0) {
            int32_t answer = s->remaining <= 0 ? (*length > 0 ? 1 : 2) : refill(s, *length > 0);
            if (answer != 0) {
                destination[*length] = 0;
                return answer;
            }
        }
        int32_t scan = std::min({s->available, s->remaining, room - *length});
        int32_t i = 0;
        while (i < scan && s->cursor[i] != 10 && s->cursor[i] != 13)
            ++i;
        int32_t take = i < scan ? i + 1 : scan;
        if (i < scan) line_end = s->cursor[i];
        std::memcpy(destination + *length, s->cursor, static_cast<size_t>(take));
        consume(s, take);
        *length += take;
        if (line_end != 0) destination[*length - 1] = 13;
        destination[*length] = 0;
        // The unread rest of a long line stays in the stream: with capacity 5, "abcdef" gives
        // "abcd" and -1, and the next call continues at "ef".
        if (line_end == 0 && *length >= room) return -1;
    }
    if (s->remaining <= 0) return 0;
    // The second half of a two-byte line end may lie in the next slot. The line is already
    // complete, so a failed refill here still answers 0.
    if (s->available <= 0 && refill(s, true) != 0) return 0;
    uint8_t next = *s->cursor;
    // Only two different bytes form a pair; LF LF stays two line ends, and the second gives an
    // empty line.
    if ((line_end == 13 && next == 10) || (line_end == 10 && next == 13)) consume(s, 1);
    return 0;
}

// ---- File routines ----

OSErr create_file_anew(ConstStringPtr name, int16_t volume, int32_t folder, OSType file_type,
                       OSType creator) {
    FSSpec spec{};
    if (FSMakeFSSpec(volume, folder, name, &spec) == noErr) delete_file_spec(spec);
    return create_file_by_spec(spec, creator, file_type, -1);
}

file_param_block* open_file_block(ConstStringPtr name, int16_t volume, int32_t folder, int8_t permission) {
    auto* block = new (std::nothrow) file_param_block{};
    if (!block) return nullptr;
    int16_t ref = 0;
    OSErr err = open_file(volume, folder, name, permission, &ref);
    // Only a missing file opened for more than reading is created and opened again; a failed
    // creation leaves its code in err for the test below.
    if (err == fnfErr && permission != fsRdPerm) {
        err = create_file(volume, folder, name, kCreator, four_cc("TEXT"));
        if (err == noErr) err = open_file(volume, folder, name, permission, &ref);
    }
    // Any failure of the open refuses the block: a reference from a failed open is no file.
    if (err < 0) {
        delete block;
        return nullptr;
    }
    block->ioRefNum = ref;
    block->ioPosMode = fsFromStart;
    block->ioPosOffset = 0;
    return block;
}

file_param_block* open_file_block_spec(const file_spec_record& spec, int8_t permission) {
    return open_file_block(spec.name, spec.volume, spec.folder, permission);
}

OSErr file_block_write(file_param_block* block, const void* buffer, int32_t n) {
    block->ioBuffer = const_cast<void*>(buffer);
    block->ioReqCount = n;
    return write_file_pb(block);
}

OSErr file_block_read(file_param_block* block, void* buffer, int32_t n) {
    block->ioBuffer = buffer;
    block->ioReqCount = n;
    return read_file_pb(block);
}

// Moves nothing by itself; the next file_block_read or file_block_write takes the position from
// the block.
void set_file_block_position(file_param_block* block, int32_t offset) {
    block->ioPosMode = fsFromStart;
    block->ioPosOffset = offset;
}

void file_block_length(file_param_block* block, int32_t* length) {
    *length = 0;
    get_file_length(block->ioRefNum, length);
}

OSErr set_file_block_length(file_param_block* block, int32_t length) {
    return set_file_length(block->ioRefNum, length);
}

OSErr close_file_block(file_param_block* block) {
    OSErr err = close_file_pb(block);
    // The flush uses the same block, so it can be freed only afterwards. On an error the caller
    // still owns the block, even if the close itself succeeded.
    if (err == noErr) err = flush_volume_pb(block);
    if (err == noErr) delete block;
    return err;
}

OSErr delete_named_file(ConstStringPtr name, int16_t volume, int32_t folder) {
    return delete_file(volume, folder, name);
}
