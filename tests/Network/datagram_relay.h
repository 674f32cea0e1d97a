#pragma once
// A relay between a joiner and its host on 127.0.0.1: each sees the relay's address as the other's. The
// datagrams it carries, counted in the order they come either way, are lost, repeated and held back by a
// fixed pattern of that count, so that a run goes the same way each time.
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "Network/net_endpoint.h"
#include "Network/net_socket.h"
#include "Network/net_wire.h"

// Which datagrams a relay spoils, by their count (1 the first); 0 spoils none.
struct relay_pattern {
    int lose_every = 0;   // the nth is lost
    int repeat_every = 0; // the nth goes twice
    int hold_every = 0;   // the nth waits ...
    int hold_for = 1;     // ... until this many later ones have gone
};

struct datagram_relay {
    net_socket toward_client; // the joiner sends here
    net_socket toward_host;   // the host sees this as the joiner
    net_address host;
    net_address client{};
    relay_pattern pattern;
    int count = 0;
    int lost = 0;
    struct held_datagram {
        bool up;
        std::vector<uint8_t> bytes;
        int wait; // datagrams still to go before it
    };
    std::deque<held_datagram> held;

    datagram_relay(const net_address& h, relay_pattern p) : host(h), pattern(p) {
        EXPECT_TRUE(toward_client.open(0x7F000001, 0));
        EXPECT_TRUE(toward_host.open(0x7F000001, 0));
    }
    static bool nth(int k, int every) { return every > 0 && k % every == 0; }
    void forward(bool up, const std::vector<uint8_t>& d) {
        if (up)
            toward_host.send(host, d.data(), static_cast<int32_t>(d.size()));
        else
            toward_client.send(client, d.data(), static_cast<int32_t>(d.size()));
    }
    void carry(bool up, const uint8_t* b, int32_t n) {
        std::vector<uint8_t> d(b, b + n);
        const int k = ++count;
        if (nth(k, pattern.lose_every)) {
            ++lost;
            return;
        }
        if (nth(k, pattern.repeat_every)) forward(up, d);
        if (nth(k, pattern.hold_every)) {
            held.push_back({up, std::move(d), pattern.hold_for});
            return;
        }
        forward(up, d);
        // What waited goes once enough later datagrams have passed it.
        for (auto it = held.begin(); it != held.end();) {
            if (--it->wait > 0) {
                ++it;
                continue;
            }
            forward(it->up, it->bytes);
            it = held.erase(it);
        }
    }
    // Carries every datagram waiting at either side.
    void pump() {
        uint8_t buffer[kDatagramLimit];
        net_address from;
        for (int32_t n; (n = toward_client.read(&from, buffer)) != 0;)
            if (n > 0) {
                client = from;
                carry(true, buffer, n);
            }
        for (int32_t n; (n = toward_host.read(&from, buffer)) != 0;)
            if (n > 0) carry(false, buffer, n);
    }
};
