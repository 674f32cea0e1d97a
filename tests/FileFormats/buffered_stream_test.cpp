/*
 * Checks buffered file streams: one shared buffer is divided into slots, and a stream reads or
 * writes its file through one slot. The transfer tests allocate the buffer, open a file into a
 * stream record, open that record for reading or writing on a slot, then compare the bytes moved
 * with a known pattern. A second allocation leaves the first in place, so the small sizes asked
 * for here hold only when no earlier buffer is still allocated. The last test covers file blocks,
 * which are opened by name and used without a stream.
 */
#include <random>

#include "stream_fixture.h"

namespace {

// The same n and seed give the same bytes on every run, so a failing comparison can be repeated.
Bytes pattern_bytes(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& v : b)
        v = static_cast<uint8_t>(rng());
    return b;
}

using BufferedStream = StreamFixture;

// In these rows a negative request is a size in bytes that comes back as a multiple of 512 and at
// least 1024: 5000 gives 9 * 512 = 4608, while 1000 and 100 give 1024. Both 0 and 256 give 65536.
TEST_F(BufferedStream, BufferSizesFollowTheRequestAndStayUntilFreed) {
    struct Case {
        int32_t request;
        int32_t size;
    } cases[] = {{-1000, 1024}, {256, 65536}, {0, 65536}, {-5000, 4608}, {-100, 1024}, {-8192, 8192}};
    for (const Case& c : cases) {
        ASSERT_TRUE(alloc_stream_buffer(c.request));
        EXPECT_EQ(stream_buffer_size, c.size) << c.request;
        EXPECT_TRUE(alloc_stream_buffer(-2048));
        EXPECT_EQ(stream_buffer_size, c.size) << "a second request changes nothing";
        free_stream_buffer();
        EXPECT_EQ(stream_buffer, nullptr);
        EXPECT_EQ(stream_buffer_size, 0);
    }
}

// 65536 bytes over 3 slots is 21845 each, cut to 21 whole kilobytes, 21504. Slots count from zero,
// so slot 2 begins 43008 bytes into the buffer.
TEST_F(BufferedStream, SlotsDivideTheBufferInWholeKilobytes) {
    ASSERT_TRUE(alloc_stream_buffer(0));
    buffered_stream s{};
    open_write_stream(&s, 2, 3);
    EXPECT_EQ(s.slot_size, 21504);
    EXPECT_EQ(s.buffer_start, stream_buffer + 2 * 21504);
    EXPECT_EQ(s.available, 21504);
}

TEST_F(BufferedStream, WritesOfAnySizeLandInOrder) {
    ASSERT_TRUE(alloc_stream_buffer(-1024));
    // The single slot holds 1024 bytes, so the sizes fall below, on and just above its edge, and
    // 4000 passes through several slots in one call.
    for (int32_t piece : {1, 3, 500, 1023, 1024, 1025, 4000}) {
        write_file_bytes("w.bin", {});
        buffered_stream s{};
        ASSERT_TRUE(open_into(&s, "w.bin", fsRdWrPerm));
        open_write_stream(&s, 0, 1);
        Bytes data = pattern_bytes(5000, piece);
        for (size_t at = 0; at < data.size(); at += piece) {
            int32_t n = std::min<int32_t>(piece, static_cast<int32_t>(data.size() - at));
            stream_write(&s, data.data() + at, n);
            // The position includes bytes still waiting in the slot, not just those already in the
            // file.
            EXPECT_EQ(stream_write_position(&s), static_cast<int32_t>(at) + n);
        }
        // 5000 bytes make four full slots and 904 bytes more, which have to be flushed before the
        // file is compared.
        stream_flush(&s);
        EXPECT_EQ(s.error, 0);
        close_stream(&s);
        EXPECT_EQ(read_file_bytes("w.bin"), data) << "pieces of " << piece;
    }
}

TEST_F(BufferedStream, AFullSlotIsWrittenAtOnce) {
    ASSERT_TRUE(alloc_stream_buffer(-1024));
    write_file_bytes("full.bin", {});
    buffered_stream s{};
    ASSERT_TRUE(open_into(&s, "full.bin", fsRdWrPerm));
    open_write_stream(&s, 0, 1);
    Bytes data = pattern_bytes(1024, 7);
    stream_write(&s, data.data(), 1024);
    // Filling the slot exactly empties it within the same call: the cursor is back at the start
    // before any flush.
    EXPECT_EQ(s.cursor, s.buffer_start);
    EXPECT_EQ(s.available, 1024);
    EXPECT_EQ(read_file_bytes("full.bin").size(), 1024u);
    int32_t before = s.pb.ioPosOffset;
    stream_flush(&s);
    EXPECT_EQ(s.pb.ioPosOffset, before) << "nothing left to flush";
    close_stream(&s);
}

