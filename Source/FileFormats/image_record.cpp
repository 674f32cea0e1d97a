/*
 * Reads and writes picture records: a fixed header, an optional level table and Huffman table,
 * sections of rows, and a list of tagged chunks, with offsets counted from the record's base. A
 * reader calls open_image_record, then seek_record_section, then read_record_row from the first
 * row down. A writer calls create_image_record, may count bytes to build a Huffman code, writes
 * sections and chunks, and ends with finish_image_record, which goes back to fill in the header.
 * Coded rows depend on the row before and on Huffman tables shared by the whole program, so rows
 * keep their order and coded records are not interleaved.
 */
#include "FileFormats/image_record.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "AppShell/resource_byte_order.h"
#include "Base/byte_fields.h"
#include "FileFormats/row_coding.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr auto get16 = be_get16;
constexpr auto get32 = be_get32;
constexpr auto put16 = be_put16;
constexpr auto put32 = be_put32;

// These kinds take four bytes a pixel in the file; the others take one. Kind 0 is stored as one
// byte but read into four, so its row size in memory differs from that in the file.
bool four_byte_kind(int16_t kind) {
    return kind == 5 || kind == 7 || kind == 9;
}

// Payload sizes of the chunk types whose layout is fixed; a chunk of another size is not trusted.
struct fixed_payload {
    uint32_t type;
    uint32_t size;
};
constexpr fixed_payload kFixedPayloads[] = {
    {four_cc("MASK"), 104}, {four_cc("IPAR"), 544}, {four_cc("LIPR"), 53},
    {four_cc("PCOL"), 4},   {four_cc("NOTE"), 256}, {four_cc("WRAP"), 12},
    {four_cc("RULR"), 14},  {four_cc("EIMP"), 702}, {four_cc("TXGL"), 2},
};

bool payload_size_fits(uint32_t type, uint32_t size) {
    for (const fixed_payload& f : kFixedPayloads)
        if (f.type == type) return f.size == size;
    return true;
}

void free_buffers(image_record* r) {
    for (uint8_t** p : {&r->coded, &r->rle, &r->previous, &r->current, &r->section_table}) {
        free_ptr(reinterpret_cast<Ptr>(*p));
        *p = nullptr;
    }
}

// Takes a 64-bit count so that a product can be tested before it is narrowed. A count of zero or
// less, or above INT32_MAX, gives null, which callers treat as a failed allocation.
uint8_t* alloc_bytes(int64_t n) {
    if (n <= 0 || n > INT32_MAX) return nullptr;
    return reinterpret_cast<uint8_t*>(alloc_ptr_clear(static_cast<int32_t>(n)));
}

// Kind and capacity change together, because read_record_row measures a coded row's length against
// the capacity of the current kind.
void set_kind(image_record* r, int16_t kind) {
    r->pixel_kind = kind;
    r->capacity = coded_row_capacity(record_row_bytes(kind, r->columns));
}

bool stream_failed(const buffered_stream* s) {
    return s->error < 0 && s->error != eofErr;
}

// Called after a short read. The result is negative in either case, which keeps stream errors
// apart from read_record_row's positive codes; eofErr stands in when the stream recorded no error.
int32_t stream_error_code(const buffered_stream* s) {
    return s->error < 0 ? s->error : eofErr;
}

// Evenness is counted from the record's base, not the file's start: with base 901 and position
// 1000 the distance 99 is odd, so one zero byte is written.
void write_zero_to_even(image_record* r) {
    if ((stream_write_position(r->stream) - r->base) & 1) {
        uint8_t zero = 0;
        stream_write(r->stream, &zero, 1);
    }
}

// Writes bytes through the stream's file block at an absolute offset, past the buffered data.
void write_at(buffered_stream* s, int32_t offset, const uint8_t* bytes, int32_t n) {
    // The block belongs to the stream, so its position field is overwritten here;
    // finish_image_record flushes first and puts the position back afterwards.
    s->pb.ioBuffer = const_cast<uint8_t*>(bytes);
    s->pb.ioReqCount = n;
    s->pb.ioPosMode = fsFromStart;
    s->pb.ioPosOffset = offset;
    OSErr err = write_file_pb(&s->pb);
    if (err < 0 && (s->error == 0 || s->error == eofErr)) s->error = err;
}

} // namespace

