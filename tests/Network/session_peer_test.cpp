// Another user as this copy meets it: a peer of the test joins the session this copy hosts (or hosts the
// one it joins), talks, sends files and tokens. Whatever it names lands in the session folder or nowhere.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Base/byte_fields.h"
#include "Controls/alerts.h"
#include "Network/network_commands.h"
#include "Network/network_quit.h"
#include "Network/network_script_streams.h"
#include "Network/network_session.h"
#include "Network/session_chat_panel.h"
#include "Network/session_connect.h"
#include "Network/session_core.h"
#include "Network/session_flags.h"
#include "Network/session_folder.h"
#include "Network/session_messages.h"
#include "Network/session_notices.h"
#include "Network/session_speed.h"
#include "Network/session_token.h"
#include "Network/session_wait.h"
#include "Network/host_lookup.h"
#include "Base/app_globals.h"
#include "Platform/Win32/win32.h"
#include "Platform/Win32/win32_winsock.h"
#include "Network/type_extension.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Base/current_document.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_player.h"
#include "Scripts/script_header_commands.h"
#include "Scripts/script_library_stream.h"
#include "Scripts/script_playback.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"
#include "Scripts/session_script_library.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/undo_lists.h"

namespace {

// Skips the two dot entries that readdir lists. A folder that cannot be opened gives an empty set,
// the same as an empty folder, so a before-and-after comparison says something only if the folder
// exists; the file test first requires that its folder path is not empty.
std::set<std::string> names_in(const std::string& folder) {
    std::set<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
        closedir(d);
    }
    return names;
}

// A file that cannot be opened reads as an empty string, so comparing with expected text fails the
// check without stopping the test.
std::string file_text(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A token of `opcode` with `payload` bytes after its header, as a peer's script message carries it.
std::vector<uint8_t> token_bytes(uint16_t opcode, size_t payload, int32_t length = -1) {
    // The vector starts as zeros, so bytes 2 and 3 of the header and the whole payload stay zero
    // unless a test changes them.
    std::vector<uint8_t> t(8 + payload, 0);
    be_put16(t.data(), opcode);
    // The default length of -1 writes the true size: a payload of 6 gives 8 + 6 = 14. A test
    // passes its own value to make the field disagree with the bytes, as 16 or 8 does for those
    // same 14 bytes.
    be_put32(t.data() + 4, uint32_t(length < 0 ? int32_t(t.size()) : length));
    return t;
}

// "artist_name": a command every program has registered.
constexpr uint16_t kArtistNameOpcode = 13;

// Two nodes in one process: `peer` is a link the fixture drives itself, while this copy is the
// program's global running session. Neither side starts threads here, so nothing moves between
// them unless a round, or a test's own loop, receives and pulses. Messages the peer takes are
// collected in `peer_messages` for the whole test, so later counts include the earlier ones.
struct session_peer_test : ::testing::Test {
    session_link peer;
    std::vector<net_message> peer_messages;
    uint32_t now = 1000;

    void SetUp() override { ASSERT_TRUE(register_script_commands()); }
    // Runs after a failed ASSERT too, so a session left half way is dropped before the next test
    // hosts or joins its own.
    void TearDown() override { drop_network_session(); }

    // One round: the peer takes what came and pulses; this copy pumps, handles its messages, pulses.
    void round() {
        // The peer goes first, so what it answers in this round can reach this copy's receive
        // below within the same round. What this copy sends in its pulse waits for the peer until
        // the next one.
        peer.receive_waiting();
        peer.pump();
        net_message m;
        while (peer.endpoint().take_message(&m))
            peer_messages.push_back(m);
        peer.pulse();
        // Looked up afresh in each round because tests drop a session and start another; a kept
        // pointer could belong to the dropped one. Without a session only the peer is served.
        session_core* core = running_session();
        if (core == nullptr) return;
        core->link.receive_waiting();
        // One tick passes per round, whatever the real time, so a loop of 300 rounds gives this
        // copy 300 ticks and timeouts do not depend on the machine's speed.
        pump_session_core(*core, now++);
        // Handles messages until none is left, before the pulse, so that whatever the handlers
        // queue can go out in this same round.
        while (pump_session_message()) {
        }
        core->link.pulse();
    }
    void rounds(int n) {
        for (int i = 0; i < n; ++i)
            round();
    }
    // This copy hosts; the peer joins with `password`. True when the peer got into the ring.
    bool hosted_and_joined(const char* password) {
        // Port 0 lets the system pick a free port, so tests do not collide; the peer reads the
        // chosen port back from the link's address below.
        if (!host_network_session(INADDR_LOOPBACK, 0, "canvas", false)) return false;
        if (!peer.open(INADDR_LOOPBACK, 0)) return false;
        peer.endpoint().join_session(running_session()->link.address(), password);
        // The bound of 300 rounds ends the loop when the peer is never let in; the caller then
        // gets false instead of a hang.
        for (int i = 0; i < 300 && !peer.endpoint().in_ring(); ++i)
            round();
        rounds(5); // the host's ring reaches the peer
        return peer.endpoint().in_ring();
    }
    // The ASSERT leaves only this helper, not the test that called it: after a failed send the
    // test goes on with its own checks. The ten rounds let the message arrive and be handled
    // before the caller looks at the result.
    void peer_sends(uint16_t type, const std::vector<uint8_t>& payload) {
        ASSERT_TRUE(peer.endpoint().send_message(type, payload.data(), int32_t(payload.size())));
        rounds(10);
    }
    void peer_sends_file(const std::string& name, const std::string& contents) {
        // The start message holds the file's size in four big-endian bytes, the name's length in
        // one byte, then the name with no terminator. For "grain.pap" with 2000 bytes that is 00
        // 00 07 D0, 09 and nine letters, 14 bytes in all. The one-byte length limits names here to
        // 255 characters.
        std::vector<uint8_t> start(5 + name.size());
        be_put32(start.data(), uint32_t(contents.size()));
        start[4] = uint8_t(name.size());
        std::copy(name.begin(), name.end(), start.begin() + 5);
        peer_sends(kFileStartMessage, start);
        // Empty contents send no piece at all, just the start and the end.
        for (size_t at = 0; at < contents.size(); at += kFilePieceBytes) {
            const size_t n = std::min(contents.size() - at, size_t(kFilePieceBytes));
            // A piece is its offset in the file, four big-endian bytes, followed by the data. The
            // offset is what lets the receiver notice a piece out of order.
            std::vector<uint8_t> piece(4 + n);
            be_put32(piece.data(), uint32_t(at));
            std::copy(contents.begin() + long(at), contents.begin() + long(at + n), piece.begin() + 4);
            peer_sends(kFilePieceMessage, piece);
        }
        peer_sends(kFileEndMessage, {});
    }
};

TEST(session_folder_names, OnlyTheLastPlainNameOfAPathCounts) {
    // Slash, backslash and colon all separate, whatever system the name was recorded on. A path
    // that ends in a separator has no last name, so "/etc/" gives nothing instead of "etc". The
    // library's name is refused after a folder as well as alone, because the check falls on the
    // leaf that is left.
    const struct {
        const char* recorded;
        const char* leaf;
    } rows[] = {
        {"picture.RIF", "picture.RIF"},
        {"/home/ann/art/picture.RIF", "picture.RIF"},
        {"../x", "x"},
        {"..\\..\\x", "x"},
        {"Disk:Art:x", "x"},
        {"/etc/", ""},
        {"..", ""},
        {"/a/..", ""},
        {".", ""},
        {"", ""},
        {"Session Scripts", ""},
        {"/x/Session Scripts", ""},
        {"a234567890123456789012345678901234567890123456789012345678901234", ""}, // 64 characters
    };
    // The recorded string is the failure message, so a failing row can be told from the others.
    for (const auto& r : rows)
        EXPECT_EQ(session_leaf_name(r.recorded), r.leaf) << r.recorded;
}

TEST(session_peer_tokens, OnlySoundSingleTokensOtherThanStoredScriptPlaybackAreTaken) {
    // Registered here because this is a plain TEST, without the fixture's SetUp; the rows with
    // artist_name are meant to meet a registered command.
    ASSERT_TRUE(register_script_commands());
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        bool taken;
    } rows[] = {
        {"a sound token", token_bytes(kArtistNameOpcode, 6), true},
        {"a header alone", token_bytes(kArtistNameOpcode, 0), true},
        {"shorter than a header", std::vector<uint8_t>(6, 0), false},
        {"length beyond the message", token_bytes(kArtistNameOpcode, 6, 16), false},
        {"length short of the message", token_bytes(kArtistNameOpcode, 6, 8), false},
        {"an odd length", token_bytes(kArtistNameOpcode, 5), false},
        {"an opcode beyond the table", token_bytes(340, 6), false},
        {"playback_session", token_bytes(kPlaybackSessionOpcode, 6), false},
    };
    // The sound token is 14 bytes with 14 in its length field. The two length rows keep the 14
    // bytes but announce 16 and 8, so a disagreement in either direction is refused. The odd row
    // has 13 bytes and says 13: it fails for being odd, not for disagreeing.
    for (const auto& r : rows)
        EXPECT_EQ(peer_token_acceptable(r.bytes.data(), int32_t(r.bytes.size())), r.taken) << r.name;
}