// The file is open for reading only, so the first full slot fails. Of the 3000 bytes, 1024 count
// towards the position and 1976 are dropped. The error then sticks: later writes and flushes must
// not replace it.
TEST_F(BufferedStream, AFailedWriteKeepsItsErrorAndItsPlace) {
    ASSERT_TRUE(alloc_stream_buffer(-1024));
    write_file_bytes("ro.bin", {});
    buffered_stream s{};
    ASSERT_TRUE(open_into(&s, "ro.bin", fsRdPerm));
    open_write_stream(&s, 0, 1);
    Bytes data = pattern_bytes(3000, 1);
    stream_write(&s, data.data(), 3000);
    EXPECT_LT(s.error, 0);
    EXPECT_NE(s.error, eofErr);
    EXPECT_EQ(stream_write_position(&s), 1024) << "the failed slot counts, the rest of the call is dropped";
    OSErr first = s.error;
    stream_write(&s, data.data(), 10);
    stream_flush(&s);
    EXPECT_EQ(s.error, first);
    close_stream(&s);
}

TEST_F(BufferedStream, ReadsStopAtTheEndOfTheData) {
    ASSERT_TRUE(alloc_stream_buffer(-1024));
    Bytes data = pattern_bytes(2052, 3);
    write_file_bytes("r.bin", data);
    buffered_stream s{};
    ASSERT_TRUE(open_into(&s, "r.bin", fsRdPerm));
    uint8_t out[16] = {};
    EXPECT_EQ(open_read_stream(&s, 0, 1, 2052), 2052);
    // An answer of 2 means that nothing was left to deliver.
    EXPECT_EQ(stream_read(&s, out, 1), 2);
    EXPECT_EQ(s.pb.ioActCount, 0) << "the file was not read";

    open_read_stream(&s, 0, 1, 2048);
    // An answer of 1 means a short read: 10 bytes are asked for, and the 4 from 2048 to 2052
    // arrive.
    EXPECT_EQ(stream_read(&s, out, 10), 1);
    EXPECT_EQ(Bytes(out, out + 4), Bytes(data.begin() + 2048, data.end()));
    EXPECT_EQ(stream_read(&s, out, 1), 2);

    open_read_stream(&s, 0, 1, 0);
    Bytes all(2052);
    size_t at = 0;
    // The pieces add up to 2052. The second ends exactly on the slot edge at 1024, the last
    // crosses 2048 and ends at the end of the data, which still answers 0.
    for (int32_t piece : {1, 1023, 5, 1010, 13}) {
        ASSERT_EQ(stream_read(&s, all.data() + at, piece), 0);
        at += piece;
    }
    EXPECT_EQ(stream_position(&s), 2052);
    EXPECT_EQ(all, data);
    // A skip reports the end as soon as the position stands on it, even for 0 bytes, unlike a read
    // that ends there.
    EXPECT_EQ(stream_skip(&s, 0), 1);
    close_stream(&s);
}

TEST_F(BufferedStream, SeeksAndSkipsDeliverTheBytesAtTheirTarget) {
    ASSERT_TRUE(alloc_stream_buffer(-4096));
    Bytes data = pattern_bytes(40000, 4);
    write_file_bytes("seek.bin", data);
    buffered_stream s{};
    ASSERT_TRUE(open_into(&s, "seek.bin", fsRdPerm));
    open_read_stream(&s, 0, 1, 0);
    std::mt19937 rng(11);
    // Mixes seeks and skips at random over nearly ten slots of data. Targets reach 40009, so some
    // lie past the end, and the position must still report them unchanged.
    for (int step = 0; step < 400; ++step) {
        int32_t pos = stream_position(&s);
        if (rng() % 2) {
            int32_t target = static_cast<int32_t>(rng() % 40010);
            stream_seek(&s, target);
            pos = target;
        } else {
            int32_t n = static_cast<int32_t>(rng() % 6000);
            EXPECT_EQ(stream_skip(&s, n), pos + n >= 40000 ? 1 : 0);
            pos += n;
        }
        ASSERT_EQ(stream_position(&s), pos);
        uint8_t out[64];
        int32_t n = static_cast<int32_t>(rng() % 64) + 1;
        int32_t answer = stream_read(&s, out, n);
        if (pos + n <= 40000) {
            ASSERT_EQ(answer, 0) << "at " << pos;
            ASSERT_EQ(Bytes(out, out + n), Bytes(data.begin() + pos, data.begin() + pos + n)) << "at " << pos;
        } else {
            ASSERT_NE(answer, 0);
            // Starts again from the beginning, since skips only move forward and would otherwise
            // stay past the end until the next seek.
            stream_seek(&s, 0);
        }
    }
    close_stream(&s);
}

