// The session's transport over real UDP sockets on 127.0.0.1 (port 0): joining by password, a relay that
// loses, repeats and reorders datagrams, a ring of three with a stalled node, and a hostile client. The
// 10 ms pulse and the ticks are driven by hand, so nothing here waits on the clock.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Network/net_endpoint.h"
#include "Network/net_socket.h"
#include "Network/net_wire.h"
#include "datagram_relay.h"

namespace {

// The tests add nodes to the fixture, let one host a session and the others join it, then call for
// pulses until a condition holds or a limit runs out. Endpoints have no thread or clock here, so a
// test that sends must also pulse before anything arrives. An outgoing datagram goes from the
// endpoint's callback into the node's record and then to its socket; on a later read the
// receiver's socket hands it to its own endpoint, and drain takes the finished messages out. The
// record of sent datagrams lets tests judge what a host answered and replay real traffic.
constexpr uint32_t kLoopback = 0x7F000001;

// The sender number stands in bytes 8 and 9, high byte first, so 00 01 gives 1. A datagram under
// 10 bytes gives 0xFFFF, which keeps the search for node 1's datagrams from matching it.
uint16_t header_sender(const std::vector<uint8_t>& d) {
    return d.size() >= 10 ? static_cast<uint16_t>(d[8] << 8 | d[9]) : 0xFFFF;
}
// Bytes 10 to 13 hold the sequence. Zero counts as having none, so this tells the numbered,
// reliable datagrams from the rest; one too short to hold the field also gives false.
bool header_has_sequence(const std::vector<uint8_t>& d) {
    return d.size() >= 14 && (d[10] | d[11] | d[12] | d[13]) != 0;
}

struct sent_datagram {
    net_address to;
    std::vector<uint8_t> bytes;
};

// A node: its socket and endpoint, with every datagram it sends kept for the test to look at.
struct test_node {
    net_socket socket;
    std::vector<sent_datagram> sent;
    // The callback keeps this, so a node must stay at the address where it was built. The socket
    // and the record are declared before the endpoint, so they exist before the callback can run
    // and outlive the endpoint. The copy is recorded before the send, whatever the send then does.
    net_endpoint endpoint{[this](const net_address& to, const uint8_t* b, int32_t n) {
        sent.push_back({to, std::vector<uint8_t>(b, b + n)});
        socket.send(to, b, n);
    }};
    // While set, pulse neither reads this node's socket nor runs its timer or tick, so the others
    // see it fall silent without a goodbye. Its socket stays open.
    bool stalled = false;
    test_node() { EXPECT_TRUE(socket.open(kLoopback, 0)); }
};

struct transport_test : ::testing::Test {
    // Nodes live on the heap, so growing the vector moves just the pointers. Both the references
    // returned by add and the this held in each callback stay good when a second or third node is
    // added.
    std::vector<std::unique_ptr<test_node>> nodes;
    // Null unless a test sets it. The relay is pumped just from pulse, so datagrams sent to it
    // wait there until the next pulse.
    std::unique_ptr<datagram_relay> line;
    int pulses = 0;

