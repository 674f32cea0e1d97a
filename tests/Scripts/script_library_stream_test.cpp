// Scripts inside a script library file read and written as streams: chains of 64 KiB blocks grown while
// writing and followed while reading, seeking, the directory entries, sessions of the library kind
// through the common session calls and the player, and damaged chains that must not lead reads astray.
#include "script_test_support.h"

#include <numeric>

#include <fstream>

#include "Controls/current_script_library.h"
#include "Scripts/library_script_previews.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_debug.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Scripts/script_library.h"
#include "Scripts/script_library_stream.h"
#include "Scripts/script_playback.h"
#include "Scripts/text_script_compile.h"
#include "support/pstring.h"

namespace {

using Bytes = std::vector<uint8_t>;

class LibraryScripts : public ScriptLibraryTest {
  protected:
    void SetUp() override {
        ScriptLibraryTest::SetUp();
        ASSERT_EQ(path_to_folder(dir_, &volume_, &folder_), noErr);
        ASSERT_EQ(create_script_library(volume_, folder_, P("Scripts.lib")), noErr);
        library_ = open_script_library(P("Scripts.lib"), volume_, folder_, fsRdWrPerm);
        ASSERT_NE(library_, nullptr);
        set_current_script_library(library_);
    }
    void TearDown() override {
        set_current_script_library(nullptr);
        script_storage_kind = session_kind_resource_chain;
        if (library_) close_script_library(library_);
        ScriptLibraryTest::TearDown();
    }

    static Bytes pattern(size_t n) {
        Bytes out(n);
        for (size_t i = 0; i < n; ++i)
            out[i] = uint8_t(i * 7 + i / 251);
        return out;
    }

    // A written script's bytes, through a new reading session.
    Bytes read_back(int16_t entry, size_t at_most) {
        script_session* s = open_session(session_kind_library_script, entry, chain_kind_script, nullptr);
        EXPECT_NE(s, nullptr);
        Bytes out;
        if (!s) return out;
        uint8_t byte;
        while (out.size() < at_most && session_get_bytes(s, &byte, 1, script_data_raw) == session_read_ok)
            out.push_back(byte);
        release_session_data(s);
        EXPECT_EQ(dispose_session(s), noErr);
        return out;
    }

    int chain_length(int16_t entry) {
        script_library_entry e{};
        if (!get_library_entry(library_, entry, &e)) return -1;
        int n = 0;
        for (uint16_t link = e.first_link; link != 0 && n < 100; ++n) {
            uint16_t next = 0, block = 0;
            if (!get_library_link(library_, link, &next, &block)) return -1;
            link = next;
        }
        return n;
    }