// The layout has 32-bit fields at offsets 14 and 26, where a struct would normally be padded, so
// the fields are taken one by one. record_header_to_bytes must use the same offsets.
void record_header_from_bytes(const uint8_t b[kRecordHeaderSize], record_header* h) {
    h->version = get32(b);
    h->rows = static_cast<int16_t>(get16(b + 4));
    h->columns = static_cast<int16_t>(get16(b + 6));
    h->flags = get16(b + 8);
    h->pixel_kind = static_cast<int16_t>(get16(b + 10));
    h->levels = static_cast<int16_t>(get16(b + 12));
    for (int i = 0; i < 3; ++i)
        h->section_offset[i] = get32(b + 14 + 4 * i);
    h->section_table_offset = get32(b + 26);
    h->resolution = static_cast<int16_t>(get16(b + 30));
    h->resolution_fraction = get16(b + 32);
    h->huffman_entries = static_cast<int16_t>(get16(b + 34));
    h->top = static_cast<int16_t>(get16(b + 36));
    h->left = static_cast<int16_t>(get16(b + 38));
    h->attribute = get32(b + 40);
    for (int i = 0; i < 4; ++i)
        h->wet_rect[i] = static_cast<int16_t>(get16(b + 44 + 2 * i));
    h->chunks_offset = get32(b + 52);
    h->next_record_offset = get32(b + 56);
    h->layer_tag = static_cast<int32_t>(get32(b + 60));
}

void record_header_to_bytes(const record_header& h, uint8_t b[kRecordHeaderSize]) {
    put32(b, h.version);
    put16(b + 4, static_cast<uint16_t>(h.rows));
    put16(b + 6, static_cast<uint16_t>(h.columns));
    put16(b + 8, h.flags);
    put16(b + 10, static_cast<uint16_t>(h.pixel_kind));
    put16(b + 12, static_cast<uint16_t>(h.levels));
    for (int i = 0; i < 3; ++i)
        put32(b + 14 + 4 * i, h.section_offset[i]);
    put32(b + 26, h.section_table_offset);
    put16(b + 30, static_cast<uint16_t>(h.resolution));
    put16(b + 32, h.resolution_fraction);
    put16(b + 34, static_cast<uint16_t>(h.huffman_entries));
    put16(b + 36, static_cast<uint16_t>(h.top));
    put16(b + 38, static_cast<uint16_t>(h.left));
    put32(b + 40, h.attribute);
    for (int i = 0; i < 4; ++i)
        put16(b + 44 + 2 * i, static_cast<uint16_t>(h.wet_rect[i]));
    put32(b + 52, h.chunks_offset);
    put32(b + 56, h.next_record_offset);
    put32(b + 60, static_cast<uint32_t>(h.layer_tag));
}

int32_t record_row_bytes(int16_t pixel_kind, int16_t columns) {
    return four_byte_kind(pixel_kind) ? int32_t(columns) * 4 : columns;
}

int32_t record_memory_row_bytes(int16_t pixel_kind, int16_t columns) {
    return four_byte_kind(pixel_kind) || pixel_kind == 0 ? int32_t(columns) * 4 : columns;
}

// ---- Reading ----

bool read_huffman_table(buffered_stream* stream, int16_t n) {
    // The table is one global, so reading it for another record replaces the one that an open
    // coded record still needs.
    if (n < 0 || n > kHuffmanMaxEntries) return false;
    if (n == 0) {
        // The program's default table, kept in memory order with children as entry indexes.
        Handle h = get_current_file_resource(four_cc("FHUF"), 0);
        if (!h || !*h) return false;
        int32_t size = get_handle_size(h);
        if (size < 4 || size % 4 != 0 || size / 4 > kHuffmanMaxEntries) return false;
        int16_t entries = static_cast<int16_t>(size / 4);
        std::memcpy(huffman_decode_table, *h, static_cast<size_t>(size));
        // Entry indexes become byte offsets, four bytes to an entry: child 5 becomes 20. An entry
        // whose first value is -1 is left alone, and the range is tested before scaling.
        for (int16_t e = 0; e < entries; ++e)
            for (int side = 0; side < 2 && huffman_decode_table[e][0] != -1; ++side) {
                int16_t& v = huffman_decode_table[e][side];
                if (v >= 0) {
                    if (v >= entries) return false;
                    v = static_cast<int16_t>(v * 4);
                }
            }
        return finish_huffman_decode_table(entries);
    }
    uint8_t bytes[kHuffmanMaxEntries * 4];
    if (stream_read(stream, bytes, n * 4) != 0) return false;
    for (int16_t e = 0; e < n; ++e) {
        huffman_decode_table[e][0] = static_cast<int16_t>(get16(bytes + 4 * e));
        huffman_decode_table[e][1] = static_cast<int16_t>(get16(bytes + 4 * e + 2));
    }
    return finish_huffman_decode_table(n);
}