    test_node& add() {
        nodes.push_back(std::make_unique<test_node>());
        return *nodes.back();
    }
    // One 10 ms pulse of every running node (and a tick every sixth), after taking what arrived.
    void pulse() {
        // The relay goes first, so what was sent in the last pulse can reach the nodes in this
        // one. Reading comes before the timers, so that a timer acts on what has already arrived.
        if (line) line->pump();
        for (auto& n : nodes)
            if (!n->stalled) n->socket.pump(n->endpoint);
        for (auto& n : nodes)
            if (!n->stalled) n->endpoint.timer_pulse();
        // The count runs on over the whole test, so ticks fall on pulses 6, 12, 18 and so on. Six
        // pulses in a row hold exactly one tick wherever they start.
        if (++pulses % 6 == 0)
            for (auto& n : nodes)
                if (!n->stalled) n->endpoint.tick();
    }
    // The condition is tested before each pulse and once more after the last, so one already true
    // costs no pulse. Conditions may drain messages as a side effect: after a true answer it is
    // not called again. The default of 3000 pulses stands for 30 seconds, or 500 ticks.
    template <typename F> bool pulse_until(F done, int limit = 3000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            pulse();
        }
        return done();
    }
    // True once the joiner sees itself in the ring, which says nothing yet of what other nodes
    // know. A refused join uses up the full 600 pulses, 100 ticks, before giving false.
    bool join(test_node& client, const net_address& host, const char* password) {
        client.endpoint.join_session(host, password);
        return pulse_until([&] { return client.endpoint.in_ring(); }, 600);
    }
    // The bytes can be rebuilt from length and seed, so tests need not keep what they sent:
    // payload(3, 1) is 31, 38, 45. Values wrap at 256, and seeds less than 256 apart differ from
    // the first byte on.
    static std::vector<uint8_t> payload(int n, int seed) {
        std::vector<uint8_t> p(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            p[size_t(i)] = static_cast<uint8_t>(seed * 31 + i * 7);
        return p;
    }
    // Pulses until each of two nodes has taken `count` messages, gathering them.
    bool gather(test_node& a, test_node& b, size_t count, std::vector<net_message>& at_a,
                std::vector<net_message>& at_b) {
        // The drained messages are appended to the caller's lists, so none is lost between checks.
        // More than count may be gathered, so callers that need an exact number check the sizes
        // afterwards.
        return pulse_until([&] {
            for (auto& m : drain(a))
                at_a.push_back(m);
            for (auto& m : drain(b))
                at_b.push_back(m);
            return at_a.size() >= count && at_b.size() >= count;
        });
    }
    // Takes messages until the endpoint has none ready and keeps their order. They are gone from
    // the endpoint afterwards, which tests also use to empty it.
    static std::vector<net_message> drain(test_node& n) {
        std::vector<net_message> got;
        net_message m;
        while (n.endpoint.take_message(&m))
            got.push_back(m);
        return got;
    }
};

TEST_F(transport_test, TwoNodesJoinByPasswordAndExchangeMessages) {
    test_node& host = add();
    test_node& client = add();
    ASSERT_TRUE(host.endpoint.host_session(0x1234, "brushes"));
    ASSERT_TRUE(join(client, host.socket.address(), "brushes"));
    EXPECT_EQ(client.endpoint.node(), 1);
    EXPECT_EQ(client.endpoint.session(), 0x1234u);
    EXPECT_EQ(host.endpoint.ring(), (std::vector<uint16_t>{0, 1}));
    EXPECT_EQ(client.endpoint.ring(), (std::vector<uint16_t>{0, 1}));

    // A short message, one of several pieces, and an empty one, each way.
    const std::vector<int> sizes = {5, 2000, 0};
    // The index serves as the seed, and the two directions use types 16 and 17, so a message out
    // of order or handed back to its own sender would show below.
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto p = payload(sizes[i], int(i));
        ASSERT_TRUE(host.endpoint.send_message(16, p.data(), int32_t(p.size())));
        ASSERT_TRUE(client.endpoint.send_message(17, p.data(), int32_t(p.size())));
    }
    std::vector<net_message> at_host, at_client;
    ASSERT_TRUE(gather(host, client, sizes.size(), at_host, at_client));
    ASSERT_EQ(at_host.size(), sizes.size());
    ASSERT_EQ(at_client.size(), sizes.size());
    for (size_t i = 0; i < sizes.size(); ++i) {
        const auto p = payload(sizes[i], int(i));
        EXPECT_EQ(at_client[i].type, 16);
        EXPECT_EQ(at_client[i].sender, 0);
        EXPECT_EQ(at_host[i].type, 17);
        EXPECT_EQ(at_host[i].sender, 1);
        // Received bytes begin with the message header, so the body is compared from behind it.
        // For the empty message the header is all there is.
        ASSERT_EQ(at_client[i].bytes.size(), p.size() + kNetMessageHeaderSize);
        EXPECT_TRUE(std::equal(p.begin(), p.end(), at_client[i].bytes.begin() + kNetMessageHeaderSize));
        EXPECT_TRUE(std::equal(p.begin(), p.end(), at_host[i].bytes.begin() + kNetMessageHeaderSize));
    }
    // A message past the script reader's token limit is refused before anything goes.
    EXPECT_FALSE(host.endpoint.send_message(16, nullptr, kNetMessageLimit - kNetMessageHeaderSize + 1));