    int16_t volume_ = 0;
    int32_t folder_ = 0;
    script_library* library_ = nullptr;
};

// 70000 bytes take two blocks; they read back exactly, and then the script ends.
TEST_F(LibraryScripts, WrittenBytesReadBackAcrossBlocks) {
    for (size_t size : {size_t(0), size_t(10), size_t(65536), size_t(70000), size_t(200000)}) {
        SCOPED_TRACE(size);
        script_session* s = create_session(session_kind_library_script, chain_kind_script);
        ASSERT_NE(s, nullptr);
        const int16_t entry = s->entry;
        const Bytes data = pattern(size);
        // Written in uneven pieces, as tokens are.
        for (size_t at = 0; at < size;) {
            const size_t n = std::min<size_t>(size - at, 1 + (at % 3001));
            session_put_bytes(s, data.data() + at, uint16_t(n), script_data_raw);
            at += n;
        }
        EXPECT_EQ(dispose_session(s), noErr);
        script_library_entry e{};
        ASSERT_TRUE(get_library_entry(library_, entry, &e));
        EXPECT_EQ(e.length, size);
        EXPECT_EQ(e.flags & entry_being_written, 0);
        EXPECT_EQ(chain_length(entry), std::max<int>(1, int((size + 65535) / 65536)));
        EXPECT_EQ(read_back(entry, size + 10), data);
    }
    // The library closes and opens again with the same scripts.
    close_script_library(library_);
    library_ = open_script_library(P("Scripts.lib"), volume_, folder_, fsRdWrPerm);
    ASSERT_NE(library_, nullptr);
    set_current_script_library(library_);
    EXPECT_EQ(read_back(3, 300000), pattern(70000));
}

TEST_F(LibraryScripts, SeekingInsideAndPastTheEnd) {
    script_session* s = create_session(session_kind_library_script, chain_kind_script);
    ASSERT_NE(s, nullptr);
    const Bytes data = pattern(65536);
    session_put_bytes(s, data.data(), 65535, script_data_raw);
    session_put_bytes(s, data.data() + 65535, 1, script_data_raw);
    // At the end of a script of exactly one block the session stays in that block.
    ASSERT_TRUE(session_set_position(s, 65536));
    EXPECT_EQ(s->block_index, 0);
    EXPECT_EQ(s->cursor, 65536);
    // A writer may seek past the end: the gap is filled with zeros.
    ASSERT_TRUE(session_set_position(s, 65636));
    EXPECT_EQ(session_get_position(s), 65636);
    const int16_t entry = s->entry;
    EXPECT_EQ(dispose_session(s), noErr);
    Bytes expected = data;
    expected.resize(65636, 0);
    EXPECT_EQ(read_back(entry, 70000), expected);

    // A reader seeks back and forth; past the end it is refused.
    script_session* r = open_session(session_kind_library_script, entry, chain_kind_script, nullptr);
    ASSERT_NE(r, nullptr);
    uint8_t byte = 0;
    ASSERT_TRUE(session_set_position(r, 65535));
    ASSERT_EQ(session_get_bytes(r, &byte, 1, script_data_raw), session_read_ok);
    EXPECT_EQ(byte, data[65535]);
    ASSERT_TRUE(session_set_position(r, 5));
    ASSERT_EQ(session_get_bytes(r, &byte, 1, script_data_raw), session_read_ok);
    EXPECT_EQ(byte, data[5]);
    EXPECT_FALSE(session_set_position(r, 70000));
    EXPECT_FALSE(session_set_position(r, -1));
    release_session_data(r);
    EXPECT_EQ(dispose_session(r), noErr);
}

TEST_F(LibraryScripts, DirectoryEntries) {
    const int16_t first = new_library_entry(library_);
    EXPECT_EQ(first, 0);
    delete_library_entry(library_, first);
    EXPECT_EQ(new_library_entry(library_), 0);
    set_library_script_name(library_, 0, P(std::string(40, 'n')));
    script_library_entry e{};
    ASSERT_TRUE(get_library_entry(library_, 0, &e));
    EXPECT_EQ(e.name[0], 31);
    EXPECT_EQ(find_library_script(library_, P(std::string(31, 'n'))), 0);
    EXPECT_EQ(find_library_script(library_, P("other")), -1);
    const int before = message_boxes();
    EXPECT_FALSE(get_library_entry(library_, 5, &e)); // not below the entry count
    EXPECT_EQ(message_boxes(), before + 1);
}

// A library script plays like any other when scripts are kept in the library.
TEST_F(LibraryScripts, PlayedFromTheLibrary) {
    script_storage_kind = session_kind_library_script;
    script_session* s = create_session(session_kind_library_script, chain_kind_script);
    ASSERT_NE(s, nullptr);
    const int16_t entry = s->entry;
    const std::string text = "dab 1 2 3\nlabel \"in a library\"\nclear\n";
    ASSERT_TRUE(compile_text_script_text(s, text.data(), text.size()));
    EXPECT_EQ(dispose_session(s), noErr);
    canvas document{};
    list_init(&document.undo_list);
    list_init(&document.redo_list);
    current_canvas = &document;
    ASSERT_TRUE(play_script_now(entry, chain_kind_script));
    EXPECT_EQ(executed_commands(),
              (std::vector<std::string>{"dab 1 2 3\n", "label \"in a library\"\n", "clear\n"}));
    current_canvas = nullptr;
}

// Lengths and links come from the file: a script whose length runs past its chain, a chain that loops
// and a link outside the table end the read cleanly at the script's bounds.
TEST_F(LibraryScripts, DamagedChainsEndReadsCleanly) {
    script_session* s = create_session(session_kind_library_script, chain_kind_script);
    ASSERT_NE(s, nullptr);
    const int16_t entry = s->entry;
    const Bytes data = pattern(70000);
    for (size_t at = 0; at < data.size(); at += 10000)
        session_put_bytes(s, data.data() + at, 10000, script_data_raw);
    EXPECT_EQ(dispose_session(s), noErr);
    script_library_entry e{};
    ASSERT_TRUE(get_library_entry(library_, entry, &e));
    uint16_t next = 0, block = 0;
    ASSERT_TRUE(get_library_link(library_, e.first_link, &next, &block));

    struct row {
        const char* what;
        uint32_t length;
        uint16_t first_next; // the first link's next
        size_t readable;
    } rows[] = {
        {"length past the chain", 300000, next, 131072},
        {"chain looping on itself", 200000, e.first_link, 200000},
        {"link outside the table", 200000, 3, 65536},
        {"chain cut short", 70000, 0, 65536},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        script_library_entry damaged = e;
        damaged.length = r.length;
        ASSERT_TRUE(put_library_entry(library_, entry, &damaged));
        ASSERT_TRUE(set_library_link(library_, e.first_link, r.first_next, block));
        const Bytes got = read_back(entry, 400000);
        EXPECT_LE(got.size(), r.readable);
        EXPECT_TRUE(std::equal(got.begin(), got.begin() + std::min<size_t>(got.size(), 65536), data.begin()));
    }
    ASSERT_TRUE(put_library_entry(library_, entry, &e));
    ASSERT_TRUE(set_library_link(library_, e.first_link, next, block));
    EXPECT_EQ(read_back(entry, 100000), data);
}

// A library whose blocks cannot be written: the close answers the first failure, without a message per
// block.
TEST_F(LibraryScripts, BlocksTheFileRefusesComeBackAtTheClose) {
    close_script_library(library_);
    library_ = open_script_library(P("Scripts.lib"), volume_, folder_, fsRdPerm);
    ASSERT_NE(library_, nullptr);
    set_current_script_library(library_);
    script_session* s = create_session(session_kind_library_script, chain_kind_script);
    ASSERT_NE(s, nullptr);
    const int boxes = message_boxes();
    const Bytes data = pattern(200000);
    for (size_t at = 0; at < data.size(); at += 1000)
        session_put_bytes(s, data.data() + at, 1000, script_data_raw);
    EXPECT_EQ(dispose_session(s), wrPermErr);
    EXPECT_EQ(message_boxes(), boxes);
}

TEST_F(LibraryScripts, NoLibraryNoSession) {
    set_current_script_library(nullptr);
    EXPECT_EQ(create_session(session_kind_library_script, chain_kind_script), nullptr);
    EXPECT_EQ(open_session(session_kind_library_script, 0, chain_kind_script, nullptr), nullptr);
    set_current_script_library(library_);
    EXPECT_EQ(open_session(session_kind_library_script, 9, chain_kind_script, nullptr), nullptr);
    // The live library recording is never started here: such a reader finds nothing to read.
    script_session* live = open_session(session_kind_library_script, -1, -1, nullptr);
    ASSERT_NE(live, nullptr);
    uint8_t byte;
    EXPECT_EQ(session_get_bytes(live, &byte, 1, script_data_raw), session_read_end);
    release_session_data(live);
    EXPECT_EQ(dispose_session(live), noErr);
}

// Bytes of a whole file.
Bytes file_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), {});
}