TEST_F(session_peer_test, PeerJoinsOnlyWithThePassword) {
    ASSERT_TRUE(host_network_session(INADDR_LOOPBACK, 0, "canvas", false));
    ASSERT_TRUE(peer.open(INADDR_LOOPBACK, 0));
    peer.endpoint().join_session(running_session()->link.address(), "easel");
    // Gives the join 200 ticks in which to succeed wrongly; checking at once would pass even if
    // the password were ignored.
    rounds(200);
    EXPECT_FALSE(peer.endpoint().in_ring());
    EXPECT_EQ(running_session()->link.endpoint().ring(), (std::vector<uint16_t>{0}));
    // The session is dropped before the second half because hosted_and_joined hosts a new one and
    // opens the same peer link again.
    drop_network_session();
    EXPECT_FALSE(in_session());
    EXPECT_FALSE(network_file_folder.on);

    ASSERT_TRUE(hosted_and_joined("canvas"));
    // The host is node 0 and the first to join is node 1. Other tests rely on this when they look
    // up the peer as session_users[1] or as sender 1.
    EXPECT_EQ(running_session()->link.endpoint().ring(), (std::vector<uint16_t>{0, 1}));
    EXPECT_TRUE(in_session());
    EXPECT_TRUE(can_edit_in_session()); // the host holds the token
}

TEST_F(session_peer_test, ThisCopyJoinsAPeersSessionAndRunsOnceListed) {
    ASSERT_TRUE(peer.open(INADDR_LOOPBACK, 0));
    ASSERT_TRUE(peer.endpoint().host_session(77, "canvas"));
    // The 0 is this copy's own port, any free one; the peer's port comes in its address. The call
    // returns true once the join has started, not once it has succeeded.
    ASSERT_TRUE(join_network_session(INADDR_LOOPBACK, 0, peer.address(), "canvas", false));
    EXPECT_EQ(session_state, kSessionJoining);
    // Joining is not yet being in the session: in_session turns true only after the rounds below
    // have brought the state to running.
    EXPECT_FALSE(in_session());
    for (int i = 0; i < 300 && session_state != kSessionRunning; ++i)
        round();
    EXPECT_EQ(session_state, kSessionRunning);
    EXPECT_TRUE(in_session());
    // A joiner has 1 here; a host has 0, as the connecting test checks.
    EXPECT_EQ(session_joined, 1);
    EXPECT_TRUE(network_file_folder.on);
    EXPECT_FALSE(can_edit_in_session()); // the peer hosts and holds the token
}

TEST_F(session_peer_test, ChatAndNamesTravelBothWays) {
    // The name has to be set before hosting, since the session lists this user under it at once as
    // node 0.
    network_setup_values.user = "Ann";
    const bool joined = hosted_and_joined("canvas");
    // Cleared before the ASSERT, so a failed join cannot leave "Ann" in the global settings for
    // the tests that follow.
    network_setup_values.user.clear();
    ASSERT_TRUE(joined);
    EXPECT_EQ(session_users[0], "Ann");

    peer_sends(kUserNameMessage, {'B', 'e', 'n'});
    peer_sends(kChatMessage, {'h', 'i', 0, 'x'}); // a zero ends the line
    EXPECT_EQ(session_users[1], "Ben");
    ASSERT_EQ(session_chat.size(), 1u);
    EXPECT_EQ(session_chat.back().sender, 1);
    EXPECT_EQ(session_chat.back().text, "hi");

    ASSERT_TRUE(send_chat_line("hello"));
    rounds(10);
    // A sent line is added to this copy's own chat too; it does not have to come back from the
    // peer.
    EXPECT_EQ(session_chat.back().text, "hello");
    bool heard = false;
    // Searches everything the peer has received since the test began, because other messages may
    // lie before or after the line. The message header is skipped so that the text alone is
    // compared.
    for (const net_message& m : peer_messages)
        heard |= m.type == kChatMessage &&
                 std::string(m.bytes.begin() + kNetMessageHeaderSize, m.bytes.end()) == "hello";
    EXPECT_TRUE(heard);

    // A line that is too long is cut to the limit and still shown, not dropped.
    std::vector<uint8_t> long_line(1000, 'a');
    peer_sends(kChatMessage, long_line);
    EXPECT_EQ(session_chat.back().text.size(), kLongestChatText);
}

// The Network palette's chat square and user list over a session with the peer: the peer's line shows
// under its name, a line typed here goes to the peer on Return, the list names both users.
TEST_F(session_peer_test, ThePalettesChatAndUserListFollowTheSession) {
    network_setup_values.user = "Ann";
    const bool joined = hosted_and_joined("canvas");
    network_setup_values.user.clear();
    ASSERT_TRUE(joined);
    // The typed line is global and outlives a session, so an earlier test's text could otherwise
    // appear in the last row.
    chat_line_typing = false;
    chat_key_buffer.clear();
    // The 4 covers an inset of 2 at the top and the bottom. With rows of 13 pixels the heights are
    // 43 and 30, which fit three chat rows and two users.
    lay_out_chat_panel(4 + 3 * kChatRowHeight, 4 + 2 * kChatRowHeight);
    // Compared for a change, not for a number, so it does not matter how often the messages raise
    // it.
    const uint32_t before = chat_panel_serial;
    peer_sends(kUserNameMessage, {'B', 'e', 'n'});
    peer_sends(kChatMessage, {'h', 'i'});
    EXPECT_NE(chat_panel_serial, before) << "the idle work redraws the panel";
    EXPECT_EQ(chat_square_rows(), (std::vector<std::string>{"Ben: hi", ""}));
    EXPECT_EQ(user_list_rows(), (std::vector<std::string>{"Ann", "Ben"}));

    begin_chat_line();
    // Return is consumed like the letters. Since the session runs, the line can be sent, which is
    // why typing ends and the buffer empties below; without a session the same key would leave the
    // text standing.
    for (char c : std::string("hello\r"))
        EXPECT_TRUE(chat_panel_key(uint8_t(c)));
    EXPECT_FALSE(chat_line_typing);
    EXPECT_TRUE(chat_key_buffer.empty());
    rounds(10);
    EXPECT_EQ(chat_square_rows(), (std::vector<std::string>{"Ben: hi", "Ann: hello", ""}));
    bool heard = false;
    for (const net_message& m : peer_messages)
        heard |= m.type == kChatMessage &&
                 std::string(m.bytes.begin() + kNetMessageHeaderSize, m.bytes.end()) == "hello";
    EXPECT_TRUE(heard);

    // The peer leaves the ring: its name goes from the list.
    forget_session_node(1);
    // The call above drops the node's name directly, so this checks the list alone. The peer's
    // link is still open; a real departure is driven in the test of a user who leaves.
    EXPECT_EQ(user_list_rows(), (std::vector<std::string>{"Ann"}));
}

