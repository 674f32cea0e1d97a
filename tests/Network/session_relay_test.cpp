// A session whose two copies hear each other only through a relay of the test that loses, repeats and
// holds back datagrams: the strokes the holder paints still reach the other whole, in order and once, and
// played there they give the holder's pixels byte for byte. Time is the rounds the test pumps.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Base/current_document.h"
#include "Brushes/engine_handoff.h"
#include "Color/current_colors.h"
#include "Network/network_commands.h"
#include "Network/network_session.h"
#include "Network/session_connect.h"
#include "Network/session_core.h"
#include "Network/session_link.h"
#include "Network/session_messages.h"
#include "Network/session_token.h"
#include "Pictures/picture.h"
#include "Pictures/picture_lifecycle.h"
#include "Scripts/playback_state.h"
#include "Scripts/script_playback.h"
#include "Scripts/script_player.h"
#include "Scripts/script_registry.h"
#include "Strokes/kept_stroke.h"
#include "Strokes/stroke_driver.h"
#include "datagram_relay.h"
#include "support/engine_test_setup.h"
#include "support/layer_script_support.h"
#include "support/undo_lists.h"

namespace session_relay {
namespace {

constexpr uint32_t kLoopbackAddress = 0x7F000001;

void start_engine_once() {
    static bool started = false;
    if (started) return;
    ASSERT_NO_FATAL_FAILURE(start_scratch_tile_library("session_relay"));
    ASSERT_NO_FATAL_FAILURE(open_tile_temp_file());
    build_engine_context();
    ASSERT_TRUE(start_brush_engine());
    ASSERT_TRUE(alloc_kept_points());
    ASSERT_TRUE(register_script_commands());
    started = true;
}

std::vector<uint32_t> pixels_of(canvas* doc) {
    std::vector<uint32_t> out(size_t(doc->width) * size_t(doc->height));
    for (int16_t y = 0; y < doc->height; ++y)
        slot_database(doc->image_plane)
            ->pb_get(y, 0, doc->width, out.data() + size_t(y) * size_t(doc->width));
    return out;
}

// Pen samples that change in every field a packed run of points carries, between the steps it keeps
// (1/256 pixel, 8-bit pressure), as a tablet's are: the holder paints them as its recording carries them.
BrushSavePnt pen_point(int stroke, int i) {
    BrushSavePnt p{};
    p.x = int32_t((6.0 + i * 1.4137) * 65536.0);
    p.y = int32_t((8.0 + stroke * 13.0 + (i % 9) * 0.7519) * 65536.0);
    p.time = 100 * stroke + 2 * i;
    p.pressure = 0x6000 + (i * 0x517) % 0xA000;
    p.tilt = 0x2000 + (i * 0x300) % 0x8000;
    p.bearing = (i * 0x900) % 0x10000;
    p.wheel = 0x10000 - (i * 0x200) % 0x8000;
    p.rotation = (i * 0x700) % 0x10000;
    return p;
}

constexpr int kStrokes = 4;
constexpr int kStrokePoints = 57; // two full runs of pen points and a short one

struct session_relay_test : ::testing::Test {
    session_link peer;
    std::unique_ptr<datagram_relay> relay;
    std::vector<std::vector<uint8_t>> tokens_at_peer; // the script tokens the peer took, in order
    uint32_t now = 1000;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(start_engine_once());
        make_round_brush(2.5f, 0.1f);
        set_primary_and_secondary_colors(0x00203080, 0x00FFFFFF);
        current_tool_kind = tool_kind_brush;
    }
    void TearDown() override {
        drop_network_session();
        peer.close();
        current_tool_kind = tool_kind_none;
    }

