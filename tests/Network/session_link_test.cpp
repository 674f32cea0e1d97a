// The session's node as the program runs it: the receive thread's and the timer's steps, driven by hand.
#include <gtest/gtest.h>

#include "Network/network_critical_section.h"
#include "Network/session_link.h"

namespace {

// One round of what the threads and the main loop do, in a fixed order.
void round(session_link& a, session_link& b) {
    a.receive_waiting();
    b.receive_waiting();
    a.pump();
    b.pump();
    a.pulse();
    b.pulse();
}

TEST(session_link, TwoLinksJoinAndCarryAMessageThroughTheReceivedList) {
    session_link host, client;
    ASSERT_TRUE(host.open(INADDR_LOOPBACK, 0));
    ASSERT_TRUE(client.open(INADDR_LOOPBACK, 0));
    ASSERT_TRUE(host.endpoint().host_session(3, "linen"));
    client.endpoint().join_session(host.address(), "linen");
    for (int i = 0; i < 300 && !client.endpoint().in_ring(); ++i)
        round(host, client);
    ASSERT_TRUE(client.endpoint().in_ring());
    const uint8_t token[] = {0, 1, 0, 0, 0, 0, 0, 8};
    ASSERT_TRUE(client.endpoint().send_message(16, token, 8));
    net_message m;
    bool got = false;
    for (int i = 0; i < 300 && !got; ++i) {
        round(host, client);
        got = host.endpoint().take_message(&m);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(m.type, 16);
    EXPECT_EQ(m.bytes.size(), 18u);
}

TEST(session_link, ReceivedListIsBoundedAndThreadsStartAndStopCleanly) {
    session_link link;
    ASSERT_TRUE(link.open(INADDR_LOOPBACK, 0));
    net_socket flood;
    ASSERT_TRUE(flood.open(INADDR_LOOPBACK, 0));
    const uint8_t junk[20] = {'R', 'U', 'V', 'I'};
    // In batches a socket's buffer holds, until more have come than the list keeps.
    for (size_t sent = 0; sent < kReceivedListLimit + 200;) {
        for (int i = 0; i < 100; ++i, ++sent)
            flood.send(link.address(), junk, sizeof junk);
        link.receive_waiting();
    }
    EXPECT_EQ(link.received_count(), kReceivedListLimit);
    EXPECT_EQ(link.pump(), int(kReceivedListLimit)); // none of them opened: all dropped by the endpoint
    EXPECT_EQ(link.received_count(), 0u);
    ASSERT_TRUE(link.start_threads());
    EXPECT_FALSE(link.start_threads()); // one receive thread per link
    link.stop_threads();
    ASSERT_TRUE(link.start_threads()); // and again after a stop
    link.close();
    EXPECT_FALSE(link.start_threads()); // closed: no socket to read
}

} // namespace
