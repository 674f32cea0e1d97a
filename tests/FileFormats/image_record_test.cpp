/*
 * Writes image record files from in-memory descriptions and checks that the record reader hands
 * the same sections, rows and resource blocks back. The descriptions go to disk through the shared
 * file_stream, and the checks open the file on that same stream and compare. With one stream, a
 * file has to be closed before the next is opened: writing a document closes it itself, while a
 * test that opens one for reading closes it at the end. Other tests look at the raw bytes, or
 * patch, cut and scramble a good file and read it again.
 */
#include <cstring>
#include <filesystem>
#include <random>

#include "FileFormats/image_record.h"
#include "FileFormats/row_coding.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "stream_fixture.h"

namespace {

using Pixels = std::vector<uint32_t>;

// index is the slot in the record's section table, so gaps are allowed: the canvas of
// small_document fills slots 0, 2, 3 and 4 of 7.
struct Section {
    int16_t index;
    int16_t kind;             // 7: 32-bit pixels, 8: bytes
    std::vector<Pixels> rows; // kind 8 keeps one byte a pixel in the low byte
};

struct Chunk {
    uint32_t type;
    int16_t id;
    std::string name;
    Bytes data;
};

// What write_record needs for one record. sections may hold fewer entries than section_count; a
// slot with no section keeps a zero offset in the file.
struct RecordSpec {
    uint32_t version;
    uint16_t flags;
    int16_t rows, columns;
    int16_t section_count; // entries of the section table (0: none)
    std::vector<Section> sections;
    std::vector<Chunk> chunks;
};

// Gives a row in the form the record calls take. Kind 8 narrows each pixel to its low byte, other
// kinds copy the pixels in memory order, so 4 columns become 4 bytes or 16.
Bytes row_bytes_of(const Pixels& row, int16_t kind) {
    if (kind != 8)
        return Bytes(reinterpret_cast<const uint8_t*>(row.data()),
                     reinterpret_cast<const uint8_t*>(row.data() + row.size()));
    Bytes b(row.size());
    for (size_t i = 0; i < row.size(); ++i)
        b[i] = static_cast<uint8_t>(row[i]);
    return b;
}

Section make_section(int16_t index, int16_t kind, int16_t rows, int16_t columns, uint32_t seed) {
    std::mt19937 rng(seed);
    Section s{index, kind, {}};
    for (int16_t r = 0; r < rows; ++r) {
        Pixels row(columns);
        for (int16_t c = 0; c < columns; ++c) {
            // The seed's remainder by 3 picks the pattern: 0 is one flat colour, 1 a gradient, 2
            // random values. Seed 1 at row 1, column 2 gives 0xFF010103, of which kind 8 keeps 3.
            uint32_t v = (seed % 3 == 0)   ? 0xFF102030u
                         : (seed % 3 == 1) ? 0xFF000000u + r * 0x10101u + c
                                           : rng();
            row[c] = kind == 8 ? (v & 0xFF) : v;
        }
        s.rows.push_back(row);
    }
    return s;
}

// Writes one record the way the document writer lays records out.
void write_record(const RecordSpec& spec, bool another_follows) {
    bool raw = spec.flags & kRecordRowsRaw;
    image_record* r =
        create_image_record(&file_stream, spec.rows, spec.columns, 7, spec.section_count, raw, -1);
    // A failed ASSERT returns from this helper alone; the caller goes on with its next record.
    ASSERT_NE(r, nullptr);
    r->header.version = spec.version;
    r->header.flags = spec.flags;
    // The header holds offsets of parts written after it, so zeros take its place at the start of
    // the record first.
    uint8_t placeholder[kRecordHeaderSize] = {};
    stream_write(&file_stream, placeholder, kRecordHeaderSize);
    if (!(spec.flags & kRecordNoLevelTable)) {
        uint8_t levels[256];
        for (int i = 0; i < 256; ++i)
            levels[i] = static_cast<uint8_t>(i);
        stream_write(&file_stream, levels, 256);
    }
    // One Huffman code serves all sections of the record, so a first pass counts the bytes of
    // their rows before a row is written. The kind is announced per section because it decides how
    // many bytes a row has. Raw records and those without sections have nothing to code.
    if (!raw && !spec.sections.empty()) {
        uint64_t counts[256] = {};
        for (const Section& s : spec.sections) {
            begin_record_count(r, s.kind);
            for (const Pixels& row : s.rows)
                count_row_bytes(r, row_bytes_of(row, s.kind).data(), counts);
        }
        write_record_huffman_code(r, counts);
    }
    if (spec.section_count > 0) {
        // The offset counts from the record's own start, hence the subtraction of base; in a
        // second record the stream position alone would be too large.
        r->header.section_table_offset = static_cast<uint32_t>(stream_write_position(&file_stream) - r->base);
        // Eight bytes a slot. A slot whose index no section takes stays zero, which the layout
        // test checks at index 5.
        Bytes zeros(8 * spec.section_count);
        stream_write(&file_stream, zeros.data(), static_cast<int32_t>(zeros.size()));
    }
    for (const Section& s : spec.sections) {
        begin_record_section(r, s.kind, s.index);
        for (const Pixels& row : s.rows)
            write_record_row(r, row_bytes_of(row, s.kind).data());
    }
    for (const Chunk& c : spec.chunks) {
        Handle h = NewHandle(static_cast<int32_t>(c.data.size()));
        ASSERT_NE(h, nullptr);
        // An empty vector may give a null data(), which memcpy must not be handed even for zero
        // bytes.
        if (!c.data.empty()) std::memcpy(*h, c.data.data(), c.data.size());
        Bytes name = pstr(c.name);
        // A nameless block is passed as null, not as a Pascal string of length 0. The block still
        // belongs to this function afterwards, which checks and frees it.
        write_record_resource(r, h, c.type, c.id, c.name.empty() ? nullptr : name.data());
        EXPECT_EQ(Bytes(*h, *h + c.data.size()), c.data) << "the block is given back in memory order";
        free_handle(h);
    }
    // Called for records without chunks too. finish_image_record comes last, and another_follows
    // decides whether the stored next_record_offset is nonzero.
    end_record_resources(r);
    finish_image_record(r, another_follows);
}

// Bytes rising by 3 and wrapping at 256: with seed 4, index 84 gives 256, stored as 0.
Bytes chunk_data(size_t n, uint8_t seed) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i)
        b[i] = static_cast<uint8_t>(seed + i * 3);
    return b;
}