TEST_F(BufferedStream, SeekingBackReadsTheSlotAroundTheTarget) {
    ASSERT_TRUE(alloc_stream_buffer(-4096));
    Bytes data = pattern_bytes(20000, 5);
    write_file_bytes("back.bin", data);
    buffered_stream s{};
    ASSERT_TRUE(open_into(&s, "back.bin", fsRdPerm));
    open_read_stream(&s, 0, 1, 16000);
    uint8_t b = 0;
    ASSERT_EQ(stream_read(&s, &b, 1), 0);
    stream_seek(&s, 10000);
    // The slot begins before the target: 10000 - 3072 = 6928, rounded down to 6144. It spans 6144
    // to 10240, so bytes on both sides of 10000 are in reach. The seek alone sets this, before any
    // read.
    EXPECT_EQ(s.slot_position, (10000 - 3072) & ~1023);
    EXPECT_EQ(s.remaining, 10000);
    ASSERT_EQ(stream_read(&s, &b, 1), 0);
    EXPECT_EQ(b, data[10000]);
    close_stream(&s);
}

// Whatever ends a line in the text, it is stored as one "\r" and counted in the length. Answers
// are 0 for a complete line, 1 for a last line without an end, 2 for nothing left and -1 when the
// capacity ran out. A capacity of 5 holds 4 characters and the closing zero, and the next call
// goes on from there.
TEST_F(BufferedStream, LinesEndAtAnyLineEnd) {
    struct Case {
        std::string text;
        int32_t capacity;
        std::vector<std::pair<int32_t, std::string>> lines; // answer, line
    } cases[] = {
        {"a\r\nb\r\n", 10, {{0, "a\r"}, {0, "b\r"}, {2, ""}}},
        {"a\n\rb\n", 10, {{0, "a\r"}, {0, "b\r"}, {2, ""}}},
        {"a\r\rb", 10, {{0, "a\r"}, {0, "\r"}, {1, "b"}, {2, ""}}},
        {"abcdefgh\r", 5, {{-1, "abcd"}, {-1, "efgh"}, {0, "\r"}, {2, ""}}},
        {"last", 10, {{1, "last"}, {2, ""}}},
    };
    ASSERT_TRUE(alloc_stream_buffer(-1024));
    for (const Case& c : cases) {
        write_file_bytes("lines.txt", Bytes(c.text.begin(), c.text.end()));
        buffered_stream s{};
        ASSERT_TRUE(open_into(&s, "lines.txt", fsRdPerm));
        open_read_stream(&s, 0, 1, 0);
        for (const auto& [answer, line] : c.lines) {
            uint8_t out[64];
            // The filler is not zero, so the zero checked after the line must come from the call.
            std::fill(std::begin(out), std::end(out), 0xEE);
            int32_t length = -7;
            int32_t got = stream_read_line(&s, out, &length, c.capacity);
            EXPECT_EQ(got, answer) << c.text;
            if (answer == 2) continue;
            EXPECT_EQ(length, static_cast<int32_t>(line.size())) << c.text;
            EXPECT_EQ(std::string(reinterpret_cast<char*>(out), line.size()), line) << c.text;
            EXPECT_EQ(out[line.size()], 0) << c.text;
        }
        close_stream(&s);
    }
}

TEST_F(BufferedStream, FileBlocksOpenCreateAndRefuse) {
    Bytes missing = pstr("missing.txt");
    EXPECT_EQ(open_file_block(missing.data(), volume_, folder_, fsRdPerm), nullptr);
    // Asking for write access creates the missing file, where read access alone gave null.
    file_param_block* block = open_file_block(missing.data(), volume_, folder_, fsRdWrPerm);
    ASSERT_NE(block, nullptr);
    FileInfo info{};
    ASSERT_EQ(get_file_info_pb(volume_, folder_, missing.data(), &info), noErr);
    EXPECT_EQ(info.type, four_cc("TEXT"));
    EXPECT_EQ(info.creator, four_cc("RUVI"));
    const char text[] = "hello";
    EXPECT_EQ(file_block_write(block, text, 5), noErr);
    set_file_block_position(block, 1);
    char back[4] = {};
    EXPECT_EQ(file_block_read(block, back, 4), noErr);
    EXPECT_EQ(std::string(back, 4), "ello");
    // The read before ended exactly at the end without an error; only this one, with nothing left,
    // gives eofErr.
    EXPECT_EQ(file_block_read(block, back, 4), eofErr);
    int32_t length = 0;
    file_block_length(block, &length);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(close_file_block(block), noErr);

    Bytes fresh = pstr("fresh.doc");
    EXPECT_EQ(create_file_anew(fresh.data(), volume_, folder_, four_cc("RIFF"), four_cc("RUVI")), noErr);
    write_file_bytes("fresh.doc", {1, 2, 3});
    EXPECT_EQ(create_file_anew(fresh.data(), volume_, folder_, four_cc("RIFF"), four_cc("RUVI")), noErr);
    EXPECT_TRUE(read_file_bytes("fresh.doc").empty()) << "an existing file is replaced";
    EXPECT_EQ(delete_named_file(fresh.data(), volume_, folder_), noErr);
}

} // namespace