// Handing full blocks to the file layer from two buffers stores the same file as writing each block at
// once: the same script into two new libraries, one each way.
TEST_F(LibraryScripts, AsynchronousBlockWritesStoreTheSameFile) {
    const Bytes data = pattern(200000);
    std::vector<Bytes> files;
    for (bool async : {false, true}) {
        SCOPED_TRACE(async);
        const P name(async ? "Async.lib" : "Sync.lib");
        ASSERT_EQ(create_script_library(volume_, folder_, name), noErr);
        script_library* library = open_script_library(name, volume_, folder_, fsRdWrPerm);
        ASSERT_NE(library, nullptr);
        set_current_script_library(library);
        script_session* s = create_session(session_kind_library_script, chain_kind_script);
        ASSERT_NE(s, nullptr);
        const int16_t entry = s->entry;
        for (size_t at = 0; at < data.size(); at += 7000)
            write_library_script(s, data.data() + at, int32_t(std::min<size_t>(7000, data.size() - at)),
                                 async);
        // Three full blocks were handed over: the second buffer is the one being filled.
        if (async) {
            EXPECT_EQ(s->data, s->buffer_b);
        }
        EXPECT_EQ(dispose_session(s), noErr);
        script_library_entry e{};
        ASSERT_TRUE(get_library_entry(library, entry, &e));
        e.date = 12345; // the creation times may differ by a second
        ASSERT_TRUE(put_library_entry(library, entry, &e));
        EXPECT_EQ(read_back(entry, 300000), data);
        set_current_script_library(library_);
        close_script_library(library);
        files.push_back(file_bytes(path(async ? "Async.lib" : "Sync.lib")));
    }
    ASSERT_EQ(files[0].size(), 4u * 65536 + 65536);
    EXPECT_TRUE(files[0] == files[1]);
}