std::vector<RecordSpec> small_document(bool raw) {
    uint16_t raw_flag = raw ? kRecordRowsRaw : 0;
    RecordSpec canvas{0x22000, static_cast<uint16_t>(kRecordCanvas | raw_flag), 5, 7, 7, {}, {}};
    canvas.sections = {make_section(0, 7, 5, 7, 2), make_section(2, 7, 5, 7, 1), make_section(3, 8, 5, 7, 5),
                       make_section(4, 8, 5, 7, 3)};
    Bytes mask(104, 0);
    mask[2] = 0x80;
    // The blocks cover the padding cases: with its length byte a 9-character name is even, an
    // 8-character one is odd, and so are 5 bytes of data. The two PCOL blocks share type and id
    // with the 6-byte one first, so a lookup has to pass over it to reach the 4-byte one.
    canvas.chunks = {{four_cc("MASK"), 1, "Mask nine", mask},
                     {four_cc("ZZZZ"), 0, "", chunk_data(5, 9)},
                     {four_cc("PCOL"), 0, "Paper Co", chunk_data(6, 1)},
                     {four_cc("PCOL"), 0, "Paper Color", {0, 0x11, 0x22, 0x33}},
                     {four_cc("NOTE"), 0, "Note Text", chunk_data(256, 4)}};
    // This record has no section table, yet seeking its section 0 must still succeed.
    RecordSpec layer{
        0x20000, static_cast<uint16_t>(0x0150 | raw_flag), 3, 4, 0, {make_section(0, 7, 3, 4, 8)}, {}};
    return {canvas, layer};
}

class ImageRecords : public StreamFixture {
  protected:
    void SetUp() override {
        StreamFixture::SetUp();
        // A failed ASSERT in SetUp keeps the test body from running, so no test starts without its
        // stream buffer.
        ASSERT_TRUE(alloc_stream_buffer(-2048));
    }

