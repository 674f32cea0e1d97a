/*
 * Checks the coding of picture rows in both directions: rows are prepared as deltas from what came
 * before, coded as Huffman bits, run-length packets or raw bytes, then decoded and their deltas
 * undone. The faster routines are held against plain ones or against a slow coder written out
 * here, and fixed byte strings pin down the coded form. The Huffman tree, codes and decode table
 * are shared state, so a code must be built before a row is coded or decoded with it and lasts
 * until the next build. Damaged rows and tables have to be refused without a write past the output
 * row.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <vector>

#include "FileFormats/row_coding.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Output buffers for one row. Codes are at most 31 bits long, so four bytes for each row byte hold
// the Huffman form, with 8 to spare for the header and padding. The run-length buffer is twice the
// row capacity and more, since that form can come out longer than the row.
struct Coder {
    explicit Coder(int32_t row_bytes)
        : huffman(row_bytes * 4 + 8), rle(coded_row_capacity(row_bytes) * 2 + 16) {}
    Bytes huffman, rle;
};

// With huffman_ready false no Huffman code need have been built, and the row is coded without one.
Bytes encode(const Bytes& prepared, bool huffman_ready) {
    Coder c(static_cast<int32_t>(prepared.size()));
    const uint8_t* chosen = nullptr;
    int32_t n = encode_row(prepared.data(), static_cast<int32_t>(prepared.size()), huffman_ready,
                           c.huffman.data(), c.rle.data(), &chosen);
    // encode_row points chosen at the winning form, which may lie in the coder's own buffers, so
    // the bytes are copied out before the coder goes away.
    return Bytes(chosen, chosen + n);
}

// Builds the code for the counts and makes the decode table ready for reading, as a reader would.
void build_code(uint64_t counts[256]) {
    // The order is fixed: the tree gives the root, and both the codes and the decode table are
    // made from that root. A failed ASSERT here leaves only this helper, and the calling test goes
    // on.
    int16_t root = build_huffman_tree(counts);
    assign_huffman_codes(root);
    int16_t entries = build_huffman_decode_table(root);
    ASSERT_TRUE(finish_huffman_decode_table(entries));
}

// The vector roads of the row preparation and of its undoing against the plain ones, byte for byte, the
// previous rows too: rows of pixels and of bytes on both sides of the sixteen a step, the first row of a
// record and those after it, with every byte value.
TEST(RowCoding, PreparedRowsMatchThePlainForm) {
    std::mt19937 random(11);
    for (bool four : {true, false})
        for (int32_t units : {1, 2, 3, 4, 5, 15, 16, 17, 31, 32, 33, 64, 257, 2055}) {
            SCOPED_TRACE(testing::Message() << (four ? "pixels " : "bytes ") << units);
            const int32_t row_bytes = four ? 4 * units : units;
            // Each buffer has 16 bytes beyond the row with a known fill. Whole vectors are
            // compared, so a fast form that leaves other bytes than the plain one in that tail
            // fails as well.
            Bytes fast_previous(size_t(row_bytes) + 16, 0x5A), plain_previous = fast_previous;
            Bytes fast_read(size_t(row_bytes) + 16, 0x3C), plain_read = fast_read;
            for (int r = 0; r < 4; ++r) {
                std::vector<uint32_t> row(size_t(units + 4));
                // The last of the four rows repeats one pixel value throughout; the others are
                // noise.
                for (uint32_t& p : row)
                    p = r == 3 ? 0xFF000000u : uint32_t(random());
                Bytes fast(size_t(row_bytes) + 16, 0xA5), plain = fast;
                prepare_coded_row(row.data(), four, row_bytes, r == 0, fast_previous.data(), fast.data());
                prepare_coded_row_plain(row.data(), four, row_bytes, r == 0, plain_previous.data(),
                                        plain.data());
                ASSERT_EQ(fast, plain) << "row " << r;
                ASSERT_EQ(fast_previous, plain_previous) << "row " << r;
                // Undoing works in place, so the prepared row is copied first. The plain form then
                // undoes its own buffer, which is not needed again.
                Bytes undone = fast;
                undo_row_deltas(undone.data(), row_bytes, r == 0, fast_read.data());
                undo_row_deltas_plain(plain.data(), row_bytes, r == 0, plain_read.data());
                ASSERT_EQ(undone, plain) << "row " << r;
                ASSERT_EQ(fast_read, plain_read) << "row " << r;
            }
        }
}

// Run-length packets as the coding is stated, one byte a step: after the first byte, four or more equal
// bytes make runs, everything else literals, in packets of up to 256 bytes; padded to an even length.
Bytes stated_run_length(const Bytes& row) {
    // The header is the method, the row's first byte as it is, and two bytes for the total length,
    // filled in at the end.
    Bytes out = {uint8_t(kRowMethodRunLength), row[0], 0, 0};
    auto packets = [&](int kind, size_t from, size_t count) {
        for (; count > 0;) {
            // The count is stored less one, so a full packet of 256 fits in a byte as 255.
            const size_t n = std::min<size_t>(count, 256);
            out.push_back(uint8_t(kind));
            out.push_back(uint8_t(n - 1));
            if (kind == 0)
                out.insert(out.end(), row.begin() + long(from), row.begin() + long(from + n));
            else
                out.push_back(row[from]);
            from += n;
            count -= n;
        }
    };
    // The bound is tested first, so the comparisons never read beyond the row. Near the end, fewer
    // than four bytes left can never count as a run.
    auto four_at = [&](size_t j) {
        return j + 4 <= row.size() && row[j] == row[j + 1] && row[j] == row[j + 2] && row[j] == row[j + 3];
    };
    size_t i = 1;
    while (i < row.size()) {
        size_t j = i + 1;
        if (four_at(i)) {
            while (j < row.size() && row[j] == row[i])
                ++j;
            packets(1, i, j - i);
        } else {
            // A literal takes at least four bytes before a run is looked for again. With 1 and
            // then seven 7s left, the literal is 1, 7, 7, 7 and the run is the last four 7s. Fewer
            // than four bytes left all go into the literal.
            j = row.size() - i < 4 ? row.size() : i + 4;
            while (j < row.size() && !four_at(j))
                ++j;
            packets(0, i, j - i);
        }
        i = j;
    }
    // The padding comes before the length is written, because the length counts it. The high byte
    // of the length is stored first.
    if (out.size() % 2) out.push_back(0);
    out[2] = uint8_t(out.size() >> 8);
    out[3] = uint8_t(out.size());
    return out;
}

// The run-length coder against the coding as stated, over rows of noise with runs planted at every
// distance from each other and from the ends, on both sides of the sixteen places the coder tests at once.
TEST(RowCoding, RunLengthRowsAreCodedAsStated) {
    std::mt19937 random(5);
    for (int32_t length : {1, 2, 4, 5, 8, 19, 20, 21, 35, 64, 300, 1000}) {
        for (int trial = 0; trial < 40; ++trial) {
            Bytes row(static_cast<size_t>(length));
            // About a third of the bytes are 7, so short stretches of equal bytes, just below and
            // above the four that make a run, turn up on their own.
            for (uint8_t& b : row)
                b = uint8_t(random() % 3 == 0 ? 7 : random());
            for (int runs = int(random() % 4); runs > 0; --runs) {
                // A planted run is 3 to 42 bytes long and is cut at the row's end; it may also
                // begin at the first byte, which goes into the header and not into a packet.
                const size_t at = random() % row.size(), n = 3 + random() % 40;
                for (size_t k = at; k < std::min(row.size(), at + n); ++k)
                    row[k] = 9;
            }
            SCOPED_TRACE(testing::Message() << "length " << length << ", trial " << trial);
            Bytes got(size_t(coded_row_capacity(length) * 2 + 16));
            const int32_t n = rle_encode_row(row.data(), length, got.data());
            got.resize(size_t(n));
            ASSERT_EQ(got, stated_run_length(row));
        }
    }
}

TEST(RowCoding, ALongRunCodesAsFullAndLastPackets) {
    Bytes row(1000, 0x5A);
    Bytes coded = encode(row, false);
    // The first byte is in the header, which leaves 999: three packets of 256 and one of 231,
    // stored as 255 three times and 230. The total is 4 + 4 * 3 = 16.
    Bytes expected = {2, 0x5A, 0, 16, 1, 255, 0x5A, 1, 255, 0x5A, 1, 255, 0x5A, 1, 230, 0x5A};
    EXPECT_EQ(coded, expected);
}

TEST(RowCoding, RunLengthPacketsSplitLiteralsAndRuns) {
    // In the first case the header takes 4 bytes and the literal 2 + 3, making 9, so a zero pads
    // it to 10. Three equal bytes stay a literal, as the 6s show. A row of one byte is all header,
    // with length 4.
    struct Case {
        Bytes row;
        Bytes expected;
    } cases[] = {
        {{9, 1, 2, 3}, {2, 9, 0, 10, 0, 2, 1, 2, 3, 0}},
        {{9, 4, 4, 4, 4, 1, 2, 3, 5, 7, 7, 7, 7, 7}, {2, 9, 0, 16, 1, 3, 4, 0, 3, 1, 2, 3, 5, 1, 4, 7}},
        {{9, 6, 6, 6}, {2, 9, 0, 10, 0, 2, 6, 6, 6, 0}},
        {{9}, {2, 9, 0, 4}},
    };
    for (const Case& c : cases) {
        Coder coder(static_cast<int32_t>(c.row.size()));
        int32_t n = rle_encode_row(c.row.data(), static_cast<int32_t>(c.row.size()), coder.rle.data());
        EXPECT_EQ(Bytes(coder.rle.begin(), coder.rle.begin() + n), c.expected);
    }
}

TEST(RowCoding, RowsThatDoNotShrinkAreStoredRawAtTheCapacity) {
    // 7 is odd, so i * 7 + 3 takes each of the 256 byte values once and no two neighbours are
    // equal. Run-length coding would need 4 + 2 + 255 bytes, padded to 262, which is more than the
    // 260 of the raw form.
    Bytes row(256);
    for (int i = 0; i < 256; ++i)
        row[i] = static_cast<uint8_t>(i * 7 + 3);
    uint64_t counts[256] = {};
    counts[0] = 100000; // everything else gets a code longer than 8 bits
    for (uint8_t b : row)
        ++counts[b];
    build_code(counts);
    Bytes coded = encode(row, true);
    ASSERT_EQ(coded.size(), 260u);
    EXPECT_EQ(coded[0], kRowMethodRaw);
    EXPECT_EQ(coded[1], row[0]);
    EXPECT_EQ((coded[2] << 8) | coded[3], 260);
    Bytes out(256);
    ASSERT_EQ(decode_row(coded.data(), 260, out.data(), 256), 0);
    EXPECT_EQ(out, row);
}

// Rows of several shapes go through the deltas and whichever coding wins, and come back unchanged.
TEST(RowCoding, EveryCodingRoundTripsWithItsDeltas) {
    std::mt19937 rng(42);
    // Counts the rows by the method byte they start with. The check at the end makes sure that all
    // three methods were really used, since the round trips alone would pass without that.
    int methods_seen[3] = {};
    for (int32_t columns : {1, 2, 3, 7, 64, 301}) {
        for (bool four : {false, true}) {
            int32_t row_bytes = four ? columns * 4 : columns;
            std::vector<Bytes> rows;
            for (int r = 0; r < 8; ++r) {
                Bytes row(row_bytes);
                for (int32_t i = 0; i < row_bytes; ++i) {
                    // Rows 0 to 5 go twice through noise, smooth and skewed; rows 6 and 7 are both
                    // flat.
                    switch (r < 6 ? r % 3 : 3) {
                    case 0:
                        row[i] = static_cast<uint8_t>(rng());
                        break; // noise
                    case 1:
                        row[i] = static_cast<uint8_t>(i / 9);
                        break; // smooth
                    case 2:
                        row[i] = static_cast<uint8_t>(rng() % 3 ? 0 : 200);
                        break; // skewed
                    default:
                        row[i] = 77; // flat, twice, so the second codes as runs of zero
                    }
                }
                rows.push_back(row);
            }
            uint64_t counts[256] = {};
            Bytes previous(row_bytes + 16), prepared(row_bytes + 16);
            // First pass: the code has to be built from the counts of all prepared rows before any
            // of them is coded. The second pass prepares the rows again in the same order, and r
            // == 0 starts the deltas afresh.
            for (size_t r = 0; r < rows.size(); ++r) {
                prepare_coded_row(rows[r].data(), four, row_bytes, r == 0, previous.data(), prepared.data());
                for (int32_t i = 0; i < row_bytes; ++i)
                    ++counts[prepared[i]];
            }
            build_code(counts);
            // The reading side keeps its own previous row, built only from what it has decoded, as
            // a reader without the original rows would.
            Bytes read_previous(row_bytes + 16);
            for (size_t r = 0; r < rows.size(); ++r) {
                prepare_coded_row(rows[r].data(), four, row_bytes, r == 0, previous.data(), prepared.data());
                // The buffer has 16 bytes more than the row, so it is cut to the row before
                // coding.
                Bytes coded = encode(Bytes(prepared.begin(), prepared.begin() + row_bytes), true);
                ASSERT_LE(coded.size(), static_cast<size_t>(coded_row_capacity(row_bytes)));
                ASSERT_EQ(coded.size() % 2, 0u);
                ++methods_seen[coded[0]];
                Bytes decoded(row_bytes);
                ASSERT_EQ(
                    decode_row(coded.data(), static_cast<int32_t>(coded.size()), decoded.data(), row_bytes),
                    0);
                undo_row_deltas(decoded.data(), row_bytes, r == 0, read_previous.data());
                Bytes expected = rows[r];
                if (four) { // the decoded row is planar: all first bytes of the pixels, then the second ...
                    const auto* px = reinterpret_cast<const uint32_t*>(rows[r].data());
                    // Plane p takes the byte shifted down by 24 - 8 * p, highest first. With 3
                    // columns, the bytes of pixel 0 go to places 0, 3, 6 and 9.
                    for (int32_t i = 0; i < columns; ++i)
                        for (int p = 0; p < 4; ++p)
                            expected[p * columns + i] = static_cast<uint8_t>(px[i] >> (24 - 8 * p));
                }
                ASSERT_EQ(decoded, expected) << columns << " columns, row " << r;
            }
        }
    }
    for (int m = 0; m < 3; ++m)
        EXPECT_GT(methods_seen[m], 0) << "method " << m;
}

TEST(RowCoding, CodesLongerThan31BitsFallBack) {
    uint64_t counts[256] = {};
    uint64_t a = 1, b = 1;
    // Each new count is about the sum of all the smaller ones, so every step of the tree adds one
    // level. Forty symbols reach a depth of 39, beyond the 31 bits a code may have.
    for (int i = 0; i < 40; ++i) { // Fibonacci counts make the deepest possible tree
        counts[i] = a;
        uint64_t c = a + b;
        a = b;
        b = c;
    }
    build_code(counts);
    EXPECT_EQ(huffman_nodes[0].flags & kHuffmanLengthMask, 0) << "too deep for a code";
    // The row holds 0, 1 and 2, which lie among the deepest leaves, so it cannot be written in
    // Huffman codes and another method has to take it.
    Bytes row = {5, 0, 0, 0, 1, 2, 3, 39, 38};
    Bytes coded = encode(row, true);
    EXPECT_NE(coded[0], kRowMethodHuffman);
    Bytes out(row.size());
    ASSERT_EQ(decode_row(coded.data(), static_cast<int32_t>(coded.size()), out.data(),
                         static_cast<int32_t>(row.size())),
              0);
    EXPECT_EQ(out, row);
}

TEST(RowCoding, DamagedRowsAreRefused) {
    uint64_t counts[256] = {};
    counts[7] = 10;
    counts[8] = 3;
    build_code(counts);
    // The first row byte comes from the header, so a row of 4 has room for 3 more: the run count 5
    // means 6 bytes and the literal count 4 means 5, both too many. In the Huffman case 16 bits
    // remain, and with at least one bit a code they cannot give the 39 bytes still wanted.
    struct Case {
        const char* what;
        Bytes coded;
        int32_t row_bytes;
    } cases[] = {
        {"unknown method", {3, 0, 0, 6, 0, 0}, 3},
        {"raw row shorter than the row", {1, 0, 0, 6, 1, 2}, 4},
        {"run past the row", {2, 0, 0, 8, 1, 5, 9, 0}, 4},
        {"literal past the row", {2, 0, 0, 8, 0, 4, 1, 2}, 4},
        {"literal past the bytes", {2, 0, 0, 8, 0, 1, 1, 0}, 5},
        {"bad packet kind", {2, 0, 0, 8, 5, 0, 1, 0}, 2},
        {"packets end early", {2, 0, 0, 6, 1, 0}, 4},
        {"huffman bits end early", {0, 0, 0, 6, 0xFF, 0xFF}, 40},
    };
    for (const Case& c : cases) {
        // One byte more than the row, filled with 0xEE, shows whether a refused row was written
        // past its end.
        Bytes out(c.row_bytes + 1, 0xEE);
        EXPECT_EQ(decode_row(c.coded.data(), static_cast<int32_t>(c.coded.size()), out.data(), c.row_bytes),
                  2)
            << c.what;
        EXPECT_EQ(out[c.row_bytes], 0xEE) << c.what << ": wrote past the row";
    }
}

TEST(RowCoding, DecodeTablesAreCheckedBeforeUse) {
    // Fills the shared table from the start and returns the verdict of
    // finish_huffman_decode_table, which also rewrites leaf entries, as the last case shows.
    auto load = [](std::vector<std::pair<int16_t, int16_t>> entries) {
        for (size_t i = 0; i < entries.size(); ++i) {
            huffman_decode_table[i][0] = entries[i].first;
            huffman_decode_table[i][1] = entries[i].second;
        }
        return finish_huffman_decode_table(static_cast<int16_t>(entries.size()));
    };
    // A child with the top bit set is a leaf and holds its byte value in the low bits. Other
    // children are byte offsets into the table: an entry is two int16_t, so 4 means entry 1 and 8
    // means entry 2.
    const int16_t leaf_a = static_cast<int16_t>(0x8000 | 'a');
    const int16_t leaf_b = static_cast<int16_t>(0x8000 | 'b');
    EXPECT_TRUE(load({{leaf_a, 4}, {leaf_b, leaf_a}}));
    EXPECT_FALSE(load({{leaf_a, 8}, {leaf_b, leaf_a}})) << "child beyond the entries";
    // 6 falls in the middle of entry 1, as offsets have to be multiples of 4.
    EXPECT_FALSE(load({{leaf_a, 6}, {leaf_b, leaf_a}})) << "child not on an entry";
    EXPECT_FALSE(load({{leaf_a, 4}, {0, leaf_a}})) << "cycle back to the root";
    // Entry 1 leads to entry 2 by the offset 8, and entry 2 leads back to entry 1 by the offset 4,
    // so a walk down that side would never reach a leaf.
    EXPECT_FALSE(load({{4, 4}, {8, leaf_a}, {4, leaf_b}})) << "cycle below the root";
    EXPECT_FALSE(load({{-1, 'a'}})) << "the root cannot be a leaf";
    EXPECT_FALSE(load({})) << "no entries";

    // Explicit leaf entries are folded into the entries that refer to them.
    ASSERT_TRUE(load({{4, 8}, {-1, 'x'}, {-1, 'y'}}));
    EXPECT_EQ(huffman_decode_table[0][0], static_cast<int16_t>(0x8000 | 'x'));
    EXPECT_EQ(huffman_decode_table[0][1], static_cast<int16_t>(0x8000 | 'y'));
    // The header gives 'q', then the bits 0, 1, 1 give x, y, y: a 0 bit takes the first child and
    // a 1 bit the second. The row is full after those three, and the remaining bits are not read
    // as codes.
    Bytes coded = {0, 'q', 0, 6, 0b01100000, 0};
    Bytes out(4);
    ASSERT_EQ(decode_row(coded.data(), 6, out.data(), 4), 0);
    EXPECT_EQ(out, (Bytes{'q', 'x', 'y', 'y'}));
}

} // namespace