// Cutting a script frees the blocks and links after the position; a cut on a block boundary keeps the full
// block before it.
TEST_F(LibraryScripts, TruncatingFreesTheRestOfTheChain) {
    struct row {
        int32_t at;
        int blocks_left;
    } rows[] = {{65536, 1}, {70000, 2}, {0, 1}, {131072, 2}, {199999, 4}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.at);
        script_session* s = create_session(session_kind_library_script, chain_kind_script);
        ASSERT_NE(s, nullptr);
        const int16_t entry = s->entry;
        const Bytes data = pattern(200000);
        write_library_script(s, data.data(), 200000);
        ASSERT_EQ(chain_length(entry), 4);
        ASSERT_TRUE(session_set_position(s, r.at));
        truncate_library_script(s);
        EXPECT_EQ(library_script_remaining(s), 0);
        EXPECT_EQ(chain_length(entry), r.blocks_left);
        // Writing goes on at the cut.
        write_library_script(s, "tail", 4);
        EXPECT_EQ(dispose_session(s), noErr);
        Bytes expected(data.begin(), data.begin() + r.at);
        expected.insert(expected.end(), {'t', 'a', 'i', 'l'});
        EXPECT_EQ(read_back(entry, 300000), expected);
        // The freed blocks are free again: the lowest one is the next to be allocated.
        const uint16_t next = allocate_library_block(library_);
        EXPECT_GE(next, 1);
        free_library_block(library_, next);
        empty_library_script(library_, entry);
        delete_library_entry(library_, entry);
    }
    // Everything was given back: the next script takes block 1 again.
    EXPECT_EQ(allocate_library_block(library_), 1);
}