    // One round: the peer takes what came and pulses, the relay carries, this copy pumps as its main loop
    // does (the session, its messages, a step of the tokens it plays) and pulses, the relay carries again.
    void round() {
        peer.receive_waiting();
        peer.pump();
        net_message m;
        while (peer.endpoint().take_message(&m))
            if (m.type == kScriptBytesMessage)
                tokens_at_peer.emplace_back(m.bytes.begin() + kNetMessageHeaderSize, m.bytes.end());
        peer.pulse();
        relay->pump();
        if (session_core* core = running_session()) {
            core->link.receive_waiting();
            pump_session_core(*core, now++);
            while (pump_session_message()) {
            }
            play_tokens_that_came();
            core->link.pulse();
        }
        relay->pump();
    }
    void rounds(int n) {
        for (int i = 0; i < n; ++i)
            round();
    }
    template <typename F> bool rounds_until(F done, int limit) {
        for (int i = 0; i < limit && !done(); ++i)
            round();
        return done();
    }
    // The main loop's playing of the others' tokens: each whole token that has come, then it waits.
    static void play_tokens_that_came() {
        while (playing && playback_reads_network()) {
            script_session* stream = playback_stack->session;
            uint8_t header[8];
            if (!session_stream_peek(stream, header, 8) ||
                (uint32_t(header[4]) << 24 | uint32_t(header[5]) << 16 | uint32_t(header[6]) << 8 |
                 header[7]) > uint32_t(session_stream_length(stream))) {
                playing = 0;
                return;
            }
            if (!play_script_step(playback_stack, false)) return;
        }
    }
    // This copy hosts; the peer joins through the relay.
    bool hosted_and_joined_through(relay_pattern pattern) {
        if (!host_network_session(kLoopbackAddress, 0, "canvas", false)) return false;
        relay = std::make_unique<datagram_relay>(running_session()->link.address(), pattern);
        if (!peer.open(kLoopbackAddress, 0)) return false;
        peer.endpoint().join_session(relay->toward_client.address(), "canvas");
        if (!rounds_until([&] { return peer.endpoint().in_ring(); }, 600)) return false;
        rounds(10); // the host's ring reaches the peer
        return running_session()->link.endpoint().ring() == std::vector<uint16_t>{0, 1};
    }
    // Strokes painted live on the current canvas, the session pumped between their points as the pen moves.
    void paint_strokes() {
        for (int s = 0; s < kStrokes; ++s) {
            for (int i = 0; i < kStrokePoints; ++i) {
                BrushSavePnt p = pen_point(s, i);
                if (i == 0)
                    stroke_start_point(&p);
                else
                    stroke_add_point(&p);
                if (i % 7 == 0) round();
            }
            stroke_finish();
            rounds(3);
        }
    }
};

struct relay_row {
    const char* name;
    relay_pattern pattern;
};

TEST_F(session_relay_test, TheHoldersStrokesGiveTheSamePixelsThroughALossyRelay) {
    const relay_row rows[] = {
        {"a clean relay", {}},
        {"every fourth lost", {.lose_every = 4}},
        {"every fifth lost", {.lose_every = 5}},
        {"every seventh lost", {.lose_every = 7}},
        {"every third repeated", {.repeat_every = 3}},
        {"every fifth held behind three", {.hold_every = 5, .hold_for = 3}},
        {"every second held behind one", {.hold_every = 2, .hold_for = 1}},
        {"lost, repeated and held", {.lose_every = 4, .repeat_every = 7, .hold_every = 5, .hold_for = 2}},
    };
    for (const relay_row& row : rows) {
        SCOPED_TRACE(row.name);
        tokens_at_peer.clear();
        ASSERT_TRUE(hosted_and_joined_through(row.pattern));
        ASSERT_TRUE(can_edit_in_session()); // the host holds the token first

        // The holder paints; a recorder of the test keeps what it records live.
        pictest::layer_scripts scripts;
        ASSERT_NO_FATAL_FAILURE(scripts.start("session_relay"));
        canvas* held = new_canvas(64, 96, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(held, nullptr);
        current_canvas = held;
        const int16_t recorded = scripts.recorded([&] { paint_strokes(); });
        const std::vector<uint8_t> painted = scripts.bytes_of(recorded);
        scripts.stop();
        const std::vector<uint32_t> holders = pixels_of(held);
        ASSERT_NE(holders, std::vector<uint32_t>(holders.size(), 0x00FFFFFFu)) << "the strokes painted";

        // What the peer took is what the holder recorded: every token whole, in order, once.
        ASSERT_TRUE(
            rounds_until([&] { return running_session()->link.endpoint().all_acknowledged(); }, 3000));
        rounds(40); // late repeats give nothing again
        std::vector<uint8_t> taken;
        for (const auto& t : tokens_at_peer)
            taken.insert(taken.end(), t.begin(), t.end());
        EXPECT_EQ(taken, painted);
        EXPECT_GE(tokens_at_peer.size(), size_t(kStrokes * 5));
        if (row.pattern.lose_every > 0) {
            EXPECT_GT(relay->lost, 0) << "frames were lost and sent again";
        }

        // The token passes to the peer, which paints the same strokes: this copy plays them from what
        // came through the relay onto its own picture.
        ASSERT_TRUE(peer.endpoint().send_message(kTokenRequestMessage, std::vector<uint8_t>{1}.data(), 1));
        stop_net_painting();
        ASSERT_TRUE(rounds_until([&] { return running_session()->token.holder() == 1; }, 600));
        ASSERT_FALSE(can_edit_in_session());
        canvas* played = new_canvas(64, 96, nullptr, 0x00FFFFFF, false);
        ASSERT_NE(played, nullptr);
        current_canvas = played;
        for (const auto& t : tokens_at_peer)
            ASSERT_TRUE(peer.endpoint().send_message(kScriptBytesMessage, t.data(), int32_t(t.size())));
        ASSERT_TRUE(rounds_until([&] { return peer.endpoint().all_acknowledged() && !playing; }, 3000));
        rounds(40);
        EXPECT_EQ(pixels_of(played), holders);

        drop_network_session();
        peer.close();
        dispose_test_canvas(held);
        dispose_test_canvas(played);
    }
}

} // namespace
} // namespace session_relay