    void write_document(const std::string& name, const std::vector<RecordSpec>& records) {
        write_file_bytes(name, {});
        ASSERT_TRUE(open_into(&file_stream, name, fsRdWrPerm));
        open_write_stream(&file_stream, 0, 1);
        for (size_t i = 0; i < records.size(); ++i)
            write_record(records[i], i + 1 < records.size());
        // Flushing first sends out the bytes still buffered, so the error checked next covers them
        // too.
        stream_flush(&file_stream);
        EXPECT_EQ(file_stream.error, 0);
        close_stream(&file_stream);
    }

    // Leaves file_stream open; the calling test closes it.
    void open_for_reading(const std::string& name) {
        ASSERT_TRUE(open_into(&file_stream, name, fsRdPerm));
        open_read_stream(&file_stream, 0, 1, 0);
    }

    // Reads every record the way the document reader does and checks it against what was written.
    void check_document(const std::vector<RecordSpec>& records) {
        int32_t base = 0;
        for (size_t i = 0; i < records.size(); ++i) {
            const RecordSpec& spec = records[i];
            image_record* r = open_image_record(&file_stream, 256, base);
            ASSERT_NE(r, nullptr) << "record " << i;
            EXPECT_EQ(r->header.version, spec.version);
            EXPECT_EQ(r->header.flags, spec.flags);
            EXPECT_EQ(r->rows, spec.rows);
            EXPECT_EQ(r->columns, spec.columns);
            EXPECT_EQ(r->header.huffman_entries != 0, !(spec.flags & kRecordRowsRaw));
            for (const Section& s : spec.sections) {
                ASSERT_TRUE(seek_record_section(r, s.index)) << "section " << s.index;
                EXPECT_EQ(r->pixel_kind, s.kind);
                for (const Pixels& row : s.rows) {
                    // Four spare bytes of 0xEE follow the widest row. For a kind 8 row of 7
                    // columns the buffer has 32 bytes, 7 are written and out[7] must still be
                    // 0xEE.
                    Bytes out(spec.columns * 4 + 4, 0xEE);
                    ASSERT_EQ(read_record_row(r, out.data()), 0);
                    Bytes expected = row_bytes_of(row, s.kind);
                    ASSERT_EQ(Bytes(out.begin(), out.begin() + expected.size()), expected)
                        << "section " << s.index;
                    EXPECT_EQ(out[expected.size()], 0xEE);
                }
                int32_t at = stream_position(&file_stream);
                // The rows are used up, so the call must return 1 before it touches its buffer,
                // which is why null can be passed.
                EXPECT_EQ(read_record_row(r, nullptr), 1);
                EXPECT_EQ(stream_position(&file_stream), at) << "the stream is not touched";
            }
            for (const Chunk& c : spec.chunks) {
                // The lookup for this type and id is expected to give the 4-byte block, so the
                // other one cannot be fetched and compared.
                if (c.type == four_cc("PCOL") && c.data.size() != 4) continue;
                uint8_t name[256];
                int32_t position = 0;
                Handle h = find_record_resource(r, c.type, c.id, name, &position);
                ASSERT_NE(h, nullptr);
                EXPECT_EQ(Bytes(*h, *h + get_handle_size(h)), c.data);
                EXPECT_EQ(pstring_text(name), c.name);
                EXPECT_GT(position, base);
                free_handle(h);
            }
            EXPECT_EQ(find_record_resource(r, four_cc("ABSN"), 0, nullptr, nullptr), nullptr);
            // The next offset counts from this record's start, so the bases add up from record to
            // record; the last one stores 0.
            base += static_cast<int32_t>(r->header.next_record_offset);
            EXPECT_EQ(r->header.next_record_offset == 0, i + 1 == records.size());
            close_image_record(r);
        }
    }
};

TEST_F(ImageRecords, CodedAndRawDocumentsRoundTrip) {
    for (bool raw : {false, true}) {
        std::vector<RecordSpec> doc = small_document(raw);
        write_document("doc.riff", doc);
        open_for_reading("doc.riff");
        check_document(doc);
        close_stream(&file_stream);
    }
}