// Peeking looks ahead without moving, into the next block too, and never past the end; the bytes
// remaining follow the position.
TEST_F(LibraryScripts, PeekingLooksAheadWithoutMoving) {
    script_session* s = create_session(session_kind_library_script, chain_kind_script);
    ASSERT_NE(s, nullptr);
    const int16_t entry = s->entry;
    const Bytes data = pattern(70000);
    write_library_script(s, data.data(), 70000);
    EXPECT_EQ(dispose_session(s), noErr);
    script_session* r = open_session(session_kind_library_script, entry, chain_kind_script, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(library_script_remaining(r), 70000);
    struct row {
        int32_t at, n;
        bool ok;
    } rows[] = {{0, 16, true},     {65530, 20, true},  {65536, 100, true},
                {69990, 10, true}, {69990, 11, false}, {10, 65535, true}};
    for (const row& c : rows) {
        SCOPED_TRACE(c.at);
        ASSERT_TRUE(session_set_position(r, c.at));
        Bytes got(size_t(c.n), 0);
        EXPECT_EQ(peek_library_script(r, got.data(), c.n), c.ok);
        EXPECT_EQ(session_get_position(r), c.at);
        EXPECT_EQ(library_script_remaining(r), 70000 - c.at);
        if (c.ok) {
            EXPECT_TRUE(std::equal(got.begin(), got.end(), data.begin() + c.at));
            Bytes read(size_t(c.n), 0);
            ASSERT_TRUE(read_library_script(r, read.data(), c.n));
            EXPECT_EQ(read, got);
        }
    }
    release_session_data(r);
    EXPECT_EQ(dispose_session(r), noErr);
}

// A reader that follows the live recording reads what the writer has written, across blocks and buffer
// switches, and never passes the writer.
TEST_F(LibraryScripts, AReaderFollowingTheLiveRecordingNeverPassesIt) {
    for (bool async : {false, true}) {
        SCOPED_TRACE(async);
        script_session* w = create_session(session_kind_library_script, chain_kind_script);
        ASSERT_NE(w, nullptr);
        live_library_recording = w;
        script_session* r = open_session(session_kind_library_script, -1, -1, nullptr);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(w->attached_reader, r);
        const Bytes data = pattern(150000);
        Bytes got;
        size_t written = 0;
        uint32_t step = 1;
        while (got.size() < data.size()) {
            const size_t n = std::min<size_t>(data.size() - written, 1 + (step * 7919) % 9000);
            if (n) write_library_script(w, data.data() + written, int32_t(n), async);
            written += n;
            ASSERT_EQ(library_script_remaining(r), int32_t(written - got.size()));
            // One byte more than written is refused, and leaves the reader where it was.
            uint8_t probe = 0;
            EXPECT_FALSE(peek_library_script(r, &probe, int32_t(written - got.size() + 1)));
            EXPECT_FALSE(read_library_script(r, nullptr, int32_t(written - got.size() + 1)));
            const size_t take = (written - got.size()) * ((step % 3) + 1) / 3;
            Bytes part(take, 0);
            ASSERT_TRUE(read_library_script(r, part.data(), int32_t(take)));
            got.insert(got.end(), part.begin(), part.end());
            ++step;
        }
        EXPECT_EQ(got, data);
        uint8_t byte;
        EXPECT_FALSE(read_library_script(r, &byte, 1));
        const int16_t entry = w->entry;
        release_session_data(r);
        EXPECT_EQ(dispose_session(r), noErr);
        EXPECT_EQ(w->attached_reader, nullptr);
        EXPECT_EQ(dispose_session(w), noErr);
        EXPECT_EQ(live_library_recording, nullptr);
        EXPECT_EQ(library_->reference_count, 0);
        EXPECT_EQ(read_back(entry, 200000), data);
    }
}

// The main loop looks into the incoming stream before it plays a token: the bytes the followed recording
// holds, and none (without a message) while no live recording runs.
TEST_F(LibraryScripts, TheMainLoopLooksIntoTheFollowedStream) {
    script_session* idle = open_session(session_kind_library_script, -1, -1, nullptr);
    ASSERT_NE(idle, nullptr);
    const int boxes = message_boxes();
    uint8_t header[8];
    EXPECT_FALSE(session_stream_peek(idle, header, 8));
    EXPECT_EQ(session_stream_length(idle), 0);
    EXPECT_EQ(message_boxes(), boxes);
    release_session_data(idle);
    EXPECT_EQ(dispose_session(idle), noErr);

    script_session* w = create_session(session_kind_library_script, chain_kind_script);
    ASSERT_NE(w, nullptr);
    live_library_recording = w;
    script_session* r = open_session(session_kind_library_script, -1, -1, nullptr);
    ASSERT_NE(r, nullptr);
    EXPECT_FALSE(session_stream_peek(r, header, 8));
    const uint8_t token[] = {0, 202, 0, 0, 0, 0, 0, 8};
    write_library_script(w, token, 8);
    EXPECT_EQ(session_stream_length(r), 8);
    ASSERT_TRUE(session_stream_peek(r, header, 8));
    EXPECT_EQ(header[1], 202);
    EXPECT_EQ(session_stream_length(r), 8);
    release_session_data(r);
    EXPECT_EQ(dispose_session(r), noErr);
    EXPECT_EQ(dispose_session(w), noErr);
}

// A full file stops the writer: the script keeps every byte up to the block that could not be had, and the
// close answers the loss. A file that refuses every block keeps nothing of the script.
TEST_F(LibraryScripts, AWriterThatCannotStoreKeepsWhatWasStored) {
    script_session* s = create_session(session_kind_library_script, chain_kind_script);
    ASSERT_NE(s, nullptr);
    const int16_t entry = s->entry;
    script_library_header h{};
    ASSERT_TRUE(get_script_library_header(library_, &h));
    std::memset(reinterpret_cast<uint8_t*>(*library_->header_area) + h.bitmap_offset, 0xFF, 8192);
    const Bytes data = pattern(200000);
    for (size_t at = 0; at < data.size(); at += 5000)
        session_put_bytes(s, data.data() + at, 5000, script_data_raw);
    EXPECT_EQ(dispose_session(s), dskFulErr);
    script_library_entry e{};
    ASSERT_TRUE(get_library_entry(library_, entry, &e));
    EXPECT_EQ(e.length, 65536u);
    EXPECT_EQ(chain_length(entry), 1);
    EXPECT_EQ(read_back(entry, 300000), Bytes(data.begin(), data.begin() + 65536));

    close_script_library(library_);
    ASSERT_EQ(create_script_library(volume_, folder_, P("ReadOnly.lib")), noErr);
    library_ = open_script_library(P("ReadOnly.lib"), volume_, folder_, fsRdPerm);
    ASSERT_NE(library_, nullptr);
    set_current_script_library(library_);
    s = create_session(session_kind_library_script, chain_kind_script);
    ASSERT_NE(s, nullptr);
    const int16_t refused = s->entry;
    write_library_script(s, data.data(), 100000, true);
    EXPECT_EQ(dispose_session(s), wrPermErr);
    EXPECT_EQ(last_debug_message().rfind("error from write_session_data_async: ", 0), 0u);
    ASSERT_TRUE(get_library_entry(library_, refused, &e));
    EXPECT_EQ(e.length, 0u);
    EXPECT_EQ(chain_length(refused), 0);
}

// Typed writing leaves the caller's values big-endian, as they are stored.
TEST_F(LibraryScripts, TypedWritesLeaveTheCallersBufferBigEndian) {
    script_session* s = create_session(session_kind_library_script, chain_kind_script);
    ASSERT_NE(s, nullptr);
    const int16_t entry = s->entry;
    int16_t shorts[2] = {0x0102, -2};
    int32_t longs[1] = {0x0A0B0C0D};
    EXPECT_EQ(library_put_bytes(s, shorts, 4, script_data_short), 0);
    EXPECT_EQ(library_put_bytes(s, longs, 4, script_data_long), 0);
    const uint8_t expected[] = {1, 2, 0xFF, 0xFE, 0x0A, 0x0B, 0x0C, 0x0D};
    EXPECT_EQ(std::memcmp(shorts, expected, 4), 0);
    EXPECT_EQ(std::memcmp(longs, expected + 4, 4), 0);
    EXPECT_EQ(dispose_session(s), noErr);
    EXPECT_EQ(read_back(entry, 100), Bytes(std::begin(expected), std::end(expected)));
}

// Preview slots are carved three to a block and taken from the top; each script reads back its own.
TEST_F(LibraryScripts, PreviewSlotsAreCarvedThreeToABlock) {
    const uint32_t expected_slots[] = {65536 + 32784, 65536 + 16392, 65536, 2 * 65536 + 32784};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const int16_t entry = new_library_entry(library_);
        ASSERT_EQ(entry, i);
        Handle preview = NewHandleClear(kLibraryPreviewBytes);
        const Rect r{0, 0, 64, 64};
        std::memcpy(*preview, &r, 8);
        for (int p = 0; p < 4096; ++p) {
            const uint32_t v = uint32_t(i * 100000 + p);
            std::memcpy(*preview + 8 + 4 * p, &v, 4);
        }
        ASSERT_TRUE(write_library_script_preview(library_, entry, preview));
        script_library_entry e{};
        ASSERT_TRUE(get_library_entry(library_, entry, &e));
        EXPECT_EQ(e.preview, expected_slots[i]);
        // The caller's block is left as it was, and reads back whole.
        Handle back = NewHandleClear(kLibraryPreviewBytes);
        ASSERT_TRUE(read_library_script_preview(library_, entry, back));
        EXPECT_EQ(std::memcmp(*back, *preview, kLibraryPreviewBytes), 0);
        free_handle(back);
        free_handle(preview);
        bool has_preview = false;
        unsigned char name[32];
        ASSERT_TRUE(get_library_script_name(library_, entry, name, &has_preview));
        EXPECT_TRUE(has_preview);
    }
    // An emptied script gives its slot back: the next preview takes it.
    empty_library_script(library_, 1);
    const int16_t entry = new_library_entry(library_);
    Handle preview = NewHandleClear(kLibraryPreviewBytes);
    ASSERT_TRUE(write_library_script_preview(library_, entry, preview));
    script_library_entry e{};
    ASSERT_TRUE(get_library_entry(library_, entry, &e));
    EXPECT_EQ(e.preview, uint32_t(65536 + 16392));
    free_handle(preview);
}