TEST_F(session_peer_test, SentFilesLandInTheSessionFolderUnderOnePlainName) {
    ASSERT_TRUE(hosted_and_joined("canvas"));
    const std::string folder = network_file_folder_path();
    ASSERT_FALSE(folder.empty());
    // A name with "../" that was followed would put its file one level up, so the parent's listing
    // is taken before any file arrives and compared afterwards.
    const std::string parent = folder.substr(0, folder.rfind('/'));
    const std::set<std::string> parent_before = names_in(parent);

    std::string contents;
    // The letters repeat every 26 bytes, which does not divide a piece of 462: 462 = 17 * 26 + 20,
    // so the second piece starts with 'u'. Pieces written at wrong places would therefore change
    // the text.
    for (int i = 0; i < 2000; ++i)
        contents += char('a' + i % 26);
    peer_sends_file("grain.pap", contents); // five pieces, the last short
    EXPECT_EQ(file_text(folder + "/grain.pap"), contents);

    peer_sends_file("../escape.txt", "up");
    peer_sends_file("/tmp/absolute.txt", "root");
    EXPECT_EQ(file_text(folder + "/escape.txt"), "up");
    EXPECT_EQ(file_text(folder + "/absolute.txt"), "root");
    // Compares names alone, so it shows that nothing was added to or removed from the parent
    // folder.
    EXPECT_EQ(names_in(parent), parent_before);
    struct stat st;
    EXPECT_NE(stat("/tmp/absolute.txt", &st), 0);

    // Names that are no plain name, or the session's own library, are not taken.
    const std::set<std::string> before = names_in(folder);
    // These names leave no usable leaf, so the start is refused and the piece and end that follow
    // have no file to go to.
    peer_sends_file("..", "x");
    peer_sends_file("/", "x");
    peer_sends_file("Session Scripts", "x");
    EXPECT_EQ(names_in(folder), before);
    // The set of names would not show an existing library being overwritten, so its contents are
    // looked at as well.
    EXPECT_NE(file_text(folder + "/Session Scripts"), "x");

    // A piece out of order, or more than announced, and the file half received is gone.
    std::vector<uint8_t> start = {0, 0, 0, 4, 4, 'c', 'u', 't', 's'};
    // Announces four bytes for a file named "cuts"; the same start serves both refusals below.
    peer_sends(kFileStartMessage, start);
    // The first piece must begin at 0; this one says 2.
    peer_sends(kFilePieceMessage, {0, 0, 0, 2, 'a', 'b'});
    EXPECT_EQ(names_in(folder).count("cuts"), 0u);
    peer_sends(kFileStartMessage, start);
    // Five bytes against the four announced. The end message that follows must not bring the
    // refused file back.
    peer_sends(kFilePieceMessage, {0, 0, 0, 0, 'a', 'b', 'c', 'd', 'e'});
    peer_sends(kFileEndMessage, {});
    EXPECT_EQ(names_in(folder).count("cuts"), 0u);
}

TEST_F(session_peer_test, SendingAFileGoesInPiecesOfAtMost462Bytes) {
    ASSERT_TRUE(hosted_and_joined("canvas"));
    const std::string path = std::string(std::getenv("HOME")) + "/paper.pap";
    std::string contents(1000, 'p');
    // The last byte differs from the rest, so a short or misplaced tail cannot compare equal.
    contents[999] = 'q';
    std::ofstream(path, std::ios::binary) << contents;
    ASSERT_TRUE(send_session_file(path));
    rounds(20);
    std::vector<uint16_t> types;
    std::string received;
    // Joins the pieces in the order they arrived, without sorting by offset, so equal contents
    // also prove that the order was kept. The 4 skips each piece's offset.
    for (const net_message& m : peer_messages) {
        types.push_back(m.type);
        if (m.type == kFilePieceMessage)
            received.append(m.bytes.begin() + kNetMessageHeaderSize + 4, m.bytes.end());
    }
    // At 462 bytes a piece, 1000 bytes go as 462 + 462 + 76, hence three pieces between one start
    // and one end.
    EXPECT_EQ(types, (std::vector<uint16_t>{kFileStartMessage, kFilePieceMessage, kFilePieceMessage,
                                            kFilePieceMessage, kFileEndMessage}));
    EXPECT_EQ(received, contents);
    EXPECT_FALSE(send_session_file(std::string(std::getenv("HOME")) + "/missing.pap"));
}

// The session's speed follows what its own traffic shows: a file sent over the loopback link, a send
// window acknowledged each round, is far faster than the speed a session starts at.
TEST_F(session_peer_test, TheSessionsSpeedIsMeasuredFromItsAcknowledgedTraffic) {
    ASSERT_TRUE(hosted_and_joined("canvas"));
    const std::string path = std::string(std::getenv("HOME")) + "/speed.pap";
    std::ofstream(path, std::ios::binary) << std::string(60000, 's');
    // The speed is a global that an earlier test may have changed, and the comparison below needs
    // a known start.
    session_speed = kDefaultSessionSpeed;
    ASSERT_TRUE(send_session_file(path));
    rounds(20);
    // A smaller number is a faster session: the value acts as the time that 800 pieces of 444
    // bytes take.
    EXPECT_LT(session_speed, kDefaultSessionSpeed);
    EXPECT_GE(session_speed, kFastestSessionSpeed);
    // Exactly 800 pieces make the estimate the speed itself plus 1, so this ties the measured
    // value to what transfer_estimate reports.
    EXPECT_EQ(transfer_estimate(444 * 800), int32_t(session_speed) + 1);
    drop_network_session();
    ASSERT_TRUE(host_network_session(INADDR_LOOPBACK, 0, "canvas", false));
    EXPECT_EQ(session_speed, kDefaultSessionSpeed) << "a new session starts again from the default";
}

