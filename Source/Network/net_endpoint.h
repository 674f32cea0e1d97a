#pragma once
// One node of a session's ring, without a socket: datagrams come in through `receive` and go out through
// the send function it is given, so that the sockets, a relay or a test can carry them. The host is node
// 0 and lists each joiner once the password is proven both ways; every node keeps a reliable link to
// every other: sequence numbers, acknowledgements, resends on the 10 ms pulse, duplicates dropped and a
// reorder window. A message goes round the ring, node by node in their order, until it would reach its
// sender again; a longer one travels in numbered pieces. A node silent for 600 ticks leaves the ring.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "Network/net_wire.h"

struct net_address {
    uint32_t ip = 0; // host order
    uint16_t port = 0;
    bool operator==(const net_address&) const = default;
};

// The message header every session message starts with, big-endian: type (16 bits), the sending node
// (16 bits), the whole length with this header (32 bits), and the sender's serial number of the message
// (16 bits), by which a node takes each message of the ring once.
constexpr int32_t kNetMessageHeaderSize = 10;
// A message holds at most one script token (the script reader's limit, 1 << 24 bytes) and its header.
constexpr int32_t kNetMessageLimit = (1 << 24) + kNetMessageHeaderSize;
// The ring's own message: the host's list of nodes, sent to each node directly, never round the ring.
constexpr uint16_t kRingListMessage = 0xF001;

constexpr int kSilentTicks = 600;   // a node unheard for this long leaves the ring
constexpr int kResendPulses = 5;    // an unacknowledged frame goes again after this many 10 ms pulses
constexpr int kKeepAliveTicks = 20; // an idle link still shows it is alive this often
constexpr uint32_t kReorderWindow = 64;
constexpr int kSendWindow = 64;
constexpr int kPendingJoins = 16;

struct net_message {
    uint16_t type = 0;
    uint16_t sender = 0;
    std::vector<uint8_t> bytes; // the whole message, header first
};

using net_send_fn = std::function<void(const net_address& to, const uint8_t* bytes, int32_t n)>;

class net_endpoint {
  public:
    explicit net_endpoint(net_send_fn send) : send_(std::move(send)) {}

    // Starts a session as its host (node 0) under a fresh salt; false when no key can be made.
    bool host_session(uint32_t session, const char* password);
    // Starts joining the host at `host`; the join completes in `receive` and `timer_pulse`.
    void join_session(const net_address& host, const char* password);
    // One datagram from `from`; whatever does not belong is dropped unanswered.
    void receive(const net_address& from, const uint8_t* bytes, int32_t n);
    // The 10 ms pulse: resends and owed acknowledgements.
    void timer_pulse();
    // One tick (1/60 s): silences counted, keep-alives sent.
    void tick();
    // Sends a message round the ring (type, payload after the header); false alone or too long.
    bool send_message(uint16_t type, const uint8_t* payload, int32_t n);
    // The next message of another node, in the order each sent them.
    bool take_message(net_message* out);
    // Nodes that left the ring silent since the last call.
    std::vector<uint16_t> take_departures();
    // Nodes that left it otherwise since the last call: they said so, another took their address, or the
    // host's ring no longer lists them.
    std::vector<uint16_t> take_leavers();
    // Announces the leave to every node; the announcements travel as the pulses go on.
    void leave_session();
    // True once every node has acknowledged everything sent to it (the leave included).
    bool all_acknowledged() const;
    // Bytes of reliable frames the other nodes have acknowledged since the session began (the measure of
    // the session's speed).
    uint64_t acknowledged_bytes() const { return acknowledged_bytes_; }
    // Forgets the session: no ring, no key, nothing queued.
    void reset();

    bool in_ring() const { return node_ >= 0; }
    int node() const { return node_; }
    uint32_t session() const { return session_; }
    // The nodes of the ring, this one included, in their order.
    std::vector<uint16_t> ring() const;
    // Bytes held for reassembly from a node (for the bound tests).
    size_t partial_bytes(uint16_t node) const;

  private:
    struct unacked {
        uint32_t sequence;
        uint8_t kind;
        std::vector<uint8_t> body;
        int pulses = 0;
    };
    struct peer {
        net_address address;
        uint64_t out_counter = 0;
        uint64_t in_high = 0;
        uint64_t in_seen = 0; // bit i: counter in_high - i was seen
        uint32_t next_sequence = 1;
        std::deque<unacked> in_flight;
        std::deque<unacked> backlog;
        uint32_t expected = 1;
        std::map<uint32_t, unacked> held;
        bool ack_owed = false;
        std::vector<uint8_t> partial;
        uint32_t partial_total = 0;
        int silent = 0;
        int idle = 0;
    };
    struct pending_join {
        net_address address;
        uint8_t client_nonce[kChallengeNonceSize];
        uint8_t host_nonce[kChallengeNonceSize];
        uint64_t counter = 0; // the highest join counter taken: a repeated join is dropped
        int node = -1;        // the node it was given, once proven
    };

    void answer_hello(const net_address& from, const uint8_t* bytes, int32_t n);
    void take_challenge(const net_address& from, const uint8_t* bytes, int32_t n);
    void take_join(const net_address& from, const uint8_t* bytes, int32_t n);
    void take_welcome(const net_address& from, const uint8_t* bytes, int32_t n);
    void send_welcome(const pending_join& join, peer& p);
    void take_frame(uint16_t node, peer& p, const datagram_header& h, const sealed_frame& f);
    void take_reliable(uint16_t node, peer& p, const unacked& frame);
    void take_message_bytes(uint16_t node, const std::vector<uint8_t>& message);
    void send_join();
    void send_frame(uint16_t node, peer& p, uint32_t sequence, uint8_t kind, const uint8_t* body, int32_t n);
    void queue_message(uint16_t node, const std::vector<uint8_t>& message);
    void queue_frame(uint16_t node, peer& p, uint8_t kind, std::vector<uint8_t> body);
    void fill_window(uint16_t node, peer& p);
    void send_ring_list();
    std::vector<uint8_t> ring_body() const;
    bool apply_ring(const uint8_t* body, int32_t n);
    void drop_node(uint16_t node, bool silent);
    int successor() const;

    net_send_fn send_;
    session_key key_{};
    uint8_t salt_[kSaltSize]{};
    uint16_t serial_ = 0;
    std::map<uint16_t, uint16_t> last_serial_; // by sending node
    uint32_t session_ = 0;
    int node_ = -1;
    bool hosting_ = false;
    std::map<uint16_t, peer> peers_;
    std::deque<pending_join> pending_;
    std::deque<net_message> inbox_;
    std::vector<uint16_t> departed_;
    std::vector<uint16_t> left_;
    // A joiner's state until the welcome.
    bool joining_ = false;
    net_address host_address_{};
    std::vector<char> password_;
    bool have_key_ = false;
    uint8_t client_nonce_[kChallengeNonceSize]{};
    uint8_t host_nonce_[kChallengeNonceSize]{};
    uint64_t join_counter_ = 0;
    int join_pulses_ = 0;
    int join_ticks_ = 0;
    uint64_t acknowledged_bytes_ = 0;
};
