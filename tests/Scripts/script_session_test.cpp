/*
 * Exercises the writing, reading, positioning and closing of script sessions against resource
 * files that the shared fixture creates afresh for each test. Bytes put into a created session end
 * up as one first chunk, RECS for a script, followed by RECC chunks with rising ids, and closing
 * the session completes the chain. The helpers write a byte pattern that can be computed again for
 * any offset and look at the stored resources directly, so a test can compare what a session
 * answers with what the file holds.
 */
#include "script_test_support.h"

#include "Network/network_script_streams.h"
#include "Platform/DAR32_14/dar_events.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

using Bytes = std::vector<uint8_t>;

class ScriptSessions : public ScriptLibraryTest {
  protected:
    // Adds a zero-filled resource straight to a file, without going through a session. AddResource
    // puts it into the current resource file, so that file is switched for the call and put back
    // afterwards.
    void add_resource(int16_t file, const char* type, int16_t id, int32_t size) {
        int16_t saved = get_current_resource_file();
        set_current_resource_file(file);
        Handle h = NewHandleClear(size);
        ASSERT_NE(h, nullptr);
        AddResource(h, four_cc_of(type), id, nullptr);
        write_resource(h);
        release_resource(h);
        set_current_resource_file(saved);
    }
    // Packs the first character into the highest byte, so "RECS" becomes 0x52454353. The casts to
    // uint8_t come before the widening, which keeps a character above 127 from spreading its sign
    // into the other bytes.
    static ResType four_cc_of(const char* t) {
        return (uint32_t(uint8_t(t[0])) << 24) | (uint32_t(uint8_t(t[1])) << 16) |
               (uint32_t(uint8_t(t[2])) << 8) | uint8_t(t[3]);
    }
    // Answers -1 when the resource is not there, which keeps that case apart from a stored
    // resource of zero bytes.
    int32_t stored_size(const char* type, int16_t id) {
        int16_t saved = get_current_resource_file();
        set_current_resource_file(ref_);
        Handle h = get_current_file_resource(four_cc_of(type), id);
        int32_t size = h ? get_handle_size(h) : -1;
        if (h) release_resource(h);
        set_current_resource_file(saved);
        return size;
    }
    // n bytes whose byte i is (i * 7) & 0xFF, written in pieces of 1000 bytes.
    static void put_pattern(script_session* s, int32_t n) {
        Bytes piece(1000);
        // The pieces do not divide a chunk of 65536 bytes evenly: the 66th covers bytes 65000 to
        // 65999, so in a long recording a single put has to be split between two chunks.
        for (int32_t done = 0; done < n;) {
            int32_t part = std::min<int32_t>(1000, n - done);
            for (int32_t i = 0; i < part; ++i)
                piece[size_t(i)] = uint8_t(((done + i) * 7) & 0xFF);
            session_put_bytes(s, piece.data(), uint16_t(part), script_data_raw);
            done += part;
        }
    }
    // A recording of that pattern.
    int16_t record_pattern(int32_t n, const char* name) {
        script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
        // The ASSERT macros return without a value and cannot be used in a function that returns
        // one, hence EXPECT and a separate return.
        EXPECT_NE(s, nullptr);
        if (!s) return -1;
        // Taken before the first put, while next_id is still the id that the chain's first chunk
        // will get.
        int16_t first = s->next_id;
        put_pattern(s, n);
        EXPECT_EQ(dispose_session(s), noErr);
        int16_t saved = get_current_resource_file();
        set_current_resource_file(ref_);
        // Naming waits until the close has completed the chain. A recording that stored nothing
        // has no RECS resource and stays unnamed.
        Handle h = get_current_file_resource(four_cc("RECS"), first);
        if (h) {
            Bytes p = pstring_of(name);
            set_resource_info(h, first, p.data());
            // The name is changed only in memory until the resource is marked as changed, and this
            // has to happen while the handle is still held.
            mark_resource_changed(h);
            release_resource(h);
        }
        set_current_resource_file(saved);
        return first;
    }
};