image_record* open_image_record(buffered_stream* stream, int16_t wanted_levels, int32_t base) {
    auto* r = new (std::nothrow) image_record{};
    if (!r) return nullptr;
    r->stream = stream;
    r->base = base;
    uint8_t bytes[kRecordHeaderSize];
    stream_seek(stream, base);
    if (base < 0 || stream_read(stream, bytes, kRecordHeaderSize) != 0 || stream_failed(stream)) {
        delete r;
        return nullptr;
    }
    record_header_from_bytes(bytes, &r->header);
    const record_header& h = r->header;
    r->rows = h.rows;
    r->columns = h.columns;
    r->levels = h.levels;
    r->pixel_kind = h.pixel_kind;
    // An empty record and a shape layer come back without buffers; seek_record_section and
    // read_record_row test current and refuse them.
    if ((h.rows == 0 && h.columns == 0) || (h.flags & kRecordShapeLayer)) return r;
    if (h.rows < 0 || h.columns <= 0 || h.levels < 2 || h.levels > 256 || wanted_levels < 2 ||
        wanted_levels > 256) {
        delete r;
        return nullptr;
    }
    for (int i = 0; i < 256; ++i)
        r->level_map[i] = static_cast<uint8_t>(i);
    // Whole part and fraction form a 16.16 number: 72 and 0x8000 give 72.5. Zero stands for 72. A
    // value per centimetre is turned into one per inch, so 30 becomes 76.2.
    int32_t fixed = int32_t(uint32_t(uint16_t(h.resolution)) << 16 | h.resolution_fraction);
    r->resolution = fixed == 0 ? 72.0f : static_cast<float>(fixed) / 65536.0f;
    if (h.flags & kRecordPerCentimetre) r->resolution *= 2.54f;
    r->rows_raw = (h.flags & kRecordRowsRaw) ? 1 : 0;
    // The level table's values are not used, but it has to be passed over: the Huffman table is
    // read from where it ends.
    if (!(h.flags & kRecordNoLevelTable)) stream_skip(stream, h.pixel_kind == 1 ? h.levels * 4 : h.levels);
    if (wanted_levels != h.levels) {
        r->level_map_on = 1;
        // Stretches 0 .. levels-1 onto 0 .. wanted_levels-1: with 16 levels and 256 wanted, 8
        // gives 8 * 255 / 15 = 136 and 15 gives 255. The limit catches bytes above the record's
        // own levels.
        for (int i = 0; i < 256; ++i)
            r->level_map[i] = static_cast<uint8_t>(std::min(255, i * (wanted_levels - 1) / (h.levels - 1)));
    }
    // Raw rows need no table, so a raw record with no entries skips this; for coded rows zero
    // entries mean the program's own table.
    if (h.huffman_entries != 0 || !r->rows_raw) {
        if (!read_huffman_table(stream, h.huffman_entries)) {
            delete r;
            return nullptr;
        }
    }
    // Sections may change the pixel kind, so the buffers hold the widest row.
    int32_t widest = int32_t(h.columns) * 4;
    r->coded = alloc_bytes(coded_row_capacity(widest) + 32);
    r->previous = alloc_bytes(widest + 16);
    r->current = alloc_bytes(widest + 16);
    if (!r->coded || !r->previous || !r->current) {
        close_image_record(r);
        return nullptr;
    }
    set_kind(r, h.pixel_kind);
    return r;
}