TEST_F(session_peer_test, PeerTokensAreRecordedInTheSessionLibraryAndPlayFromTheIncomingReader) {
    ASSERT_TRUE(hosted_and_joined("canvas"));
    ASSERT_NE(live_library_recording, nullptr);
    ASSERT_NE(session_stream(), nullptr);
    EXPECT_EQ(network_script_state.incoming, session_stream());
    // The library may already hold something when it is opened, so the growth is measured from
    // this position and not from zero.
    const int32_t empty = live_library_recording->position;

    peer_sends(kScriptBytesMessage, token_bytes(kPlaybackSessionOpcode, 6));
    // The token is 14 bytes but its length field says 40. Neither refused token may be recorded or
    // start a playback, since others would then read a stream with a broken length in it.
    peer_sends(kScriptBytesMessage, token_bytes(kArtistNameOpcode, 6, 40)); // its length disagrees
    EXPECT_EQ(live_library_recording->position, empty);
    EXPECT_FALSE(playing);

    peer_sends(kScriptBytesMessage, token_bytes(kArtistNameOpcode, 6));
    // 14 is the 8-byte header plus the 6 bytes of payload: the token is stored whole, with nothing
    // added around it.
    EXPECT_EQ(live_library_recording->position, empty + 14);
    EXPECT_TRUE(playing);
    ASSERT_NE(playback_stack, nullptr);
    // The playback reads the session's stream, the one fed by the recording, and not a script the
    // user opened.
    EXPECT_EQ(playback_stack->session, session_stream());
    EXPECT_TRUE(playback_reads_network());

    // The recording is the session folder's own library, which goes with the session.
    const std::string library = network_file_folder_path() + "/" + kSessionScriptLibraryName;
    struct stat st;
    EXPECT_EQ(stat(library.c_str(), &st), 0);
    // Dropping the session must remove the library file, take the network's node off the playback
    // stack and clear both stream pointers; a node left behind would read a stream that is gone.
    drop_network_session();
    EXPECT_NE(stat(library.c_str(), &st), 0);
    EXPECT_EQ(playback_stack, nullptr);
    EXPECT_FALSE(playing);
    EXPECT_EQ(live_library_recording, nullptr);
    EXPECT_EQ(session_stream(), nullptr);
}

// What this user does live goes to the others while this copy holds the token, and not once it has passed.
TEST_F(session_peer_test, LiveTokensOfTheHolderGoToTheOthers) {
    ASSERT_TRUE(hosted_and_joined("canvas"));
    // Builds the list again from all the peer's messages at every call, so a count that stays at 1
    // means that nothing new was sent since the first token.
    auto script_messages = [&] {
        std::vector<std::vector<uint8_t>> tokens;
        for (const net_message& m : peer_messages)
            if (m.type == kScriptBytesMessage)
                tokens.emplace_back(m.bytes.begin() + kNetMessageHeaderSize, m.bytes.end());
        return tokens;
    };
    ASSERT_TRUE(can_edit_in_session()); // the host holds the token first
    record_command(kArtistNameOpcode);
    rounds(10);
    // A command without arguments is a token of 8 bytes, just its header, and arrives exactly as
    // recorded.
    EXPECT_EQ(script_messages(), (std::vector<std::vector<uint8_t>>{token_bytes(kArtistNameOpcode, 0)}));
    {
        // A quit closes this user's pictures, not the others'.
        const closing_all_documents closing;
        // The guard object lives until the end of this block, so the command is recorded while
        // documents are closing and must not go out.
        record_command(kArtistNameOpcode);
        rounds(10);
    }
    EXPECT_EQ(script_messages().size(), 1u) << "nothing while every document closes";

    // stop_net_painting gives the token away only when someone waits for it, so the peer's request
    // has to arrive first. Without it the host would keep the token and the check below would
    // fail.
    peer_sends(kTokenRequestMessage, {1});
    stop_net_painting();
    rounds(10);
    ASSERT_FALSE(can_edit_in_session());
    record_command(kArtistNameOpcode);
    rounds(10);
    EXPECT_EQ(script_messages().size(), 1u) << "nothing more once the token has gone";
}

// A script this user plays goes on to its end: the others' tokens wait under it.
TEST_F(session_peer_test, PeerTokensWaitUnderAScriptThisUserPlays) {
    ASSERT_TRUE(hosted_and_joined("canvas"));
    // Stands for a script already playing: a bare node put on the stack by hand, with no stream
    // behind it, as the test never steps it.
    playback_node own{};
    playback_stack = &own;
    playing = 1;
    peer_sends(kScriptBytesMessage, token_bytes(kArtistNameOpcode, 6));
    EXPECT_EQ(playback_stack, &own);
    // The network's node goes below the user's, so the top of the stack is unchanged and the
    // user's script plays on.
    ASSERT_NE(own.next, nullptr);
    EXPECT_EQ(own.next->session, session_stream());
    drop_network_session();
    EXPECT_EQ(playback_stack, &own);
    // Dropping the session unlinks its own node from under the user's and leaves the rest of the
    // stack as it was. `playing` stays set because a node is still there; in the test above, with
    // the stack empty, it is cleared.
    EXPECT_EQ(own.next, nullptr);
    EXPECT_TRUE(playing); // this user's script still plays
    // `own` is a local of this test, and TearDown drops the session after it is gone, so the
    // global stack must not point to it any longer.
    playback_stack = nullptr;
    playing = 0;
}

TEST(network_settings_bytes, KeptSettingsReadBackAndDamagedOnesAreRefused) {
    network_settings kept{.site = "127.0.0.1", .port = 7411, .user = "Ann"};
    const std::string bytes = network_settings_bytes(kept);
    network_settings read;
    ASSERT_TRUE(read_network_settings(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &read));
    EXPECT_EQ(read.site, kept.site);
    EXPECT_EQ(read.port, kept.port);
    EXPECT_EQ(read.user, kept.user);
    // Tries each shorter length from 0 up to one byte less than the whole, so a cut inside any
    // field has to be noticed.
    for (size_t cut = 0; cut < bytes.size(); ++cut)
        EXPECT_FALSE(read_network_settings(reinterpret_cast<const uint8_t*>(bytes.data()), cut, &read))
            << cut;
    std::string longer = bytes + "x";
    // One byte too many is refused as well: the settings must fill the buffer exactly.
    EXPECT_FALSE(
        read_network_settings(reinterpret_cast<const uint8_t*>(longer.data()), longer.size(), &read));
    // The refused reads left the name read earlier in place.
    EXPECT_EQ(read.user, "Ann");
}

} // namespace