TEST_F(ScriptSessions, NewChainsTakeTheIdAfterTheLargestInUse) {
    script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->next_id, 0);
    EXPECT_EQ(dispose_session(s), noErr);
    script_session* look = create_session(session_kind_resource_chain, chain_kind_look);
    ASSERT_NE(look, nullptr);
    // In an empty library a script chain starts at id 0 but a look chain at id 1.
    EXPECT_EQ(look->next_id, 1);
    EXPECT_EQ(look->first_type, four_cc("BLKS"));
    EXPECT_EQ(dispose_session(look), noErr);

    // Continuation chunks count as well as first chunks: with RECS 4 and RECC 5 in the file the
    // largest id in use is 5, so the next chain starts at 6.
    add_resource(ref_, "RECS", 4, 10);
    add_resource(ref_, "RECC", 5, 10);
    s = create_session(session_kind_resource_chain, chain_kind_script);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->next_id, 6);
    EXPECT_EQ(dispose_session(s), noErr);
}

TEST_F(ScriptSessions, NoSessionWithoutItsResourceFile) {
    set_script_library_refnum(-1);
    EXPECT_EQ(create_session(session_kind_resource_chain, chain_kind_script), nullptr);
    EXPECT_EQ(open_session(session_kind_resource_chain, 0, chain_kind_script, nullptr), nullptr);
    EXPECT_EQ(create_session(session_kind_library_script, chain_kind_script), nullptr);
}

TEST_F(ScriptSessions, LongRecordingsAreCutIntoChunks) {
    // 150000 bytes are two full chunks of 65536 and a rest of 18928, stored under the ids 0, 1 and
    // 2.
    int16_t first = record_pattern(150000, "Long");
    ASSERT_EQ(first, 0);
    EXPECT_EQ(stored_size("RECS", 0), 65536);
    EXPECT_EQ(stored_size("RECC", 1), 65536);
    EXPECT_EQ(stored_size("RECC", 2), 18928);
    EXPECT_EQ(stored_size("RECC", 3), -1);
    EXPECT_EQ(script_size(0), 150000);

    Str255 name{};
    script_session* s = open_session(session_kind_resource_chain, 0, chain_kind_script, name);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(pstring_text(name), "Long");
    Bytes all;
    uint8_t buffer[3000];
    for (;;) {
        // Only full buffers are kept, which loses nothing here because 150000 is exactly 50 reads
        // of 3000. The 51st read finds no data and ends the loop.
        int16_t r = session_get_bytes(s, buffer, sizeof buffer, script_data_raw);
        if (r != 0) break;
        all.insert(all.end(), buffer, buffer + sizeof buffer);
    }
    ASSERT_EQ(all.size(), 150000u);
    for (size_t i = 0; i < all.size(); ++i)
        ASSERT_EQ(all[i], uint8_t((i * 7) & 0xFF)) << i;

    // A position holds the chunk in its high 16 bits and the offset within that chunk in the low
    // 16. Chunk 1, offset 10 is therefore byte 65536 + 10 = 65546 of the recording, whose pattern
    // value is 70.
    ASSERT_TRUE(session_set_position(s, (1 << 16) | 10));
    EXPECT_EQ(session_get_position(s), (1 << 16) | 10);
    uint8_t byte = 0;
    ASSERT_EQ(session_get_bytes(s, &byte, 1, script_data_raw), 0);
    EXPECT_EQ(byte, uint8_t((65546 * 7) & 0xFF));
    // One read crosses from the middle of chunk 1 into chunk 2.
    Bytes skip(65536 - 11 - 50);
    // The single byte read above left the offset at 11. Skipping 65536 - 11 - 50 bytes stops 50
    // bytes before the end of chunk 1, so the next 150 bytes are 50 from chunk 1 and 100 from
    // chunk 2.
    ASSERT_EQ(session_get_bytes(s, skip.data(), uint16_t(skip.size()), script_data_raw), 0);
    Bytes across(150);
    ASSERT_EQ(session_get_bytes(s, across.data(), uint16_t(across.size()), script_data_raw), 0);
    for (size_t i = 0; i < across.size(); ++i)
        EXPECT_EQ(across[i], uint8_t(((131072 - 50 + i) * 7) & 0xFF));
    EXPECT_EQ(session_get_position(s), (2 << 16) | 100);

    int beeps = int(beep_count());
    // The chain ends with chunk 2, so chunk 9 is refused, with exactly one beep.
    EXPECT_FALSE(session_set_position(s, 9 << 16));
    EXPECT_EQ(int(beep_count()), beeps + 1);
    release_session_data(s);
    EXPECT_EQ(dispose_session(s), noErr);
}

