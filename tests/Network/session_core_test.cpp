// The running session as the commands and the main loop see it: this copy joins a host of the test,
// asks for the token with the start command and gets it when the host lets go.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "Network/network_commands.h"
#include "Network/network_script_streams.h"
#include "Network/network_session.h"
#include "Network/session_core.h"
#include "Network/session_flags.h"
#include "Network/session_lights.h"
#include "Network/session_notices.h"
#include "Network/session_wait.h"
#include "Platform/DAR32_14/dar_events.h"

namespace {

std::map<int16_t, int32_t> shown_lights;
std::vector<std::string> notices;

int32_t note_message(int16_t n) {
    notices.push_back("message " + std::to_string(n));
    return 1;
}
int32_t note_text(const char* text) {
    notices.push_back(text);
    return 1;
}

void note_light(int16_t element, int32_t on) {
    shown_lights[element] = on;
}

struct session_core_test : ::testing::Test {
    session_link host;
    session_token host_token;
    std::vector<net_message> host_messages; // other than the token's
    uint32_t now = 1000;

    void SetUp() override {
        shown_lights.clear();
        notices.clear();
        set_session_light_setter(note_light);
        set_session_notice_hooks({.message = note_message, .text = note_text});
        ASSERT_TRUE(host.open(INADDR_LOOPBACK, 0));
        ASSERT_TRUE(host.endpoint().host_session(8, "canvas"));
    }
    void TearDown() override {
        end_session_core();
        set_session_light_setter(nullptr);
        set_session_notice_hooks({});
    }
    // One round: both nodes take what came, the host answers the token's messages, both pulse.
    void round(session_core& core) {
        host.receive_waiting();
        host.pump();
        net_message m;
        while (host.endpoint().take_message(&m))
            if (!host_token.take(m, host.endpoint())) host_messages.push_back(m);
        host_token.step(host.endpoint());
        host.pulse();
        core.link.receive_waiting();
        pump_session_core(core, now++);
        core.link.pulse();
    }
    // This copy's session core, joined to the test's host; null when it could not join.
    session_core* joined_core() {
        session_core* core = begin_session_core(INADDR_LOOPBACK, 0);
        if (core == nullptr) return nullptr;
        core->link.endpoint().join_session(host.address(), "canvas");
        for (int i = 0; i < 300 && !core->link.endpoint().in_ring(); ++i)
            round(*core);
        return core->link.endpoint().in_ring() ? core : nullptr;
    }
    std::map<int16_t, int32_t> lit(session_light light) {
        return {{kRedLightElement, light == light_red},
                {kGreenLightElement, light == light_green},
                {kYellowLightElement, light == light_yellow}};
    }
};

TEST_F(session_core_test, StartAsksForTheTokenAndEditingFollowsIt) {
    EXPECT_FALSE(in_session());
    EXPECT_TRUE(can_edit_in_session()); // no session: nothing stops the user
    start_net_painting();               // outside a session: nothing happens
    EXPECT_TRUE(shown_lights.empty());

    session_core* core = joined_core();
    ASSERT_NE(core, nullptr);
    session_core_running(*core);
    host_token.begin(0);
    EXPECT_TRUE(in_session());
    EXPECT_EQ(session_state, kSessionRunning);
    EXPECT_EQ(session_joined, 1);
    EXPECT_FALSE(can_edit_in_session()); // the host holds the token
    EXPECT_EQ(shown_lights, lit(light_red));

    start_net_painting();
    EXPECT_EQ(shown_lights, lit(light_yellow));
    for (int i = 0; i < 30; ++i)
        round(*core);
    EXPECT_FALSE(can_edit_in_session()); // asked, not yet given

    ASSERT_TRUE(host_token.stop(host.endpoint()));
    for (int i = 0; i < 30; ++i)
        round(*core);
    EXPECT_TRUE(can_edit_in_session());
    EXPECT_EQ(shown_lights, lit(light_green));

    stop_net_painting(); // lets go; nobody waits, so it stays here
    for (int i = 0; i < 30; ++i)
        round(*core);
    EXPECT_TRUE(can_edit_in_session());

    end_session_core();
    EXPECT_FALSE(in_session());
    EXPECT_EQ(session_state, kSessionIdle);
    EXPECT_TRUE(can_edit_in_session());
}

TEST_F(session_core_test, HostThatFallsSilentIsReportedOnce) {
    session_core* core = joined_core();
    ASSERT_NE(core, nullptr);
    session_core_running(*core);
    // The host stops; this copy's pump counts the ticks it is given (capped per pass).
    for (int i = 0; i < kSilentTicks + 10; ++i) {
        core->link.receive_waiting();
        pump_session_core(*core, now++);
    }
    ASSERT_EQ(core->departed.size(), 1u);
    EXPECT_EQ(core->departed.front(), 0);
    EXPECT_EQ(notices, (std::vector<std::string>{"message 527"}));
    // A main loop held up for minutes counts a second's ticks, not minutes'.
    session_core* again = joined_core();
    ASSERT_NE(again, nullptr);
    pump_session_core(*again, now += 100000);
    EXPECT_TRUE(again->departed.empty());
}

// The main loop's pump counts the window layer's ticks, 60 a second: a host silent for 540 of them is
// still in the session, one silent for 660 has left it. (Counted in milliseconds, a peer that paused for
// six tenths of a second was dropped.)
TEST_F(session_core_test, TheLoopsPumpCountsSixtiethsOfASecond) {
    session_core* core = joined_core();
    ASSERT_NE(core, nullptr);
    session_core_running(*core);
    uint32_t ticks = now;
    auto pump_after = [&](uint32_t more) {
        ticks += more;
        dar_input::set_ticks_for_testing(ticks);
        core->link.receive_waiting();
        pump_network_packets();
    };
    for (int i = 0; i < 18; ++i)
        pump_after(30);
    EXPECT_TRUE(core->departed.empty()) << "540 ticks";
    for (int i = 0; i < 4; ++i)
        pump_after(30);
    dar_input::reset_ticks_for_testing();
    ASSERT_EQ(core->departed.size(), 1u) << "660 ticks";
    EXPECT_EQ(notices, (std::vector<std::string>{"message 527"}));
}

// The waits that serve the session while the user waits (a leave, a sent file's start) count the same
// ticks, unless a test gives its own clock.
TEST(session_wait, TheWaitsCountTheWindowLayersTicks) {
    set_session_wait_clock({});
    dar_input::set_ticks_for_testing(5000000);
    const uint32_t waited = session_wait_ticks();
    const uint32_t shown = get_ticks();
    dar_input::reset_ticks_for_testing();
    EXPECT_LT(shown - waited, 60u) << waited;
}

TEST_F(session_core_test, LeaveEndsOnceAcknowledgedOrWhenItsTicksRunOut) {
    session_core* core = joined_core();
    ASSERT_NE(core, nullptr);
    session_core_running(*core);
    EXPECT_FALSE(session_leave_done(*core, now)); // not leaving
    begin_session_leave(*core, now);
    EXPECT_FALSE(session_leave_done(*core, now));
    for (int i = 0; i < 20 && !session_leave_done(*core, now); ++i)
        round(*core);
    EXPECT_TRUE(session_leave_done(*core, now));
    EXPECT_LT(now - core->leave_started, kLeaveTicks);
    EXPECT_EQ(host.endpoint().ring(), (std::vector<uint16_t>{0}));

    // A host that no longer answers: the leave ends when its ticks are up.
    core = joined_core();
    ASSERT_NE(core, nullptr);
    session_core_running(*core);
    begin_session_leave(*core, now);
    core->link.receive_waiting();
    pump_session_core(*core, now + kLeaveTicks - 1);
    EXPECT_FALSE(session_leave_done(*core, now + kLeaveTicks - 1));
    EXPECT_TRUE(session_leave_done(*core, now + kLeaveTicks));
}

// Tokens recorded for the other users: a header opens a message sized for the whole token, the payload
// fills it, and it goes when complete; a broken sequence is told and sends nothing.
TEST_F(session_core_test, TokenBytesGoOutAsOneScriptMessagePerToken) {
    session_core* core = joined_core();
    ASSERT_NE(core, nullptr);
    session_core_running(*core);
    const uint8_t header[8] = {0, 42, 0, 0, 0, 0, 0, 14};
    const uint8_t payload[6] = {1, 2, 3, 4, 5, 6};
    struct step {
        bool header;
        int32_t n;
    };
    struct row {
        const char* name;
        std::vector<step> steps;
        int32_t token_length;
        int messages; // script messages the host receives
        std::vector<std::string> told;
    };
    const row rows[] = {
        {"header then payload", {{true, 8}, {false, 6}}, 14, 1, {}},
        {"payload in two parts", {{true, 8}, {false, 3}, {false, 3}}, 14, 1, {}},
        {"a token that is all header", {{true, 8}}, 8, 1, {}},
        {"payload without a header", {{false, 6}}, 14, 0, {"network last token not started"}},
        {"a header while a token is unfinished",
         {{true, 8}, {false, 3}, {true, 8}, {false, 6}},
         14,
         1,
         {"network last token not finished"}},
        {"more payload than announced", {{true, 8}, {false, 6}}, 12, 0, {}},
        {"longer than the token limit", {{true, 8}}, kNetMessageLimit, 0, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        notices.clear();
        for (const step& s : r.steps)
            net_send_script_bytes(s.header ? header : payload, s.n, r.token_length, s.header);
        net_send_script_bytes(header, 0, 0, true); // nothing: no bytes
        host_messages.clear();
        for (int i = 0; i < 40; ++i)
            round(*core);
        int got = 0;
        for (const net_message& m : host_messages) {
            ASSERT_EQ(m.type, 16);
            ASSERT_EQ(m.bytes.size(), size_t(r.token_length) + kNetMessageHeaderSize);
            EXPECT_EQ(std::memcmp(m.bytes.data() + kNetMessageHeaderSize, header, 8), 0);
            ++got;
        }
        EXPECT_EQ(got, r.messages);
        EXPECT_EQ(notices, r.told);
    }
}

} // namespace