namespace {

std::vector<std::string> connect_notices;
int32_t note_connect_message(int16_t n) {
    connect_notices.push_back(std::to_string(n));
    return 1;
}

TEST(session_sites, ASiteGivesItsAddressAndPort) {
    const struct {
        const char* site;
        bool found;
        uint32_t ip;
        uint16_t port;
    } rows[] = {
        {"127.0.0.1", true, INADDR_LOOPBACK, 7410},
        {"127.0.0.1:7411", true, INADDR_LOOPBACK, 7411},
        {"10.1.2.3:65535", true, 0x0A010203, 65535},
        {"127.0.0.1:0", false, 0, 0},
        {"127.0.0.1:65536", false, 0, 0},
        {"127.0.0.1:74x", false, 0, 0},
        {"127.0.0.1:", false, 0, 0},
        {":7411", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const auto& r : rows) {
        net_address a;
        ASSERT_EQ(site_address(r.site, 7410, &a), r.found) << r.site;
        // The refused rows say nothing about what is left in the address, so it is not compared.
        if (!r.found) continue;
        EXPECT_EQ(a.ip, r.ip) << r.site;
        EXPECT_EQ(a.port, r.port) << r.site;
    }
}

// The connect command's work as the dialog's answer drives it: the password is wiped whatever happens,
// a join remembers its site, a failure is told.
TEST_F(session_peer_test, ConnectingAsChosenHostsOrJoinsAndForgetsThePassword) {
    connect_notices.clear();
    set_session_notice_hooks({.message = note_connect_message});
    // Connecting writes the site into these global settings and the test changes the port, so the
    // whole struct is kept and put back at the end.
    const network_settings kept = network_setup_values;
    network_setup_values.port = 0; // any free port on the loopback address

    network_choice host{.host = true, .site = "", .password = "canvas"};
    ASSERT_TRUE(connect_as_chosen(host, INADDR_LOOPBACK, false));
    // The password is wiped in the caller's own struct, after a success here and after a refusal
    // further down.
    EXPECT_TRUE(host.password.empty());
    EXPECT_TRUE(in_session());
    EXPECT_EQ(session_joined, 0);
    drop_network_session();

    ASSERT_TRUE(peer.open(INADDR_LOOPBACK, 0));
    ASSERT_TRUE(peer.endpoint().host_session(5, "canvas"));
    // The port is written into the site's text because the settings' port is 0 here, and the peer
    // listens on whichever port the system gave it.
    network_choice join{
        .host = false, .site = "127.0.0.1:" + std::to_string(peer.address().port), .password = "canvas"};
    ASSERT_TRUE(connect_as_chosen(join, INADDR_LOOPBACK, false));
    EXPECT_TRUE(join.password.empty());
    EXPECT_EQ(network_setup_values.site, join.site);
    for (int i = 0; i < 300 && session_state != kSessionRunning; ++i)
        round();
    EXPECT_EQ(session_state, kSessionRunning);

    // Connect while a join is under way is refused with 507.
    drop_network_session();
    network_choice again{.host = false, .site = join.site, .password = "canvas"};
    // No round runs after this, so the join cannot complete and the state stays at joining for the
    // refusal below.
    ASSERT_TRUE(connect_as_chosen(again, INADDR_LOOPBACK, false));
    EXPECT_EQ(session_state, kSessionJoining);
    network_connect();
    EXPECT_EQ(connect_notices, (std::vector<std::string>{"507"}));
    network_disconnect(); // a join that never got in just ends
    EXPECT_EQ(session_state, kSessionIdle);
    EXPECT_EQ(running_session(), nullptr);

    // Port 0 is refused while the site is read, so the failure is told at once with 589 and no
    // join begins.
    network_choice nowhere{.host = false, .site = "127.0.0.1:0", .password = "canvas"};
    EXPECT_FALSE(connect_as_chosen(nowhere, INADDR_LOOPBACK, false));
    EXPECT_TRUE(nowhere.password.empty());
    EXPECT_EQ(connect_notices.back(), "589");

    network_setup_values = kept;
    // The hooks are global; the program's own are put back so that later tests do not add to this
    // list.
    set_session_notice_hooks({.message = report_error, .text = show_text_alert});
}

} // namespace

namespace {

// What open, save_as and place make of a played token's path while a session runs: a file of the session
// folder, whatever folder the path names, or nothing.
TEST(session_file_specs, PathsOfPlayedTokensNameOnlyTheSessionFolder) {
    Str255 name;
    FSSpec spec{};
    set_pstring(name, "/tmp/picture.RIF");
    EXPECT_FALSE(session_file_spec(name, &spec)); // no session: no folder

    // The folder alone is enough for a spec to be made; no session is hosted in this test.
    ASSERT_TRUE(open_network_file_folder());
    const std::string folder = network_file_folder_path();
    const struct {
        const char* recorded;
        const char* file; // in the session folder; null: refused
    } rows[] = {
        {"/tmp/picture.RIF", "picture.RIF"},
        {"../../etc/passwd", "passwd"},
        {"picture.RIF", "picture.RIF"},
        {"C:\\Art\\picture.RIF", "picture.RIF"},
        {"/tmp/..", nullptr},
        {"/", nullptr},
        {"Session Scripts", nullptr},
    };
    for (const auto& r : rows) {
        set_pstring(name, r.recorded);
        const bool named = session_file_spec(name, &spec);
        ASSERT_EQ(named, r.file != nullptr) << r.recorded;
        if (!named) continue;
        std::string path;
        // Turned back into a full path, so a spec with the right name but another folder would
        // fail as well.
        ASSERT_TRUE(fsspec_to_path(spec, path)) << r.recorded;
        EXPECT_EQ(path, folder + "/" + r.file) << r.recorded;
    }
    close_network_file_folder();
    EXPECT_FALSE(session_file_spec(name, &spec));
}

} // namespace

namespace {

TEST(session_transfers, EstimateGrowsWithThePiecesAtTheSessionsSpeed) {
    // The session's speed is global and the rows overwrite it, so it is put back at the end.
    const uint32_t kept = session_speed;
    const struct {
        uint32_t speed;
        int32_t bytes;
        int32_t estimate;
    } rows[] = {
        {60, 0, 1},          {60, 443, 1}, {60, 444 * 800, 61}, {60, 444 * 800 + 443, 61},
        {800, 444 * 20, 21}, {60, -5, 1},
    };
    // The estimate is whole pieces of 444 bytes times the speed, divided by 800, plus 1. At speed
    // 60, 443 bytes are no whole piece and give 1, while 444 * 800 bytes give 60 + 1 = 61, and 443
    // more change nothing. At speed 800, 20 pieces give 21. A negative size counts as nothing.
    for (const auto& r : rows) {
        session_speed = r.speed;
        EXPECT_EQ(transfer_estimate(r.bytes), r.estimate) << r.speed << " " << r.bytes;
    }
    session_speed = kept;
}

// A small table in place of the program's: it fills in up to two extensions for a type, or returns
// false for a type it does not know, in which case the name is left alone.
bool known_extensions(uint32_t type, const char** first, const char** second) {
    if (type == four_cc("RIFF")) {
        *first = "RIF";
        *second = "";
        return true;
    }
    if (type == four_cc("JPEG")) {
        *first = "JPG";
        *second = "JPEG";
        return true;
    }
    return false;
}

TEST(session_file_names, ANameTakesItsTypesExtensionUnlessItHasOne) {
    set_type_extensions_source(known_extensions);
    const std::string fifty_eight(58, 'n');
    const struct {
        const char* name;
        uint32_t type;
        int16_t size;
        std::string result;
    } rows[] = {
        {"picture", four_cc("RIFF"), 256, "picture.RIF"},
        {"picture.rif", four_cc("RIFF"), 256, "picture.rif"},
        {"picture.jpeg", four_cc("JPEG"), 256, "picture.jpeg"},
        {"picture.jpg.x", four_cc("JPEG"), 256, "picture.jpg.x.JPG"},
        {"picture.RIF", four_cc("JPEG"), 256, "picture.RIF.JPG"},
        {"picture", four_cc("????"), 256, "picture"},
        {"picture", four_cc("RIFF"), 12, "picture.RIF"},
        {"picture", four_cc("RIFF"), 11, "picture"}, // no room for the extension
    };
    // An extension already there counts in either case and in either of the type's forms, so
    // "picture.rif" and "picture.jpeg" stay. Only the end of the name counts, so "picture.jpg.x"
    // still gets ".JPG". The size includes the length byte: "picture.RIF" has 11 characters and
    // needs 12 bytes, so at 11 the name stays without an extension.
    for (const auto& r : rows) {
        Str255 name;
        set_pstring(name, r.name);
        append_type_extension(name, r.type, 0, r.size);
        EXPECT_EQ(pstring_text(name), r.result) << r.name;
    }
    // The source is a global and is taken away again; the last check uses this to show what
    // happens without one.
    set_type_extensions_source(nullptr);
    Str255 name;
    set_pstring(name, "picture");
    append_type_extension(name, four_cc("RIFF"), 0, 256); // no table: unchanged
    EXPECT_EQ(pstring_text(name), "picture");
}

// A library item goes round first whenever someone else is in the session, as no one reads its own
// libraries for another user's token; alone, or without the token, nothing is sent.
TEST_F(session_peer_test, LibraryItemsTravelWhenSomeoneElseIsInTheSession) {
    // Pascal strings: the first byte is the length, 6 for "Papers" and 5 for "Grain".
    const unsigned char library[] = "\x06Papers";
    const unsigned char paper[] = "\x05Grain";
    EXPECT_FALSE(broadcast_library_item(1, library, paper)); // no session
    ASSERT_TRUE(host_network_session(INADDR_LOOPBACK, 0, "canvas", false));
    EXPECT_FALSE(broadcast_library_item(1, library, paper)); // alone
    drop_network_session();
    ASSERT_TRUE(hosted_and_joined("canvas"));
    EXPECT_TRUE(broadcast_library_item(1, library, paper));
}

} // namespace

namespace {

// The red and green parts change along a row, so a horizontal flip cannot look like the original:
// in row 0 the first pixel is 0x000000 and the last, at x = 15, is 0x2B4B00 (555 mod 256 = 43, and
// 75).
uint32_t stripes(int x, int y) {
    return uint32_t((x * 37 + y * 11) & 0xFF) << 16 | uint32_t((x * 5) & 0xFF) << 8 | uint32_t(y * 9 & 0xFF);
}

canvas* striped_canvas() {
    // The height comes first: 12 rows of 16 pixels, as the loops below fill them.
    canvas* doc = new_canvas(12, 16, nullptr, 0x00FFFFFF, false);
    if (doc == nullptr) return nullptr;
    std::vector<uint32_t> row(16);
    for (int16_t y = 0; y < 12; ++y) {
        for (int x = 0; x < 16; ++x)
            row[size_t(x)] = stripes(x, y);
        slot_database(doc->image_plane)->pb_put(y, 0, 16, row.data());
    }
    return doc;
}

// Packs the rows without gaps, row y starting at y * width, so two pictures of the same size can
// be compared as vectors.
std::vector<uint32_t> pixels_of(canvas* doc) {
    std::vector<uint32_t> out(size_t(doc->width) * size_t(doc->height));
    for (int16_t y = 0; y < doc->height; ++y)
        slot_database(doc->image_plane)
            ->pb_get(y, 0, doc->width, out.data() + size_t(y) * size_t(doc->width));
    return out;
}

// The token the holder records, played here from the incoming reader as the main loop plays it, changes
// the picture as the same token played by its own user does.
TEST_F(session_peer_test, APeersTokenGivesThePixelsItGivesItsOwnUser) {
    ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("session_peer_pixels"));
    pictest::layer_scripts scripts;
    scripts.start("session_peer_pixels");
    const int16_t id = scripts.compile("flip_canvas_horizontal\n");
    ASSERT_GE(id, 0);
    const std::vector<uint8_t> token = scripts.bytes_of(id);
    // The compiled script is taken as it is for a peer's message, which requires it to be one
    // complete token.
    ASSERT_TRUE(peer_token_acceptable(token.data(), int32_t(token.size())));