    // The leave is acknowledged, and the host forgets the node.
    client.endpoint.leave_session();
    // The leaver must go on being pulsed after leave_session, since its goodbye still has to be
    // acknowledged. The limit of 180 * 6 pulses is 180 ticks.
    ASSERT_TRUE(pulse_until([&] { return client.endpoint.all_acknowledged(); }, 180 * 6));
    EXPECT_EQ(host.endpoint.ring(), (std::vector<uint16_t>{0}));
    EXPECT_TRUE(host.endpoint.take_departures().empty()); // it said goodbye: no silence to report
}

TEST_F(transport_test, WrongPasswordIsNeverListedAndGetsNoMoreThanItSent) {
    test_node& host = add();
    test_node& client = add();
    ASSERT_TRUE(host.endpoint.host_session(7, "right"));
    EXPECT_FALSE(join(client, host.socket.address(), "wrong"));
    EXPECT_EQ(host.endpoint.ring(), (std::vector<uint16_t>{0}));
    // The host has just this one peer, so the two records can be summed whole. A host that sent
    // back as much as it got, or more, to a joiner without the password would fail the last check.
    size_t to_client = 0, from_client = 0;
    for (const auto& d : client.sent)
        from_client += d.bytes.size();
    for (const auto& d : host.sent) {
        EXPECT_LE(d.bytes.size(), size_t(kChallengeSize)); // challenges only
        to_client += d.bytes.size();
    }
    EXPECT_GT(from_client, 0u);
    EXPECT_LT(to_client, from_client);
}

TEST_F(transport_test, RelayThatLosesRepeatsAndReordersStillDeliversInOrderOnce) {
    test_node& host = add();
    test_node& client = add();
    ASSERT_TRUE(host.endpoint.host_session(99, "wet paper"));
    // Datagram 4 is lost, 5 arrives after 6, and 7 arrives twice. Loss is decided first, so 20 is
    // lost and not held. A lost datagram releases nothing: 15 is held, 16 is lost, and 15 goes
    // after 17.
    line = std::make_unique<datagram_relay>(
        host.socket.address(),
        relay_pattern{.lose_every = 4, .repeat_every = 7, .hold_every = 5, .hold_for = 1});
    // The joiner is given the relay's address, so the handshake is spoiled by the same pattern as
    // the messages.
    ASSERT_TRUE(join(client, line->toward_client.address(), "wet paper"));
    constexpr int kMessages = 120;
    // The whole backlog is queued before the next pulse, so send_message must accept 120 messages
    // in a row. Bodies run from 1 to 119 bytes, with 24 long ones of 1500 to 1615.
    for (int i = 0; i < kMessages; ++i) {
        // Every fifth message takes several datagrams.
        const auto p = payload(i % 5 == 0 ? 1500 + i : i, i);
        ASSERT_TRUE(host.endpoint.send_message(16, p.data(), int32_t(p.size())));
        ASSERT_TRUE(client.endpoint.send_message(16, p.data(), int32_t(p.size())));
    }
    std::vector<net_message> at_host, at_client;
    ASSERT_TRUE(gather(host, client, kMessages, at_host, at_client));
    for (int k = 0; k < 40; ++k)
        pulse(); // late repeats must not deliver anything again
    // Anything delivered twice during the extra pulses joins the lists here and breaks the exact
    // counts below.
    for (auto& m : drain(host))
        at_host.push_back(m);
    for (auto& m : drain(client))
        at_client.push_back(m);
    ASSERT_EQ(at_host.size(), size_t(kMessages));
    ASSERT_EQ(at_client.size(), size_t(kMessages));
    for (int i = 0; i < kMessages; ++i) {
        const auto p = payload(i % 5 == 0 ? 1500 + i : i, i);
        std::vector<uint8_t> want(p);
        ASSERT_TRUE(
            std::equal(want.begin(), want.end(), at_host[size_t(i)].bytes.begin() + kNetMessageHeaderSize))
            << "message " << i << " at the host";
        ASSERT_TRUE(
            std::equal(want.begin(), want.end(), at_client[size_t(i)].bytes.begin() + kNetMessageHeaderSize))
            << "message " << i << " at the joiner";
    }
}