bool seek_record_section(image_record* r, int16_t n) {
    if (!r->current || n < 0) return false;
    uint32_t offset = 0;
    int16_t kind = r->header.pixel_kind;
    if (n < 3) {
        offset = r->header.section_offset[n];
    } else {
        if (r->header.section_table_offset == 0 || r->header.version < 0x21000) return false;
        // Entries are 8 bytes: the kind at 0, the offset at 4. The table counts from section 0
        // although the header also holds the first three, so section 4 is at 32.
        int64_t at = int64_t(r->base) + r->header.section_table_offset + 8 * int64_t(n);
        if (at > INT32_MAX) return false;
        uint8_t entry[8];
        stream_seek(r->stream, static_cast<int32_t>(at));
        if (stream_read(r->stream, entry, 8) != 0) return false;
        kind = static_cast<int16_t>(get16(entry));
        offset = get32(entry + 4);
    }
    int64_t at = int64_t(r->base) + offset;
    // Offset 0 marks a section that was not written. The record is unchanged up to here, though
    // the stream may have moved.
    if (offset == 0 || at > INT32_MAX) return false;
    stream_seek(r->stream, static_cast<int32_t>(at));
    set_kind(r, kind);
    r->rows_done = 0;
    return true;
}

// Returns 0 for a row, 1 when none is left or the record has no buffers, 2 when decoding fails, 3
// for an impossible length, or a negative stream error. With a null destination the row is still
// decoded, since the next row's deltas need it.
int32_t read_record_row(image_record* r, void* destination) {
    if (!r->current || r->rows_done >= r->rows) return 1;
    int32_t row_bytes = record_row_bytes(r->pixel_kind, r->columns);
    uint8_t* bytes = r->current;
    if (r->rows_raw) {
        if (stream_read(r->stream, bytes, row_bytes) != 0) return stream_error_code(r->stream);
    } else {
        // A coded row opens with 4 bytes whose second half is the length, these 4 included, so
        // length - 4 bytes are left to read.
        if (stream_read(r->stream, r->coded, 4) != 0) return stream_error_code(r->stream);
        int32_t length = get16(r->coded + 2);
        // A one-byte row codes into its 4-byte header alone.
        if (length < std::min(6, r->capacity) || length > r->capacity) return 3;
        if (length > 4 && stream_read(r->stream, r->coded + 4, length - 4) != 0)
            return stream_error_code(r->stream);
        if (decode_row(r->coded, length, bytes, row_bytes) != 0) return 2;
        undo_row_deltas(bytes, row_bytes, r->rows_done == 0, r->previous);
    }
    ++r->rows_done;
    // From here the changes go to current, while previous is left for the next row's deltas. Kind
    // 0 is inverted in the record's own levels before mapping: with 16 levels mapped to 256, a
    // stored 3 becomes 12 and then 204.
    if (r->pixel_kind == 0) {
        uint8_t top = static_cast<uint8_t>(r->levels - 1);
        for (int32_t i = 0; i < row_bytes; ++i)
            bytes[i] = static_cast<uint8_t>(top - bytes[i]);
    }
    if (r->level_map_on)
        for (int32_t i = 0; i < row_bytes; ++i)
            bytes[i] = r->level_map[bytes[i]];
    if (!destination) return 0;
    int32_t n = r->columns;
    if (four_byte_kind(r->pixel_kind)) {
        auto* out = static_cast<uint32_t*>(destination);
        // Raw pixels lie whole, four bytes together; coded rows lie in four planes of n bytes, so
        // with 100 columns pixel 5 is made of bytes 5, 105, 205 and 305.
        if (r->rows_raw) {
            for (int32_t i = 0; i < n; ++i)
                out[i] = get32(bytes + 4 * i);
        } else {
            for (int32_t i = 0; i < n; ++i)
                out[i] = uint32_t(bytes[i]) << 24 | uint32_t(bytes[n + i]) << 16 |
                         uint32_t(bytes[2 * n + i]) << 8 | bytes[3 * n + i];
        }
    } else if (r->pixel_kind == 0) {
        auto* out = static_cast<uint32_t*>(destination);
        for (int32_t i = 0; i < n; ++i)
            out[i] = 0xFF000000u | uint32_t(bytes[i]) * 0x010101u;
    } else {
        std::memcpy(destination, bytes, static_cast<size_t>(n));
    }
    return 0;
}