    canvas* own = striped_canvas();
    canvas* played = striped_canvas();
    ASSERT_NE(own, nullptr);
    ASSERT_NE(played, nullptr);
    const std::vector<uint32_t> before = pixels_of(own);
    current_canvas = own;
    ASSERT_TRUE(scripts.play(id));
    // Without this, a token that did nothing would pass the final comparison, as both pictures
    // start out alike.
    ASSERT_NE(pixels_of(own), before);

    ASSERT_TRUE(hosted_and_joined("canvas"));
    // Must come before the token arrives: the playback it starts takes the document in front, and
    // with `own` still there the flip would be applied to it a second time.
    current_canvas = played;
    peer_sends(kScriptBytesMessage, token);
    ASSERT_TRUE(playing);
    ASSERT_TRUE(playback_reads_network());
    // What the main loop checks before it plays: the whole token is there.
    EXPECT_EQ(session_stream_length(session_stream()), int32_t(token.size()));
    EXPECT_EQ(playback_stack->document, played); // the tokens work on the document in front
    // The first step plays the one token. The second finds the stream used up and returns false
    // instead of reading past its end.
    EXPECT_TRUE(play_script_step(playback_stack, false));
    EXPECT_FALSE(play_script_step(playback_stack, false)); // nothing more has come
    EXPECT_EQ(pixels_of(played), pixels_of(own));

    // The playback node refers to `played`, so the session goes before the canvases are disposed
    // of.
    drop_network_session();
    dispose_test_canvas(own);
    dispose_test_canvas(played);
    scripts.stop();
}

} // namespace

namespace {

std::vector<int16_t> silent_notices;
int32_t note_silent_message(int16_t n) {
    silent_notices.push_back(n);
    return 1;
}

// A user who falls silent leaves the ring with 527; its name goes, and a file it had half sent is not kept.
TEST_F(session_peer_test, AUserWhoFallsSilentLeavesNoHalfFileBehind) {
    silent_notices.clear();
    set_session_notice_hooks({.message = note_silent_message});
    ASSERT_TRUE(hosted_and_joined("canvas"));
    peer_sends(kUserNameMessage, {'B', 'e', 'n'});
    peer_sends(kFileStartMessage, {0, 0, 0, 8, 4, 'h', 'a', 'l', 'f'});
    // Four of the eight announced bytes, at offset 0, so the file exists in the folder but is not
    // complete.
    peer_sends(kFilePieceMessage, {0, 0, 0, 0, 'a', 'b', 'c', 'd'});
    const std::string folder = network_file_folder_path();
    EXPECT_EQ(names_in(folder).count("half"), 1u);
    EXPECT_EQ(session_users.count(1), 1u);

    session_core* core = running_session();
    // The peer is not served in this loop, so it sends nothing while this copy counts more than
    // kSilentTicks ticks. The ten extra go past the limit, and the single notice expected below
    // shows that the silence is not told again in them.
    for (int i = 0; i < kSilentTicks + 10; ++i) {
        core->link.receive_waiting();
        pump_session_core(*core, now++);
    }
    EXPECT_EQ(silent_notices, (std::vector<int16_t>{kSessionSilentMessage}));
    EXPECT_EQ(core->link.endpoint().ring(), (std::vector<uint16_t>{0}));
    EXPECT_EQ(names_in(folder).count("half"), 0u);
    EXPECT_EQ(session_users.count(1), 0u);
    set_session_notice_hooks({.message = report_error, .text = show_text_alert});
}

// A user who leaves (Disconnect, or a quit) is no longer listed, and the token it held comes back: the
// others may paint again. No message says it fell silent.
TEST_F(session_peer_test, AUserWhoLeavesTakesItsNameAndGivesTheTokenBack) {
    silent_notices.clear();
    set_session_notice_hooks({.message = note_silent_message});
    ASSERT_TRUE(hosted_and_joined("canvas"));
    peer_sends(kUserNameMessage, {'B', 'e', 'n'});
    ASSERT_EQ(session_users.count(1), 1u);
    peer_sends(kTokenRequestMessage, {1});
    // The peer's request came first, so letting go here passes the token to it; the test needs the
    // peer to hold the token when it leaves.
    stop_net_painting();
    rounds(10);
    ASSERT_FALSE(can_edit_in_session()) << "the peer holds the token";

    peer.endpoint().leave_session();
    // Both sides are served, so the departure is heard as a leave and does not have to run into
    // the silence limit.
    rounds(20);
    EXPECT_EQ(session_users.count(1), 0u);
    EXPECT_EQ(running_session()->link.endpoint().ring(), (std::vector<uint16_t>{0}));
    EXPECT_TRUE(can_edit_in_session()) << "the token came back";
    EXPECT_TRUE(silent_notices.empty());
    set_session_notice_hooks({.message = report_error, .text = show_text_alert});
}

} // namespace