TEST_F(transport_test, RingOfThreeCarriesEachMessageRoundOnceAndClosesBehindASilentNode) {
    test_node& host = add();
    test_node& a = add();
    test_node& b = add();
    ASSERT_TRUE(host.endpoint.host_session(5, "ring"));
    ASSERT_TRUE(join(a, host.socket.address(), "ring"));
    ASSERT_TRUE(join(b, host.socket.address(), "ring"));
    // The second join ends when b is in the ring, but a may not have heard of b yet. Sending
    // before a knows all three could miss a node.
    ASSERT_TRUE(pulse_until([&] { return a.endpoint.ring().size() == 3; }));
    const uint8_t hello[] = {'h', 'i'};
    for (auto* n : {&host, &a, &b})
        ASSERT_TRUE(n->endpoint.send_message(20, hello, 2));
    std::vector<net_message> got[3];
    test_node* all[3] = {&host, &a, &b};
    ASSERT_TRUE(pulse_until([&] {
        for (int i = 0; i < 3; ++i)
            for (auto& m : drain(*all[i]))
                got[i].push_back(m);
        // Two is the full share: one message from each other node, and none of its own.
        return got[0].size() >= 2 && got[1].size() >= 2 && got[2].size() >= 2;
    }));
    for (int k = 0; k < 40; ++k)
        pulse();
    for (int i = 0; i < 3; ++i) {
        for (auto& m : drain(*all[i]))
            got[i].push_back(m);
        ASSERT_EQ(got[i].size(), 2u) << "node " << i;
        // Two messages with different senders, neither of them the receiver, can only be one from
        // each of the others.
        EXPECT_NE(got[i][0].sender, got[i][1].sender);
        for (auto& m : got[i])
            EXPECT_NE(m.sender, all[i]->endpoint.node());
    }

    // Node 1 stops: the others count 600 silent ticks, then close the ring behind it.
    a.stalled = true;
    int ticks = 0;
    std::vector<uint16_t> gone;
    while (gone.empty() && ticks < 700) {
        // Six pulses make one tick, so ticks counts the silence in the endpoint's own unit.
        for (int k = 0; k < 6; ++k)
            pulse();
        ++ticks;
        gone = host.endpoint.take_departures();
    }
    EXPECT_EQ(gone, (std::vector<uint16_t>{1}));
    EXPECT_GE(ticks, kSilentTicks - kKeepAliveTicks); // heard last at most one keep-alive before it stopped
    EXPECT_LE(ticks, kSilentTicks + 2);
    ASSERT_TRUE(pulse_until([&] { return b.endpoint.ring() == std::vector<uint16_t>{0, 2}; }));
    // Node 1 is still stalled, so this arrives only if the closed ring carries messages without
    // it.
    ASSERT_TRUE(host.endpoint.send_message(21, hello, 2));
    std::vector<net_message> at_b;
    ASSERT_TRUE(pulse_until([&] {
        for (auto& m : drain(b))
            at_b.push_back(m);
        return !at_b.empty();
    }));
    EXPECT_EQ(at_b[0].type, 21);
}