// Walks the chunk list from its start for the first chunk that fits this type and id, and returns
// a new handle that the caller frees. name, if given, needs room for 256 bytes.
Handle find_record_resource(image_record* r, uint32_t type, int16_t id, uint8_t* name,
                            int32_t* data_position) {
    if (name) name[0] = 0;
    int64_t at = int64_t(r->base) + r->header.chunks_offset;
    if (r->header.chunks_offset == 0 || at > INT32_MAX) return nullptr;
    buffered_stream* s = r->stream;
    stream_seek(s, static_cast<int32_t>(at));
    for (;;) {
        uint8_t head[kResourceChunkHeaderSize];
        if (stream_read(s, head, kResourceChunkHeaderSize) != 0) return nullptr;
        uint32_t total = get32(head);
        if (total == 0) return nullptr;
        uint32_t chunk_type = get32(head + 4);
        auto chunk_id = static_cast<int16_t>(get16(head + 8));
        auto data_offset = static_cast<int16_t>(get16(head + 10));
        uint32_t size = get32(head + 12);
        auto name_bytes = static_cast<int16_t>(get16(head + 16));
        // A chunk must hold its name and data and lie within the file.
        if (total < kResourceChunkHeaderSize || name_bytes < 0 || name_bytes > 256 ||
            data_offset != kResourceChunkHeaderSize + name_bytes || size > total - uint32_t(data_offset) ||
            int64_t(total) - kResourceChunkHeaderSize > int64_t(s->remaining))
            return nullptr;
        int32_t rest = static_cast<int32_t>(total - kResourceChunkHeaderSize);
        // A chunk of the right type and id but the wrong fixed size is passed over like a
        // stranger, and the search goes on.
        if (chunk_type != type || chunk_id != id || !payload_size_fits(type, size)) {
            stream_skip(s, rest);
            continue;
        }
        uint8_t name_buffer[256] = {};
        if (name_bytes > 0 && stream_read(s, name_buffer, name_bytes) != 0) return nullptr;
        if (name) {
            // The name's own length byte is limited to the bytes stored: a length of 40 in 12 name
            // bytes is cut to 11.
            int length = name_bytes > 0 ? std::min<int>(name_buffer[0], name_bytes - 1) : 0;
            name[0] = static_cast<uint8_t>(length);
            std::memcpy(name + 1, name_buffer + 1, static_cast<size_t>(length));
        }
        if (data_position) *data_position = stream_position(s);
        if (!RIP_instance().GetTileManager().memory_prep(size)) return nullptr;
        Handle h = NewHandle(static_cast<int32_t>(size));
        if (!h) return nullptr;
        if (size > 0 && stream_read(s, *h, static_cast<int32_t>(size)) != 0) {
            free_handle(h);
            return nullptr;
        }
        int16_t index = resource_type_index(type);
        if (index >= 0) swap_resource_by_type(kResourceToMemory, index, static_cast<int32_t>(size), *h);
        return h;
    }
}

void close_image_record(image_record* r) {
    if (!r) return;
    free_buffers(r);
    delete r;
}

// ---- Writing ----

image_record* create_image_record(buffered_stream* stream, int16_t rows, int16_t columns, int16_t pixel_kind,
                                  int16_t section_count, bool rows_raw, int32_t base) {
    if (rows < 0 || columns < 0 || section_count < 0 || (rows > 0 && columns == 0)) return nullptr;
    auto* r = new (std::nothrow) image_record{};
    if (!r) return nullptr;
    r->stream = stream;
    // A base of -1 starts the record at the stream's current place. No byte is written here: the
    // caller puts kRecordHeaderSize bytes there first, because finish_image_record writes the
    // header over them. The caller also sets header.flags, kRecordRowsRaw among them, as rows_raw
    // steers this writer alone.
    r->base = base == -1 ? stream_write_position(stream) : base;
    r->header.rows = r->rows = rows;
    r->header.columns = r->columns = columns;
    r->header.pixel_kind = pixel_kind;
    r->header.levels = r->levels = 256;
    r->rows_raw = rows_raw ? 1 : 0;
    r->section_count = section_count;
    set_kind(r, pixel_kind);
    if (rows == 0 && columns == 0) return r;
    int32_t widest = int32_t(columns) * 4;
    r->coded = alloc_bytes(int64_t(widest) * 4 + 8);
    r->rle = alloc_bytes(int64_t(coded_row_capacity(widest)) * 2 + 16);
    r->previous = alloc_bytes(widest + 16);
    r->current = alloc_bytes(widest + 16);
    // alloc_bytes gives null for zero bytes, so a record with no sections asks for one byte to
    // keep the test below from failing.
    r->section_table = alloc_bytes(std::max(1, 8 * int32_t(section_count)));
    if (!r->coded || !r->rle || !r->previous || !r->current || !r->section_table) {
        close_image_record(r);
        return nullptr;
    }
    return r;
}

