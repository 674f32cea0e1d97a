// The running session as the commands and the main loop see it: this copy joins a host of the test,
// asks for the token with the start command and gets it when the host lets go.
#include <gtest/gtest.h>

#include <map>

#include "Network/network_commands.h"
#include "Network/network_session.h"
#include "Network/session_core.h"
#include "Network/session_flags.h"
#include "Network/session_lights.h"

namespace {

std::map<int16_t, int32_t> shown_lights;

void note_light(int16_t element, int32_t on) {
    shown_lights[element] = on;
}

struct session_core_test : ::testing::Test {
    session_link host;
    session_token host_token;
    uint32_t now = 1000;

    void SetUp() override {
        shown_lights.clear();
        set_session_light_setter(note_light);
        ASSERT_TRUE(host.open(INADDR_LOOPBACK, 0));
        ASSERT_TRUE(host.endpoint().host_session(8, "canvas"));
    }
    void TearDown() override {
        end_session_core();
        set_session_light_setter(nullptr);
    }
    // One round: both nodes take what came, the host answers the token's messages, both pulse.
    void round(session_core& core) {
        host.receive_waiting();
        host.pump();
        net_message m;
        while (host.endpoint().take_message(&m))
            host_token.take(m, host.endpoint());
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
    // A main loop held up for minutes counts a second's ticks, not minutes'.
    session_core* again = joined_core();
    ASSERT_NE(again, nullptr);
    pump_session_core(*again, now += 100000);
    EXPECT_TRUE(again->departed.empty());
}

} // namespace