TEST_F(ScriptSessions, ARecordingThatWroteNothingStoresNothing) {
    script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(dispose_session(s), noErr);
    EXPECT_EQ(stored_size("RECS", 0), -1);
}

TEST_F(ScriptSessions, ExactlyOneChunkLeavesNoEmptyContinuation) {
    // The recording fills its first chunk to the last byte. The close must not add a RECC of zero
    // bytes for the data that never came.
    record_pattern(65536, "Exact");
    EXPECT_EQ(stored_size("RECS", 0), 65536);
    EXPECT_EQ(stored_size("RECC", 1), -1);
    EXPECT_EQ(read_all(0).size(), 65536u);
}

TEST_F(ScriptSessions, RecordingReachesActiveRecordersUnlessSuspended) {
    script_session* active = create_session(session_kind_resource_chain, chain_kind_script);
    ASSERT_NE(active, nullptr);
    // Recorded commands go only to sessions that carry this flag. The second session stays without
    // it to show that it receives nothing.
    active->flags |= session_active_recorder;
    script_session* passive = create_session(session_kind_resource_chain, chain_kind_look);
    ASSERT_NE(passive, nullptr);
    int16_t id = active->next_id;

    record_command(10);
    // The call answers the state before it, and handing that answer back restores the state
    // instead of simply switching recording on. Command 11 falls in between and must be missing
    // from the result.
    bool previous = suspend_recording();
    EXPECT_FALSE(previous);
    record_command(11);
    set_recording_suspended(previous);
    record_long_value(3, 0x10000);
    network_script_state.no_recording = 1;
    record_command(12);
    network_script_state.no_recording = 0;
    unsigned char text[] = {2, 'h', 'i', 0};
    record_pstring_command(13, text);

    // Room equal to capacity means that not one byte was put into this session.
    EXPECT_EQ(passive->room, passive->capacity);
    EXPECT_EQ(dispose_session(active), noErr);
    EXPECT_EQ(dispose_session(passive), noErr);
    // Each token starts with 8 bytes: opcode, a second word, and the whole length as a big-endian
    // 32-bit number. The long value has opcode 5, slot 3 and length 8 + 4 = 12, then 0x10000 as 0,
    // 1, 0, 0. The string takes a length byte, two characters and a pad byte, which again makes
    // 12.
    const Bytes expected = {0, 10, 0, 0, 0, 0, 0, 8,                  //
                            0, 5,  0, 3, 0, 0, 0, 12, 0, 1,   0,   0, //
                            0, 13, 0, 0, 0, 0, 0, 12, 2, 'h', 'i', 0};
    EXPECT_EQ(read_all(id), expected);
}

TEST_F(ScriptSessions, ClosedSessionsLeaveTheRecorderList) {
    script_session* a = create_session(session_kind_resource_chain, chain_kind_script);
    script_session* b = create_session(session_kind_resource_chain, chain_kind_look);
    ASSERT_TRUE(a && b);
    // Sessions are listed in the order they were created, and disposing the first one moves the
    // head of the list on to the second.
    EXPECT_EQ(first_recorder(), a);
    EXPECT_EQ(next_recorder(a), b);
    EXPECT_EQ(dispose_session(a), noErr);
    EXPECT_EQ(first_recorder(), b);
    EXPECT_EQ(next_recorder(b), nullptr);
    EXPECT_EQ(dispose_session(b), noErr);
    EXPECT_EQ(first_recorder(), nullptr);
}