void begin_record_section(image_record* r, int16_t pixel_kind, int16_t n) {
    write_zero_to_even(r);
    auto offset = static_cast<uint32_t>(stream_write_position(r->stream) - r->base);
    if (n >= 0 && n < 3) r->header.section_offset[n] = offset;
    if (n >= 0 && n < r->section_count && r->section_table) {
        uint8_t* entry = r->section_table + 8 * n;
        put16(entry, static_cast<uint16_t>(pixel_kind));
        put16(entry + 2, 0);
        put32(entry + 4, offset);
    }
    set_kind(r, pixel_kind);
    // The first row of a section is coded as one with no row before it, so the count has to start
    // again.
    r->rows_done = 0;
}

// Takes one byte a pixel except for kinds 5, 7 and 9, and inverts nothing, so a kind 0 row is
// passed as it is to be stored, not as read_record_row returns it. The result is 0 in every case;
// write errors have to be looked for in the stream.
int32_t write_record_row(image_record* r, const void* row) {
    int32_t row_bytes = record_row_bytes(r->pixel_kind, r->columns);
    bool four = four_byte_kind(r->pixel_kind);
    if (r->rows_raw) {
        if (four) {
            const auto* pixels = static_cast<const uint32_t*>(row);
            for (int32_t i = 0; i < r->columns; ++i)
                put32(r->current + 4 * i, pixels[i]);
            stream_write(r->stream, r->current, row_bytes);
        } else {
            stream_write(r->stream, row, row_bytes);
        }
    } else {
        prepare_coded_row(row, four, row_bytes, r->rows_done == 0, r->previous, r->current);
        const uint8_t* chosen = nullptr;
        int32_t length = encode_row(r->current, row_bytes, r->huffman_ready, r->coded, r->rle, &chosen);
        stream_write(r->stream, chosen, length);
    }
    ++r->rows_done;
    return 0;
}

// Starts a counting pass over rows ahead of writing them. It shares previous, current and
// rows_done with the writer, so counting has to be over before begin_record_section.
void begin_record_count(image_record* r, int16_t pixel_kind) {
    set_kind(r, pixel_kind);
    r->rows_done = 0;
}

void count_row_bytes(image_record* r, const void* row, uint64_t counters[256]) {
    int32_t row_bytes = record_row_bytes(r->pixel_kind, r->columns);
    // Prepared just as write_record_row does it, so the counts are of the bytes that get coded,
    // not of the pixels passed in.
    prepare_coded_row(row, four_byte_kind(r->pixel_kind), row_bytes, r->rows_done == 0, r->previous,
                      r->current);
    // Four tables counted in turn, so that a run of one byte value does not wait on its own count.
    uint32_t counts[4][256] = {};
    int32_t i = 0;
    for (; i + 4 <= row_bytes; i += 4) {
        ++counts[0][r->current[i]];
        ++counts[1][r->current[i + 1]];
        ++counts[2][r->current[i + 2]];
        ++counts[3][r->current[i + 3]];
    }
    for (; i < row_bytes; ++i)
        ++counts[0][r->current[i]];
    // The counts are added to what counters holds, so the caller clears it once before the first
    // row.
    for (int v = 0; v < 256; ++v)
        counters[v] += uint64_t(counts[0][v]) + counts[1][v] + counts[2][v] + counts[3][v];
    ++r->rows_done;
}

void write_huffman_table(buffered_stream* stream, int16_t entries) {
    uint8_t bytes[kHuffmanMaxEntries * 4];
    for (int16_t e = 0; e < entries; ++e) {
        put16(bytes + 4 * e, static_cast<uint16_t>(huffman_decode_table[e][0]));
        put16(bytes + 4 * e + 2, static_cast<uint16_t>(huffman_decode_table[e][1]));
    }
    stream_write(stream, bytes, entries * 4);
}

