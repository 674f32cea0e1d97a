// Scripts inside a script library file read and written as streams: chains of 64 KiB blocks grown while
// writing and followed while reading, seeking, the directory entries, sessions of the library kind
// through the common session calls and the player, and damaged chains that must not lead reads astray.
#include "script_test_support.h"

#include <numeric>

#include "AppShell/current_script_library.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Scripts/script_library.h"
#include "Scripts/script_library_stream.h"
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

} // namespace