TEST_F(ImageRecords, TheFileLayoutHoldsItsOffsetsAndSizes) {
    // Raw rows have a fixed size, so the offsets below can be worked out by hand.
    std::vector<RecordSpec> doc = small_document(true);
    write_document("doc.riff", doc);
    Bytes f = read_file_bytes("doc.riff");
    auto u16 = [&](size_t at) { return (f[at] << 8) | f[at + 1]; };
    auto u32 = [&](size_t at) { return uint32_t(u16(at)) << 16 | u16(at + 2); };
    EXPECT_EQ(u16(34), 0) << "raw records carry no Huffman table";
    uint32_t s0 = u32(14), s2 = u32(22);
    // Header 64, level table 256 and seven slots of 8 make 376. Section 2 follows section 0
    // directly, as nothing was written for index 1, so s2 is 376 + 140 = 516.
    EXPECT_EQ(s0, 64u + 256 + 7 * 8);
    EXPECT_EQ(s2 - s0, 5u * 7 * 4) << "raw rows are 4 bytes a pixel";
    EXPECT_EQ(u32(s0), doc[0].sections[0].rows[0][0]) << "big-endian top, red, green, blue";
    size_t table = u32(26);
    // Slot 3 starts 24 bytes into the table, with its kind in the first two bytes and its offset
    // from byte 4.
    EXPECT_EQ(u16(table + 8 * 3), 8);
    EXPECT_NE(u32(table + 8 * 3 + 4), 0u);
    EXPECT_EQ(u32(table + 8 * 5 + 4), 0u) << "unused index";
    size_t chunk = u32(52);
    EXPECT_EQ(chunk % 2, 0u);
    EXPECT_EQ(u16(chunk + 16), 10) << "\"Mask nine\": length byte and 9 characters";
    // A block starts with its whole size: 18 fixed bytes, 10 of name and 104 of data make 132.
    // Adding that reaches the next block.
    EXPECT_EQ(u32(chunk), 18u + 10 + 104);
    chunk += u32(chunk);
    // The length field keeps the true 5 while the block's size counts 6, so the pad byte can be
    // told from the data.
    EXPECT_EQ(u32(chunk + 12), 5u);
    EXPECT_EQ(u32(chunk), 18u + 6) << "odd data is padded";
    chunk += u32(chunk);
    EXPECT_EQ(u16(chunk + 16), 10) << "\"Paper Co\": length byte, 8 characters and a pad byte";
    EXPECT_EQ(u16(chunk + 10), 28);
    // The first record starts at 0, so its next offset is also a file position. The second record
    // is the last and holds 0 in the same field.
    size_t next = u32(56);
    EXPECT_EQ(next % 2, 0u);
    EXPECT_EQ(u32(next), 0x20000u);
    EXPECT_EQ(u32(next + 56), 0u);
}

TEST_F(ImageRecords, AOnePixelCanvasCodesItsRowInSixBytes) {
    RecordSpec canvas{0x22000, kRecordCanvas, 1, 1, 5, {make_section(0, 7, 1, 1, 2)}, {}};
    write_document("one.riff", {canvas});
    Bytes f = read_file_bytes("one.riff");
    // The low half of the 32-bit offset at byte 14 is enough for a file this small.
    size_t s0 = (f[16] << 8) | f[17];
    EXPECT_EQ((f[s0 + 2] << 8) | f[s0 + 3], 6);
    // The row's length field says 6 and the file ends 6 bytes after the row starts, so the length
    // counts the field itself and nothing follows the row.
    EXPECT_EQ(f.size(), s0 + 6);
    open_for_reading("one.riff");
    check_document({canvas});
    close_stream(&file_stream);
}

TEST_F(ImageRecords, OneColumnMaskSectionsRoundTrip) {
    // With one column a kind 8 row is a single byte. Gradient seed 7 makes that byte the row
    // number, so swapped rows would show.
    RecordSpec canvas{
        0x22000, kRecordCanvas, 4, 1, 6, {make_section(0, 7, 4, 1, 2), make_section(3, 8, 4, 1, 7)}, {}};
    write_document("thin.riff", {canvas});
    open_for_reading("thin.riff");
    check_document({canvas});
    close_stream(&file_stream);
}