namespace {

// The waits of the send-file command, served by the test: its clock is the fixture's, and each pause
// lets the peer (unless it stalls) and this copy's link take what came and pulse.
session_peer_test* serving_test = nullptr;
// While set, the pauses leave the peer's link alone, so it neither reads nor answers, as a user
// whose program hangs.
bool peer_stalls = false;
std::string file_to_send;
std::vector<int16_t> file_notices;
std::vector<int16_t> progress_titles;
std::vector<double> progress_done;
int progress_closes = 0;

// A plain function, as a clock hook, has no fixture to use, so it reads the tick count through
// `serving_test`, which must be set while the hook is installed.
uint32_t served_ticks() {
    return serving_test->now;
}
// The command under test waits inside its own call, so no round can run meanwhile; the work that
// keeps both nodes talking is done here instead. For this copy it just receives and pulses,
// without pumping the session.
void served_pause() {
    session_peer_test& t = *serving_test;
    if (!peer_stalls) {
        t.peer.receive_waiting();
        t.peer.pump();
        net_message m;
        while (t.peer.endpoint().take_message(&m))
            t.peer_messages.push_back(m);
        t.peer.pulse();
    }
    if (session_core* core = running_session()) {
        core->link.receive_waiting();
        core->link.pulse();
    }
    // Each pause is one tick, so a wait of 600 ticks ends after about 600 pauses and takes no real
    // time to speak of.
    ++t.now;
}

// Replaces what the send-file command would ask of the user and the screen: the clock, the file
// dialog, the notices and the progress display. The hooks write to globals because they carry no
// reference to the test, so SetUp clears those before each one.
struct send_file_command_test : session_peer_test {
    void SetUp() override {
        session_peer_test::SetUp();
        serving_test = this;
        peer_stalls = false;
        file_notices.clear();
        progress_titles.clear();
        progress_done.clear();
        progress_closes = 0;
        set_session_wait_clock({.ticks = served_ticks, .pause = served_pause});
        // Answers the file dialog as if the user had picked `file_to_send`, which a test sets
        // before it gives the command.
        set_network_dialog_hooks({.choose_file = [](std::string* path) {
            *path = file_to_send;
            return true;
        }});
        set_session_notice_hooks({.message =
                                      [](int16_t n) {
                                          file_notices.push_back(n);
                                          return int32_t(1);
                                      },
                                  .progress_open = [](int16_t n) { progress_titles.push_back(n); },
                                  .progress =
                                      [](double done) {
                                          progress_done.push_back(done);
                                          // With false the sending goes on to the end, as the
                                          // complete file in the next test shows.
                                          return false;
                                      },
                                  .progress_close = [] { ++progress_closes; }});
    }
    void TearDown() override {
        session_peer_test::TearDown();
        // The clock hook reads through `serving_test`, so it is removed before that pointer is
        // cleared.
        set_session_wait_clock({});
        set_network_dialog_hooks({});
        set_session_notice_hooks({.message = report_error, .text = show_text_alert});
        serving_test = nullptr;
    }
    std::vector<uint16_t> peer_types() const {
        std::vector<uint16_t> types;
        // Keeps file messages alone, so names or other traffic that reach the peer do not disturb
        // the expected sequence.
        for (const net_message& m : peer_messages)
            if (m.type >= kFileStartMessage && m.type <= kFileEndMessage) types.push_back(m.type);
        return types;
    }
};

TEST_F(send_file_command_test, AFileTakenByTheOthersGoesWithItsProgressShown) {
    ASSERT_TRUE(hosted_and_joined("canvas"));
    file_to_send = std::string(std::getenv("HOME")) + "/sent.pap";
    std::string contents(5000, 'f');
    contents[4999] = 'z';
    std::ofstream(file_to_send, std::ios::binary) << contents;
    // Returns when the command is finished; the peer has been served from within it by the pauses.
    send_file_on_net();
    EXPECT_TRUE(file_notices.empty());
    EXPECT_EQ(progress_titles, (std::vector<int16_t>{kSendingFileMessage}));
    EXPECT_EQ(progress_closes, 1);
    ASSERT_FALSE(progress_done.empty());
    EXPECT_EQ(progress_done.back(), 1.0);
    // Lets the peer take what was still under way when the command returned, such as the end
    // message.
    rounds(5);
    std::vector<uint16_t> expected{kFileStartMessage};
    // At 462 bytes a piece, 5000 bytes are ten full pieces, 4620 bytes, and one of 380.
    expected.insert(expected.end(), 11, kFilePieceMessage);
    expected.push_back(kFileEndMessage);
    EXPECT_EQ(peer_types(), expected);
    std::string received;
    for (const net_message& m : peer_messages)
        if (m.type == kFilePieceMessage)
            received.append(m.bytes.begin() + kNetMessageHeaderSize + 4, m.bytes.end());
    EXPECT_EQ(received, contents);
}

// A start nobody takes within 600 ticks: 503, and the pieces never leave.
TEST_F(send_file_command_test, AStartNobodyTakesGives503AndNoPieces) {
    ASSERT_TRUE(hosted_and_joined("canvas"));
    file_to_send = std::string(std::getenv("HOME")) + "/unsent.pap";
    std::ofstream(file_to_send, std::ios::binary) << std::string(2000, 'u');
    peer_stalls = true;
    const uint32_t started = now;
    send_file_on_net();
    // Shows that the wait gives up at its limit, with two ticks to spare for the pauses around it.
    EXPECT_LE(now - started, kFileStartTicks + 2);
    ASSERT_FALSE(file_notices.empty());
    EXPECT_EQ(file_notices.back(), kFileNotSentMessage);
    EXPECT_TRUE(progress_titles.empty());
    // The peer is served again so that anything still queued can reach it: a late start would be
    // harmless to this check, but a piece would show that sending had begun.
    peer_stalls = false;
    rounds(5);
    for (uint16_t type : peer_types())
        EXPECT_NE(type, kFilePieceMessage);

    // A file that cannot be read is not sent either.
    file_notices.clear();
    file_to_send = std::string(std::getenv("HOME")) + "/missing.pap";
    send_file_on_net();
    EXPECT_EQ(file_notices, (std::vector<int16_t>{kFileNotSentMessage}));
}

} // namespace