// A slot offset read from the file must name slot 0, 1 or 2 of a block past the header area and below the
// block count: otherwise the preview is not read, not written and not given back, and the file is left
// alone.
TEST_F(LibraryScripts, DamagedPreviewOffsetsAreNeverUsed) {
    const int16_t entry = new_library_entry(library_);
    Handle preview = NewHandleClear(kLibraryPreviewBytes);
    ASSERT_TRUE(write_library_script_preview(library_, entry, preview));
    ASSERT_EQ(flush_library_header(library_), noErr);
    script_library_entry good{};
    ASSERT_TRUE(get_library_entry(library_, entry, &good));
    const uint32_t damaged[] = {65536 + 5, 65536 + 3 * 16392, 16392, 0, 9 * 65536, 0xFFFFFFF0u};
    const Bytes before = file_bytes(path("Scripts.lib"));
    script_library_header start{};
    ASSERT_TRUE(get_script_library_header(library_, &start));
    for (uint32_t offset : damaged) {
        SCOPED_TRACE(offset);
        script_library_entry e = good;
        e.preview = offset;
        ASSERT_TRUE(put_library_entry(library_, entry, &e));
        EXPECT_FALSE(read_library_script_preview(library_, entry, preview));
        if (offset != 0) {
            EXPECT_FALSE(write_library_script_preview(library_, entry, preview));
            empty_library_script(library_, entry);
        }
        script_library_header h{};
        ASSERT_TRUE(get_script_library_header(library_, &h));
        EXPECT_EQ(h.first_free_preview, start.first_free_preview);
        EXPECT_EQ(file_bytes(path("Scripts.lib")), before);
    }
    free_handle(preview);
}