// A client that knows nothing (or only what it saw) sends damaged, forged and repeated datagrams.
TEST_F(transport_test, HostileDatagramsAreDroppedUnanswered) {
    test_node& host = add();
    test_node& client = add();
    ASSERT_TRUE(host.endpoint.host_session(42, "secret"));
    ASSERT_TRUE(join(client, host.socket.address(), "secret"));
    const uint8_t note[] = {1, 2, 3};
    ASSERT_TRUE(client.endpoint.send_message(16, note, 3));
    ASSERT_TRUE(pulse_until([&] { return !drain(host).empty(); }));
    // The client's last reliable datagram carried that message.
    std::vector<uint8_t> sealed;
    // The last match wins. Sender 1 is the joined client, and a non-zero sequence skips datagrams
    // that are not reliable.
    for (const auto& d : client.sent)
        if (header_sender(d.bytes) == 1 && header_has_sequence(d.bytes)) sealed = d.bytes;
    ASSERT_FALSE(sealed.empty());
    // Lets acknowledgements still owed go out first, so that a later send by the host can be put
    // down to the case under test.
    for (int k = 0; k < 60; ++k)
        pulse();
    drain(host);

    net_socket stranger;
    ASSERT_TRUE(stranger.open(kLoopback, 0));
    struct hostile_case {
        const char* name;
        bool from_client; // sent from the client's own address (a replay), else from a stranger
        std::vector<uint8_t> bytes;
    };
    // Flips one bit in a copy, so each case differs from the genuine datagram in a single place.
    // At offset 9 sender 1 becomes 65, which is no node here.
    auto flipped = [&](size_t at) {
        std::vector<uint8_t> d = sealed;
        d[at] ^= 0x40;
        return d;
    };
    // One byte over the limit but with the genuine datagram at its start, so the size alone has to
    // rule it out.
    std::vector<uint8_t> oversized(kDatagramLimit + 1, 0);
    std::memcpy(oversized.data(), sealed.data(), sealed.size());
    std::vector<uint8_t> short_hello(kHelloSize - 1, 0);
    std::memcpy(short_hello.data(), "RUVI", 4);
    short_hello[8] = 0xFF;
    short_hello[9] = 0xF0;
    const hostile_case cases[] = {
        {"replayed as sent", true, sealed},
        {"replayed from a stranger", false, sealed},
        {"truncated by one byte", true, std::vector<uint8_t>(sealed.begin(), sealed.end() - 1)},
        {"truncated to its header", true,
         std::vector<uint8_t>(sealed.begin(), sealed.begin() + kDatagramHeaderSize)},
        {"forged sequence", true, flipped(13)},
        {"forged sender", true, flipped(9)},
        {"forged session", true, flipped(7)},
        {"forged body", true, flipped(sealed.size() - 20)},
        {"forged nonce", true, flipped(kDatagramHeaderSize + 3)},
        {"oversized", true, oversized},
        {"wrong magic", true, flipped(0)},
        {"hello one byte short", false, short_hello},
        {"empty", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Neither the client nor a tick runs inside this loop, so a new entry in the host's record
        // is an answer to this case.
        const size_t before = host.sent.size();
        (c.from_client ? client.socket : stranger)
            .send(host.socket.address(), c.bytes.data(), int32_t(c.bytes.size()));
        host.socket.pump(host.endpoint);
        host.endpoint.timer_pulse(); // an acknowledgement owed would go now
        EXPECT_TRUE(drain(host).empty());
        EXPECT_EQ(host.sent.size(), before) << "the host answered";
    }
    // A hello of the right size from a stranger earns a challenge no larger than it.
    std::vector<uint8_t> hello(kHelloSize, 0);
    std::memcpy(hello.data(), "RUVI", 4);
    hello[8] = 0xFF;
    hello[9] = 0xF0;
    const size_t before = host.sent.size();
    stranger.send(host.socket.address(), hello.data(), kHelloSize);
    host.socket.pump(host.endpoint);
    ASSERT_EQ(host.sent.size(), before + 1);
    EXPECT_LE(host.sent.back().bytes.size(), size_t(kHelloSize));
    // The session still works afterwards.
    ASSERT_TRUE(client.endpoint.send_message(16, note, 3));
    // Each check drains afresh, so this needs exactly one message at once, and nothing from the
    // cases above may turn up with it.
    ASSERT_TRUE(pulse_until([&] { return drain(host).size() == 1; }));
    EXPECT_EQ(host.endpoint.ring(), (std::vector<uint16_t>{0, 1}));
}

} // namespace