TEST_F(ImageRecords, SectionsAndBareRecordsFollowTheVersion) {
    // group has no rows, columns or sections and carries one block; seeking in it must fail while
    // the block is still found.
    RecordSpec group{0x20000, 0x0110, 0, 0, 0, {}, {{four_cc("NOTE"), 0, "Note Text", chunk_data(256, 2)}}};
    RecordSpec old{
        0x20000, kRecordCanvas, 2, 3, 6, {make_section(0, 7, 2, 3, 1), make_section(3, 8, 2, 3, 4)}, {}};
    write_document("old.riff", {group, old});
    open_for_reading("old.riff");
    image_record* g = open_image_record(&file_stream, 256, 0);
    ASSERT_NE(g, nullptr);
    EXPECT_FALSE(seek_record_section(g, 0));
    EXPECT_EQ(read_record_row(g, nullptr), 1);
    Handle h = find_record_resource(g, four_cc("NOTE"), 0, nullptr, nullptr);
    EXPECT_NE(h, nullptr);
    free_handle(h);
    int32_t next = static_cast<int32_t>(g->header.next_record_offset);
    close_image_record(g);
    image_record* r = open_image_record(&file_stream, 256, next);
    ASSERT_NE(r, nullptr);
    EXPECT_NE(r->header.section_table_offset, 0u);
    EXPECT_TRUE(seek_record_section(r, 0));
    // Slot 3 was written here, and the canvas records of 0x22000 do find theirs, so the refusal
    // rests on the version. Index 1 fails for another reason: no section was written there.
    EXPECT_FALSE(seek_record_section(r, 3)) << "version 0x20000 has no extended sections";
    EXPECT_FALSE(seek_record_section(r, 1));
    close_image_record(r);
    close_stream(&file_stream);
}