// An entry's length byte comes from the file: a reader gets at most 31 characters.
TEST_F(LibraryScripts, NamesAreCutTo31Characters) {
    const int16_t entry = new_library_entry(library_);
    script_library_entry e{};
    ASSERT_TRUE(get_library_entry(library_, entry, &e));
    e.name[0] = 200;
    std::memset(e.name + 1, 'x', 31);
    ASSERT_TRUE(put_library_entry(library_, entry, &e));
    unsigned char name[256];
    std::memset(name, 0, sizeof name);
    script_session* s = open_session(session_kind_library_script, entry, chain_kind_script, name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(name[0], 31);
    release_session_data(s);
    EXPECT_EQ(dispose_session(s), noErr);
    bool has_preview = true;
    ASSERT_TRUE(get_library_script_name(library_, entry, name, &has_preview));
    EXPECT_EQ(name[0], 31);
    EXPECT_FALSE(has_preview);
}

// Old 16-bit previews widen to 32 bits only when they have at most 4096 pixels and hold them all.
TEST(ScriptPreviews, SixteenBitPreviewsWidenOnlyWhenWhole) {
    struct row {
        const char* what;
        Rect r;
        int32_t size;
        bool kept;      // the same handle comes back
        bool converted; // a new 32-bit block comes back
    } rows[] = {
        {"32-bit", {0, 0, 64, 64}, 8 + 4 * 4096, true, false},
        {"16-bit", {0, 0, 64, 64}, 8 + 2 * 4096, false, true},
        {"16-bit, small", {2, 3, 4, 7}, 8 + 2 * 8, false, true},
        {"16-bit, short", {0, 0, 64, 64}, 8 + 2 * 4096 - 2, false, false},
        {"too many pixels", {0, 0, 100, 100}, 8 + 2 * 10000, false, false},
        {"empty rectangle", {0, 0, 0, 64}, 8 + 4 * 4096, false, false},
        {"no rectangle", {0, 0, 0, 0}, 4, false, false},
    };
    for (const row& c : rows) {
        SCOPED_TRACE(c.what);
        Handle h = NewHandleClear(c.size);
        ASSERT_NE(h, nullptr);
        if (c.size >= 8) std::memcpy(*h, &c.r, 8);
        if (c.converted) {
            const uint16_t pixel = uint16_t(31 << 10 | 16 << 5 | 1);
            std::memcpy(*h + 8, &pixel, 2);
        }
        Handle out = convert_preview_to_32_bits(h);
        if (c.kept) {
            EXPECT_EQ(out, h);
        } else if (c.converted) {
            ASSERT_NE(out, nullptr);
            const int32_t pixels = (c.r.bottom - c.r.top) * (c.r.right - c.r.left);
            EXPECT_EQ(get_handle_size(out), 8 + 4 * pixels);
            uint32_t first;
            std::memcpy(&first, *out + 8, 4);
            EXPECT_EQ(first, uint32_t((31 * 33 >> 2) << 16 | (16 * 33 >> 2) << 8 | (33 >> 2)));
        } else {
            EXPECT_EQ(out, nullptr);
        }
        if (out) free_handle(out);
    }
}

} // namespace