namespace {

// Sites named by a name: the frame gets the look-up's reply and the join follows it. The names are
// answered by the test's resolver; nothing is looked up for real.
std::mutex held_lookup_lock;
std::condition_variable held_lookup_wake;
// Both flags are read and written under the lock, since the resolver does not run on the test's
// thread.
bool held_lookup_released = false;
bool held_lookup_returned = false;

// Answers by name. "easel.test" gives an address at once, "held.test" waits until the test
// releases it, "nowhere.test" fails with an error, and any other name succeeds without giving an
// address.
int site_resolver(const char* name, std::vector<uint32_t>* addresses) {
    const std::string n = name;
    if (n == "easel.test") addresses->push_back(INADDR_LOOPBACK);
    if (n == "held.test") {
        std::unique_lock<std::mutex> wait(held_lookup_lock);
        // The condition is checked before waiting, so a release that came earlier is not missed.
        held_lookup_wake.wait(wait, [] { return held_lookup_released; });
        addresses->push_back(INADDR_LOOPBACK);
        held_lookup_returned = true;
        held_lookup_wake.notify_all();
    }
    return n == "nowhere.test" ? WSAHOST_NOT_FOUND : 0;
}

std::vector<int16_t> lookup_notices;

// The frame's procedure as far as look-ups go.
LRESULT lookup_frame_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Eight message numbers are passed on as look-up replies, WM_USER + 100 to WM_USER + 107;
    // everything else gets the default handling.
    if (message >= WM_USER + 100 && message <= WM_USER + 107)
        return handle_host_lookup_reply(message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Look-ups report to the program's frame window by message, so the fixture puts a small window of
// its own in that place and sends it nothing unless a test dispatches.
struct site_lookup_test : session_peer_test {
    void SetUp() override {
        session_peer_test::SetUp();
        // The class is registered again for each test. After the first time that fails, as the
        // name is taken, so the result is ignored and the window's creation is what gets checked.
        WNDCLASSA wc{};
        wc.lpfnWndProc = lookup_frame_proc;
        wc.lpszClassName = "Lookup Frame";
        (void)RegisterClassA(&wc);
        frame = CreateWindowExA(0, "Lookup Frame", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                nullptr);
        ASSERT_NE(frame, nullptr);
        kept_frame = g_shell.frame_window;
        g_shell.frame_window = frame;
        kept_settings = network_setup_values;
        network_setup_values.port = kDefaultSessionPort; // for a site without one
        win32_set_host_resolver(site_resolver);
        lookup_notices.clear();
        set_session_notice_hooks({.message = [](int16_t n) {
            lookup_notices.push_back(n);
            return int32_t(1);
        }});
    }
    void TearDown() override {
        // Ends a look-up that is still pending first, while the frame its reply is meant for
        // exists; the window is destroyed last.
        network_disconnect();
        session_peer_test::TearDown();
        win32_set_host_resolver(nullptr);
        set_session_notice_hooks({.message = report_error, .text = show_text_alert});
        network_setup_values = kept_settings;
        g_shell.frame_window = kept_frame;
        DestroyWindow(frame);
    }
    // Dispatches the frame's messages until no look-up is under way.
    void await_lookup() {
        // At 5 ms a turn this waits about 20 seconds at most, then returns with the look-up still
        // pending for the test to report. The reply is handled inside DispatchMessageA, so the
        // join has been started, or refused, by the time this returns.
        for (int i = 0; i < 4000 && host_lookup_pending(); ++i) {
            MSG m;
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&m);
            if (host_lookup_pending()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    HWND frame = nullptr;
    HWND kept_frame = nullptr;
    network_settings kept_settings;
};

TEST_F(site_lookup_test, ANamedSiteIsLookedUpAndTheJoinFollowsTheReply) {
    ASSERT_TRUE(peer.open(INADDR_LOOPBACK, 0));
    ASSERT_TRUE(peer.endpoint().host_session(9, "canvas"));
    network_choice join{
        .host = false, .site = "easel.test:" + std::to_string(peer.address().port), .password = "canvas"};
    // True means that the look-up is under way, not that the name was found. The password is wiped
    // from the caller's struct already, before the reply.
    ASSERT_TRUE(connect_as_chosen(join, INADDR_LOOPBACK, false));
    EXPECT_TRUE(join.password.empty());
    EXPECT_EQ(session_state, kSessionLookingUp);
    EXPECT_EQ(running_session(), nullptr) << "nothing joins before the reply";
    // A look-up counts as busy like a join does: a second connect is refused and leaves the first
    // to go on.
    network_connect();
    EXPECT_EQ(lookup_notices, (std::vector<int16_t>{kNetworkBusyMessage}));

    await_lookup();
    ASSERT_FALSE(host_lookup_pending());
    EXPECT_EQ(session_state, kSessionJoining);
    for (int i = 0; i < 300 && session_state != kSessionRunning; ++i)
        round();
    EXPECT_EQ(session_state, kSessionRunning);
    EXPECT_EQ(network_setup_values.site, join.site);
    EXPECT_EQ(lookup_notices, (std::vector<int16_t>{kNetworkBusyMessage}));
}

TEST_F(site_lookup_test, ANameThatGivesNoAddressIsTold589) {
    // Two ways to have no address: the resolver reports an error for the first name, and for the
    // second it succeeds with an empty list. Both fail after connect_as_chosen has returned true,
    // so the user learns of it from the notice.
    for (const char* site : {"nowhere.test", "empty.test:7411"}) {
        lookup_notices.clear();
        network_choice join{.host = false, .site = site, .password = "canvas"};
        ASSERT_TRUE(connect_as_chosen(join, INADDR_LOOPBACK, false)) << site;
        EXPECT_TRUE(join.password.empty());
        await_lookup();
        EXPECT_EQ(lookup_notices, (std::vector<int16_t>{kSessionNotStartedMessage})) << site;
        EXPECT_EQ(session_state, kSessionIdle) << site;
        EXPECT_EQ(running_session(), nullptr) << site;
    }
    // Without a frame to post to, nothing is looked up.
    g_shell.frame_window = nullptr;
    lookup_notices.clear();
    // The name is one the resolver knows, so the refusal comes from the lack of a frame. Here the
    // call itself returns false, since nothing was started.
    network_choice join{.host = false, .site = "easel.test", .password = "canvas"};
    EXPECT_FALSE(connect_as_chosen(join, INADDR_LOOPBACK, false));
    EXPECT_EQ(lookup_notices, (std::vector<int16_t>{kSessionNotStartedMessage}));
    EXPECT_EQ(session_state, kSessionIdle);
}

TEST_F(site_lookup_test, DisconnectingDuringALookUpForgetsTheJoin) {
    // Globals that a former run may have left set; with `released` still true the held name would
    // be answered at once.
    held_lookup_released = held_lookup_returned = false;
    // Leaving (as at quit) forgets it too.
    network_choice first{.host = false, .site = "easel.test", .password = "canvas"};
    ASSERT_TRUE(connect_as_chosen(first, INADDR_LOOPBACK, false));
    leave_network_session();
    EXPECT_EQ(session_state, kSessionIdle);
    EXPECT_FALSE(host_lookup_pending());

    network_choice join{.host = false, .site = "held.test", .password = "canvas"};
    ASSERT_TRUE(connect_as_chosen(join, INADDR_LOOPBACK, false));
    EXPECT_EQ(session_state, kSessionLookingUp);
    // The resolver is still blocked at this point, so disconnecting must not wait for it; it
    // forgets the look-up and returns.
    network_disconnect();
    EXPECT_EQ(session_state, kSessionIdle);
    EXPECT_FALSE(host_lookup_pending());
    {
        // Lets the blocked resolver go and waits until it has its answer, so the late result comes
        // after the disconnect, which is the case under test. The wait gives up the lock, without
        // which the resolver could not wake.
        std::unique_lock<std::mutex> wait(held_lookup_lock);
        held_lookup_released = true;
        held_lookup_wake.notify_all();
        held_lookup_wake.wait(wait, [] { return held_lookup_returned; });
    }
    // A reply nobody waits for, and one that names no look-up, change nothing.
    EXPECT_EQ(handle_host_lookup_reply(WM_USER + 100, 12345, 0), 0);
    MSG m;
    // Dispatches whatever reply has reached the frame by now; a forgotten look-up's answer must
    // neither start a join nor bring up a notice.
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&m);
    EXPECT_EQ(session_state, kSessionIdle);
    EXPECT_EQ(running_session(), nullptr);
    EXPECT_TRUE(lookup_notices.empty());
}

} // namespace