TEST_F(ImageRecords, GreyRowsAreInvertedAndLevelsRescaled) {
    RecordSpec grey{0x22000, static_cast<uint16_t>(kRecordRowsRaw | kRecordNoLevelTable), 1, 4, 0, {}, {}};
    // Kind 8 makes the writer store one byte a pixel. The patch below changes the record's kind,
    // after which the reader must widen those bytes to 32-bit pixels.
    grey.sections = {Section{0, 8, {{0, 1, 128, 255}}}};
    write_document("grey.riff", {grey});
    std::fstream f(path("grey.riff"), std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(11);
    f.put(0); // pixel kind 0
    f.close();
    // The expected values are 255 minus the stored byte, scaled to wanted - 1 and cut to a whole
    // number. Stored 1 is 254 at 256 levels; at 16 levels 254 * 15 / 255 = 14.9 gives 14, where a
    // shift by 4 bits would give 15.
    struct Case {
        int16_t wanted;
        Pixels expected;
    } cases[] = {{256, {0xFFFFFFFF, 0xFFFEFEFE, 0xFF7F7F7F, 0xFF000000}},
                 {16, {0xFF0F0F0F, 0xFF0E0E0E, 0xFF070707, 0xFF000000}}};
    for (const Case& c : cases) {
        open_for_reading("grey.riff");
        image_record* r = open_image_record(&file_stream, c.wanted, 0);
        ASSERT_NE(r, nullptr);
        ASSERT_TRUE(seek_record_section(r, 0));
        Pixels out(4);
        ASSERT_EQ(read_record_row(r, out.data()), 0);
        EXPECT_EQ(out, c.expected) << c.wanted << " levels";
        close_image_record(r);
        close_stream(&file_stream);
    }
}

TEST_F(ImageRecords, DamagedHeadersAndTablesAreRefused) {
    RecordSpec canvas{0x22000, kRecordCanvas, 2, 3, 5, {make_section(0, 7, 2, 3, 2)}, {}};
    write_document("good.riff", {canvas});
    Bytes good = read_file_bytes("good.riff");
    // Each patch overwrites big-endian bytes of the good file: rows at 4, columns at 6, levels at
    // 12, table entries at 34, where {1, 0xF0} reads as 496. The Huffman table itself follows
    // header and level table, at 64 + 256 = 320.
    struct Patch {
        const char* what;
        size_t at;
        Bytes bytes;
    } patches[] = {
        {"one level", 12, {0, 1}},
        {"257 levels", 12, {1, 1}},
        {"negative rows", 4, {0xFF, 0xFF}},
        {"no columns", 6, {0, 0}},
        {"512 table entries", 34, {2, 0}},
        {"no table and no default table", 34, {0, 0}},
        {"table longer than the file", 34, {1, 0xF0}},
        {"table child out of range", 64 + 256 + 2, {0x7F, 0xFC}},
    };
    for (const Patch& p : patches) {
        Bytes bad = good;
        std::copy(p.bytes.begin(), p.bytes.end(), bad.begin() + p.at);
        write_file_bytes("bad.riff", bad);
        open_for_reading("bad.riff");
        image_record* r = open_image_record(&file_stream, 256, 0);
        EXPECT_EQ(r, nullptr) << p.what;
        // r is null when the refusal works, so closing has to accept null.
        close_image_record(r);
        close_stream(&file_stream);
    }
    // These are the unpatched bytes, so the wanted level count is the reason for refusal under
    // test.
    write_file_bytes("bad.riff", good);
    open_for_reading("bad.riff");
    EXPECT_EQ(open_image_record(&file_stream, 1, 0), nullptr) << "one wanted level";
    close_stream(&file_stream);
}

// Reads everything a document reader would touch; the answers may be failures but nothing may crash.
void read_everything(int32_t& rows_read) {
    int32_t base = 0;
    // At most four records are read, so a damaged next offset that leads back to an earlier record
    // cannot loop for ever.
    for (int record = 0; record < 4; ++record) {
        image_record* r = open_image_record(&file_stream, 256, base);
        if (!r) return;
        for (int16_t n = 0; n < 8; ++n) {
            if (!seek_record_section(r, n)) continue;
            Pixels out(r->columns + 4);
            while (read_record_row(r, out.data()) == 0)
                ++rows_read;
        }
        for (uint32_t type : {four_cc("MASK"), four_cc("ZZZZ"), four_cc("PCOL"), four_cc("NOTE")}) {
            uint8_t name[256];
            // A failed lookup gives null, which goes straight to free_handle. The ids are those
            // small_document writes.
            free_handle(find_record_resource(r, type, type == four_cc("MASK") ? 1 : 0, name, nullptr));
        }
        // Taken before close_image_record, after which r must not be used.
        uint32_t next = r->header.next_record_offset;
        close_image_record(r);
        if (next == 0) return;
        base += static_cast<int32_t>(next);
    }
}

TEST_F(ImageRecords, TruncatedAndCorruptedFilesFailCleanly) {
    for (bool raw : {false, true}) {
        std::vector<RecordSpec> doc = small_document(raw);
        write_document("doc.riff", doc);
        Bytes good = read_file_bytes("doc.riff");
        // Tries each length from an empty file to one byte short. Nothing is compared; the reads
        // just have to return.
        for (size_t length = 0; length < good.size(); ++length) {
            // A fresh file each time: rewriting a file in place makes the file system flush it on close.
            std::filesystem::remove(path("cut.riff"));
            write_file_bytes("cut.riff", Bytes(good.begin(), good.begin() + length));
            open_for_reading("cut.riff");
            int32_t rows = 0;
            read_everything(rows);
            close_stream(&file_stream);
        }
        std::mt19937 rng(raw ? 77 : 20261217);
        for (int trial = 0; trial < 400; ++trial) {
            Bytes bad = good;
            int flips = 1 + static_cast<int>(rng() % 4);
            // XOR with 1 to 255 changes the byte it hits, though two hits on one byte can cancel
            // out. The fixed seeds make a failing trial repeat.
            for (int i = 0; i < flips; ++i)
                bad[rng() % bad.size()] ^= static_cast<uint8_t>(1 + rng() % 255);
            std::filesystem::remove(path("flip.riff"));
            write_file_bytes("flip.riff", bad);
            open_for_reading("flip.riff");
            int32_t rows = 0;
            read_everything(rows);
            close_stream(&file_stream);
        }
    }
}

} // namespace
