// The session's token over three nodes whose datagrams pass through a queue in the test.
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

#include "Network/session_token.h"

namespace {

// Runs three endpoints and their tokens in one process, with a queue in place of the network. What
// an endpoint sends goes on the queue; run() delivers it, pulses the endpoints, hands their
// messages and departures to the tokens and steps them. A request or stop therefore reaches the
// other nodes only through later run() calls, after which the tests compare what every node
// believes.
struct queued {
    net_address from, to;
    std::vector<uint8_t> bytes;
};

struct token_ring : ::testing::Test {
    std::deque<queued> wire;
    struct member {
        net_address address;
        std::unique_ptr<net_endpoint> endpoint;
        session_token token;
        // A stalled node is not pulsed or stepped and datagrams to it are dropped, so the others
        // hear nothing from it.
        bool stalled = false;
    };
    std::vector<member> members;

    void SetUp() override {
        for (uint16_t i = 0; i < 3; ++i) {
            member m;
            m.address = {0x7F000001, static_cast<uint16_t>(4000 + i)};
            // Captured by value because m is moved into the vector below, while the endpoint lives
            // on and keeps calling the sender.
            const net_address self = m.address;
            m.endpoint = std::make_unique<net_endpoint>(
                [this, self](const net_address& to, const uint8_t* b, int32_t n) {
                    wire.push_back({self, to, std::vector<uint8_t>(b, b + n)});
                });
            members.push_back(std::move(m));
        }
        ASSERT_TRUE(members[0].endpoint->host_session(11, "token"));
        // They join one at a time, so a member's index is also its node number, as the tests
        // expect.
        for (size_t i = 1; i < members.size(); ++i) {
            members[i].endpoint->join_session(members[0].address, "token");
            run(200);
            ASSERT_TRUE(members[i].endpoint->in_ring());
        }
        run(50);
        for (auto& m : members)
            m.token.begin(m.endpoint->node());
    }
    // Carries the wire, pulses every node, lets each take its messages and step its token.
    void run(int rounds) {
        for (int r = 0; r < rounds; ++r) {
            // Also drains what is sent during delivery; what the nodes send further down waits for
            // the next round.
            while (!wire.empty()) {
                queued q = std::move(wire.front());
                wire.pop_front();
                for (auto& m : members)
                    if (m.address == q.to && !m.stalled)
                        m.endpoint->receive(q.from, q.bytes.data(), int32_t(q.bytes.size()));
            }
            for (auto& m : members) {
                if (m.stalled) continue;
                m.endpoint->timer_pulse();
                // One tick in six rounds: run(20) ticks at r = 5, 11 and 17. The count restarts
                // with each call.
                if (r % 6 == 5) m.endpoint->tick();
                net_message msg;
                while (m.endpoint->take_message(&msg))
                    m.token.take(msg, *m.endpoint);
                for (uint16_t gone : m.endpoint->take_departures())
                    m.token.node_left(gone, m.endpoint->ring());
                m.token.step(*m.endpoint);
            }
        }
    }
    std::vector<session_light> lights() const {
        std::vector<session_light> l;
        for (const auto& m : members)
            l.push_back(m.token.light());
        return l;
    }
    std::vector<int> holders() const {
        std::vector<int> h;
        for (const auto& m : members)
            h.push_back(m.token.holder());
        return h;
    }
};

TEST_F(token_ring, HostHoldsFirstAndHandsItToWhoAskedOnceItLetsGo) {
    EXPECT_EQ(lights(), (std::vector<session_light>{light_green, light_red, light_red}));
    EXPECT_TRUE(members[0].token.holds());
    EXPECT_FALSE(members[2].token.holds());

    members[2].token.request(*members[2].endpoint);
    run(20);
    EXPECT_EQ(lights(), (std::vector<session_light>{light_green, light_red, light_yellow}));
    EXPECT_EQ(holders(), (std::vector<int>{0, 0, 0})); // the holder keeps it until it lets go

    // Node 2 asked earlier, but node 1 follows node 0 in the ring, so the order of asking must not
    // decide.
    members[1].token.request(*members[1].endpoint);
    run(20);
    ASSERT_TRUE(members[0].token.stop(*members[0].endpoint));
    run(20);
    // The first that asked after the holder in the ring's order: node 1.
    EXPECT_EQ(holders(), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(lights(), (std::vector<session_light>{light_red, light_green, light_yellow}));

    ASSERT_TRUE(members[1].token.stop(*members[1].endpoint));
    run(20);
    EXPECT_EQ(holders(), (std::vector<int>{2, 2, 2}));
    EXPECT_EQ(lights(), (std::vector<session_light>{light_red, light_red, light_green}));
}

TEST_F(token_ring, WithdrawnRequestIsNotServedAndNonHolderCannotPass) {
    members[1].token.request(*members[1].endpoint);
    run(20);
    // The light turns red before any run(); the next run() carries the withdrawal to node 0 before
    // that lets go.
    ASSERT_TRUE(members[1].token.stop(*members[1].endpoint)); // withdraws
    EXPECT_EQ(members[1].token.light(), light_red);
    run(20);
    ASSERT_TRUE(members[0].token.stop(*members[0].endpoint)); // lets go, but nobody waits
    run(20);
    EXPECT_EQ(holders(), (std::vector<int>{0, 0, 0}));
    EXPECT_FALSE(members[2].token.stop(*members[2].endpoint)); // neither asked nor holding

    // A hand-over from a node that does not hold the token changes nothing anywhere.
    const uint8_t to_self[] = {0, 2};
    // Sent straight through the endpoint, since stop() has just refused node 2. The bytes 0, 2
    // name node 2, high byte first.
    ASSERT_TRUE(members[2].endpoint->send_message(kTokenPassMessage, to_self, 2));
    run(20);
    EXPECT_EQ(holders(), (std::vector<int>{0, 0, 0}));
}

TEST_F(token_ring, HolderThatFallsSilentLeavesTheTokenToTheLowestNodeLeft) {
    members[1].token.request(*members[1].endpoint);
    run(20);
    ASSERT_TRUE(members[0].token.stop(*members[0].endpoint));
    run(20);
    ASSERT_EQ(holders(), (std::vector<int>{1, 1, 1}));
    members[1].stalled = true;
    // With a tick every sixth round this makes kSilentTicks + 5 ticks, a few more than the silence
    // limit.
    run(6 * (kSilentTicks + 5));
    // Node 1 is left out of the comparison: it took no part in these rounds, so its own token has
    // not changed.
    EXPECT_EQ(members[0].token.holder(), 0);
    EXPECT_EQ(members[2].token.holder(), 0);
    EXPECT_TRUE(members[0].token.holds());
}

} // namespace