// Call it after the counting and before the first section, right behind the level table, where
// open_image_record looks for the code. The tree comes first, since the codes and the decode table
// are both made from its root.
void write_record_huffman_code(image_record* r, uint64_t counters[256]) {
    int16_t root = build_huffman_tree(counters);
    assign_huffman_codes(root);
    int16_t entries = build_huffman_decode_table(root);
    write_huffman_table(r->stream, entries);
    r->header.huffman_entries = entries;
    r->huffman_ready = 1;
}

void write_record_resource(image_record* r, Handle block, uint32_t type, int16_t id, ConstStringPtr name) {
    int32_t size = block ? get_handle_size(block) : 0;
    if (size < 0) return;
    int name_length = name ? name[0] : 0;
    // Length byte and characters, filled up to an even number: 5 characters take 6 bytes, 6 take
    // 8, and 255 take 256, the whole buffer.
    int32_t name_bytes = name_length > 0 ? (name_length + 2) & ~1 : 0;
    write_zero_to_even(r);
    // The first chunk fixes where the list starts. Later chunks must follow directly, as the
    // reader steps from one to the next by the total alone.
    if (r->header.chunks_offset == 0)
        r->header.chunks_offset = static_cast<uint32_t>(stream_write_position(r->stream) - r->base);
    uint8_t head[kResourceChunkHeaderSize];
    put32(head, static_cast<uint32_t>(kResourceChunkHeaderSize + name_bytes + ((size + 1) & ~1)));
    put32(head + 4, type);
    put16(head + 8, static_cast<uint16_t>(id));
    put16(head + 10, static_cast<uint16_t>(kResourceChunkHeaderSize + name_bytes));
    put32(head + 12, static_cast<uint32_t>(size));
    put16(head + 16, static_cast<uint16_t>(name_bytes));
    stream_write(r->stream, head, kResourceChunkHeaderSize);
    if (name_bytes > 0) {
        uint8_t name_buffer[256] = {};
        std::memcpy(name_buffer, name, static_cast<size_t>(name_length) + 1);
        stream_write(r->stream, name_buffer, name_bytes);
    }
    if (size > 0) {
        int16_t index = resource_type_index(type);
        // The caller's block is turned into stored order in place and turned back after the write,
        // so that it is usable again on return.
        if (index >= 0) swap_resource_by_type(kResourceToStored, index, size, *block);
        stream_write(r->stream, *block, size);
        if (index >= 0) swap_resource_by_type(kResourceToMemory, index, size, *block);
        if (size & 1) {
            uint8_t zero = 0;
            stream_write(r->stream, &zero, 1);
        }
    }
}

// Four zero bytes read as a chunk total of 0, which ends the reader's walk. A record without
// chunks keeps offset 0 and needs no end.
void end_record_resources(image_record* r) {
    if (r->header.chunks_offset != 0) {
        uint8_t zero[4] = {};
        stream_write(r->stream, zero, 4);
    }
}

// Frees the record as its last step, so r must not be used afterwards.
void finish_image_record(image_record* r, bool another_follows) {
    buffered_stream* s = r->stream;
    if (another_follows) {
        write_zero_to_even(r);
        r->header.next_record_offset = static_cast<uint32_t>(stream_write_position(s) - r->base);
    }
    // Buffered bytes have to be out before write_at goes back to the header, and the saved
    // position lets the stream carry on behind this record.
    stream_flush(s);
    int32_t saved = s->pb.ioPosOffset;
    uint8_t bytes[kRecordHeaderSize];
    record_header_to_bytes(r->header, bytes);
    write_at(s, r->base, bytes, kRecordHeaderSize);
    // With three sections or fewer the header's offsets suffice. For more, the caller sets
    // section_table_offset and leaves 8 * section_count bytes free there.
    if (r->section_count > 3 && r->section_table && r->header.section_table_offset != 0)
        write_at(s, r->base + static_cast<int32_t>(r->header.section_table_offset), r->section_table,
                 8 * r->section_count);
    s->pb.ioPosOffset = saved;
    close_image_record(r);
}
