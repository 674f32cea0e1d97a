// libFuzzer target for the networked session's datagrams, without a socket: a host and a joined node
// pass datagrams through a queue, and the fuzzer's bytes reach the host as a datagram from the joined
// node's address, as one from a stranger, or sealed with the session key as a frame of the joined node
// (so that the frames, their pieces and their messages are read past the seal), or reach the joined
// node as a sealed frame of the host (the ring list). The first byte chooses the road. The messages that
// come out are handled as another user's, and the bytes are also judged as another user's script token.
//
// Built like script_fuzz.cpp (clang, the CMake option GESSARY_FUZZ):
//   cmake --build build/fuzz -j3 --target gessary_net_fuzz
//   build/fuzz/gessary_net_fuzz -max_total_time=60 build/fuzz/net-corpus
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <vector>

#include "Base/byte_fields.h"
#include "Network/net_endpoint.h"
#include "Network/net_wire.h"
#include "Network/session_messages.h"
#include "Scripts/script_token.h"
#include "Scripts/session_script_library.h"

namespace {

constexpr char kPassword[] = "fuzz";
constexpr net_address kHostAddress{0x7F000001, 1000};
constexpr net_address kNodeAddress{0x7F000001, 1001};
constexpr net_address kStranger{0x7F000001, 1002};

struct datagram {
    net_address from;
    net_address to;
    std::vector<uint8_t> bytes;
};

struct fuzz_state {
    std::deque<datagram> wire;
    net_endpoint host{
        [this](const net_address& to, const uint8_t* b, int32_t n) { carry(kHostAddress, to, b, n); }};
    net_endpoint node{
        [this](const net_address& to, const uint8_t* b, int32_t n) { carry(kNodeAddress, to, b, n); }};
    session_key key{};
    bool have_key = false;
    uint64_t counter = uint64_t(1) << 40; // above anything the endpoints sent themselves

    void carry(const net_address& from, const net_address& to, const uint8_t* b, int32_t n) {
        // The harness reads the salt from the challenge, as any holder of the password could.
        if (!have_key && n == kChallengeSize && be_get16(b + 8) == kSenderChallenge) {
            if (!derive_session_key(kPassword, b + kDatagramHeaderSize, &key)) std::abort();
            have_key = true;
        }
        wire.push_back({from, to, std::vector<uint8_t>(b, b + n)});
    }
    void settle() {
        for (int i = 0; i < 200 && !wire.empty(); ++i) {
            datagram d = std::move(wire.front());
            wire.pop_front();
            net_endpoint& e = d.to == kHostAddress ? host : node;
            e.receive(d.from, d.bytes.data(), static_cast<int32_t>(d.bytes.size()));
        }
        wire.clear();
    }
};

fuzz_state& state() {
    static fuzz_state* s = [] {
        auto* st = new fuzz_state;
        if (!st->host.host_session(77, kPassword)) std::abort();
        st->node.join_session(kHostAddress, kPassword);
        for (int i = 0; i < 50 && !st->node.in_ring(); ++i) {
            st->settle();
            st->node.timer_pulse();
        }
        if (!st->node.in_ring() || !st->have_key) std::abort();
        st->settle();
        return st;
    }();
    return *s;
}

// The bytes as a sealed frame: its kind, the header's sequence and acknowledgement, then the body.
void sealed(net_endpoint& to, uint16_t sender, uint8_t receiver, const net_address& from, const uint8_t* data,
            size_t size) {
    fuzz_state& s = state();
    if (size < 9) return;
    const uint8_t kind = data[0];
    const uint32_t sequence = be_get32(data + 1);
    const uint32_t ack = be_get32(data + 5);
    data += 9;
    size -= 9;
    // A long input is cut into frames of the largest body, each with the next sequence number.
    uint32_t n = 0;
    do {
        const int32_t body = static_cast<int32_t>(std::min(size, size_t(kFrameBodyLimit)));
        uint8_t out[kDatagramLimit];
        const int32_t length = seal_datagram(s.key, {to.session(), sender, sequence + n, ack}, receiver, kind,
                                             ++s.counter, data, body, out);
        if (length == 0) std::abort();
        to.receive(from, out, length);
        data += body;
        size -= size_t(body);
        ++n;
    } while (size > 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_state& s = state();
    if (size == 0) return 0;
    const uint8_t road = data[0] % 5;
    ++data;
    --size;
    const int32_t n = static_cast<int32_t>(std::min(size, size_t(kDatagramLimit + 16)));
    switch (road) {
    case 0:
        s.host.receive(kNodeAddress, data, n);
        break;
    case 1:
        s.host.receive(kStranger, data, n);
        break;
    case 2:
        sealed(s.host, 1, 0, kNodeAddress, data, size);
        break;
    case 3:
        sealed(s.node, 0, static_cast<uint8_t>(s.node.node()), kHostAddress, data, size);
        break;
    default:
        s.node.receive(kHostAddress, data, n);
        break;
    }
    // Whatever the endpoints answered travels, and a pulse and a tick run, as in a session.
    s.host.timer_pulse();
    s.node.timer_pulse();
    s.settle();
    net_message m;
    // Each message is handled as this copy handles another user's (no session folder is open, so a file
    // goes nowhere; no script streams are open, so a token is dropped).
    while (s.host.take_message(&m)) {
        if (m.bytes.size() < size_t(kNetMessageHeaderSize) || m.bytes.size() > size_t(kNetMessageLimit))
            std::abort();
        net_handle_message(m);
    }
    while (s.node.take_message(&m)) {
        if (m.bytes.size() < size_t(kNetMessageHeaderSize) || m.bytes.size() > size_t(kNetMessageLimit))
            std::abort();
        net_handle_message(m);
    }
    if (session_chat.size() > kChatLinesKept) std::abort();
    // The bytes as another user's script token: taken only when sound.
    if (peer_token_acceptable(data, n) && (n < kScriptTokenHeaderSize || int32_t(be_get32(data + 4)) != n))
        std::abort();
    if (s.host.partial_bytes(1) > size_t(kNetMessageLimit)) std::abort();
    // A frame may have ended the link (a leave): join again so that later inputs reach one.
    if (!s.node.in_ring() || s.host.ring().size() != 2) {
        s.node.join_session(kHostAddress, kPassword);
        for (int i = 0; i < 50 && !s.node.in_ring(); ++i) {
            s.settle();
            s.node.timer_pulse();
        }
        s.settle();
    }
    return 0;
}