// A recording whose chunks the file stops taking: the close answers the first error, nothing is shown or
// sounded chunk by chunk, the chunks before the failure are whole in the file on disk, and none from the
// failed one on is there, neither whole nor in part.
TEST_F(ScriptSessions, AFailedChunkEndsTheChainAndItsErrorComesOnceAtTheClose) {
    enum class fault { read_only, full_disk, no_memory_to_cut, ids_used_up };
    struct row {
        const char* what;
        fault how;
        int32_t nth; // the failing write or allocation
        int32_t bytes;
        OSErr error;
        // How many chunks of this recording must be found on disk, not counting those of other
        // scripts.
        int whole_chunks;
    } rows[] = {
        {"a read-only file", fault::read_only, 0, 150000, wrPermErr, 0},
        {"a full disk at the first chunk", fault::full_disk, 1, 150000, dskFulErr, 0},
        {"a full disk at the second chunk", fault::full_disk, 2, 150000, dskFulErr, 1},
        {"a full disk at the last, short chunk", fault::full_disk, 3, 150000, dskFulErr, 2},
        {"no memory to cut the last chunk to its length", fault::no_memory_to_cut, 1, 100, memFullErr, 0},
        {"chunk ids used up", fault::ids_used_up, 0, 150000, addResFailed, 1},
    };
    const std::string file = path("Scripts.rsr");
    for (const row& r : rows) {
        SCOPED_TRACE(r.what);
        // Every row starts with a new file, so the file of the row before, or the one from SetUp,
        // is closed and deleted first. The library refnum must then follow the new ref_.
        close_resource_file(ref_);
        std::filesystem::remove(file);
        ASSERT_EQ(create_resource_file_path(file, four_cc("rsrc"), four_cc("RUVI")), noErr);
        ref_ = open_resource_file_path(file, r.how == fault::read_only ? fsRdPerm : fsRdWrPerm);
        ASSERT_GE(ref_, 0);
        set_script_library_refnum(ref_);
        int others = 0; // chunks of another script in the file
        if (r.how == fault::ids_used_up) {
            // With id 32766 taken, the new chain gets 32767, the last id an int16_t can hold. Its
            // first chunk is stored and the second finds no id left.
            add_resource(ref_, "RECC", INT16_MAX - 1, 10);
            others = 1;
        }
        script_session* s = create_session(session_kind_resource_chain, chain_kind_script);
        ASSERT_NE(s, nullptr);
        const int16_t first = s->next_id;
        const int boxes = message_boxes();
        const uint32_t beeps = beep_count();
        // Armed before the pattern is put, so that writes made while chunks fill up are counted
        // along with those of the close.
        if (r.how == fault::full_disk) fail_resource_write_for_testing(r.nth, dskFulErr);
        put_pattern(s, r.bytes);
        // Armed only after the pattern is put, so that the first allocation to fail is one made by
        // the close.
        if (r.how == fault::no_memory_to_cut) set_memory_fail_countdown(r.nth);
        EXPECT_EQ(dispose_session(s), r.error);
        // Both faults are switched off before the file is opened again, or one that is still
        // pending could strike the checks or the next row.
        fail_resource_write_for_testing(0, noErr);
        set_memory_fail_countdown(0);
        EXPECT_EQ(message_boxes(), boxes);
        EXPECT_EQ(beep_count(), beeps);

        // What reached the disk.
        close_resource_file(ref_);
        // Opening the file again makes the counts below come from what was written to disk and not
        // from the resource map held in memory.
        ref_ = open_resource_file_path(file, fsRdPerm);
        ASSERT_GE(ref_, 0);
        set_script_library_refnum(ref_);
        int16_t saved = get_current_resource_file();
        set_current_resource_file(ref_);
        const int chunks =
            count_current_file_resources(four_cc("RECS")) + count_current_file_resources(four_cc("RECC"));
        set_current_resource_file(saved);
        EXPECT_EQ(chunks, others + r.whole_chunks);
        // When no chunk was stored the chain cannot be read and read_all gives an empty vector,
        // which matches the expected size of zero.
        const Bytes back = read_all(first);
        ASSERT_EQ(back.size(), size_t(r.whole_chunks) * kSessionChunkSize);
        for (size_t i = 0; i < back.size(); ++i)
            ASSERT_EQ(back[i], uint8_t((i * 7) & 0xFF)) << i;
    }
}

} // namespace
