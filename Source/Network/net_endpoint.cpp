/*
 * Carries one node's side of a session, from the password handshake to messages relayed round the
 * ring. A join goes hello, challenge, join, welcome: the host tracks it in pending_, both ends
 * derive the key from the password and the host's salt, and the welcome brings the first ring.
 * After that, receive filters datagrams, take_frame puts them in sequence, take_reliable joins
 * pieces and take_message_bytes fills inbox_ and forwards. Outgoing frames wait in a peer's
 * backlog, then in in_flight until acknowledged. Resends and silences advance only through
 * timer_pulse and tick, so the owner has to keep calling both.
 */
#include "Network/net_endpoint.h"

#include <sodium.h>

#include <algorithm>
#include <cstring>

#include "Base/byte_fields.h"

namespace {

constexpr int32_t kRingEntrySize = 8; // node (16 bits), address (32 bits), port (16 bits)
// The joiner's nonce, then the host's. A welcome opens with the same two, so its ring list begins
// at this offset.
constexpr int32_t kJoinBodySize = 2 * kChallengeNonceSize;

// sodium_memcmp takes the same time wherever the bytes differ, so timing does not tell how much of
// a nonce matched.
bool same_bytes(const uint8_t* a, const uint8_t* b, size_t n) {
    return sodium_memcmp(a, b, n) == 0;
}

// Serial numbers wrap: a later one is less than half the range ahead.
bool serial_after(uint16_t a, uint16_t b) {
    // With a = 2 and b = 65535 the difference wraps to 3, so 2 is later; the other way round it is
    // -3. Equal serials give 0 and count as not later.
    return static_cast<int16_t>(static_cast<uint16_t>(a - b)) > 0;
}

} // namespace

bool net_endpoint::host_session(uint32_t session, const char* password) {
    reset();
    if (session == 0) return false; // 0 marks a joiner that has no session yet
    fill_random(salt_, kSaltSize);
    // The salt must be filled before this, as the key is made from it. On failure node_ is still
    // -1 from reset, so in_ring() stays false.
    if (!derive_session_key(password, salt_, &key_)) return false;
    session_ = session;
    node_ = 0;
    hosting_ = true;
    return true;
}

void net_endpoint::join_session(const net_address& host, const char* password) {
    reset();
    joining_ = true;
    host_address_ = host;
    // Kept with its closing zero, so that data() serves as a C string when the challenge brings
    // the salt.
    password_.assign(password, password + std::strlen(password) + 1);
    fill_random(client_nonce_, kChallengeNonceSize);
    join_pulses_ = kResendPulses; // the hello goes with the next pulse
    // The first hello leaves inside this call, so send_ must already be able to carry it.
    timer_pulse();
}

void net_endpoint::reset() {
    sodium_memzero(key_.bytes, sizeof key_.bytes);
    // Wiped before clear(), which would only set the size to 0 and leave the characters in the
    // vector's storage. sodium_memzero is not optimised away as a plain memset may be.
    if (!password_.empty()) sodium_memzero(password_.data(), password_.size());
    password_.clear();
    session_ = 0;
    node_ = -1;
    hosting_ = false;
    joining_ = false;
    have_key_ = false;
    peers_.clear();
    pending_.clear();
    last_serial_.clear();
    serial_ = 0;
    join_counter_ = 0;
    join_ticks_ = 0;
}

void net_endpoint::receive(const net_address& from, const uint8_t* bytes, int32_t n) {
    datagram_header h;
    if (!read_datagram_header(bytes, n, &h)) return;
    // Three sender values are set aside for the handshake and name no node; each is heard only in
    // the role that expects it.
    switch (h.sender) {
    case kSenderHello:
        if (hosting_) answer_hello(from, bytes, n);
        return;
    case kSenderChallenge:
        if (joining_) take_challenge(from, bytes, n);
        return;
    case kSenderJoining:
        if (hosting_) take_join(from, bytes, n);
        return;
    default:
        break;
    }
    // Until the welcome is taken, nothing else from the ring is. Reliable frames that arrive early
    // are not acknowledged, so their senders repeat them.
    if (joining_) {
        if (h.sender == 0 && from == host_address_ && have_key_) take_welcome(from, bytes, n);
        return;
    }
    if (!in_ring() || h.session != session_) return;
    auto it = peers_.find(h.sender);
    if (it == peers_.end() || !(it->second.address == from)) return; // not of the ring
    uint8_t plain[kDatagramLimit];
    sealed_frame f;
    if (!open_datagram(key_, bytes, n, &h, &f, plain)) return;
    // All nodes share one key, so a frame sealed for another node would open here too; the
    // receiver number keeps it out. Counters start at 1, since senders raise out_counter before
    // using it.
    if (f.receiver != node_ || f.counter == 0) return;
    peer& p = it->second;
    // The replay window: the highest counter seen and the 64 below it.
    if (f.counter > p.in_high) {
        // With in_high 10 and counter 13 the bits move up by 3, so bit 3 now stands for 10 and bit
        // 0 for 13. A shift by 64 or more is undefined in C++, hence the separate case.
        const uint64_t shift = f.counter - p.in_high;
        p.in_seen = shift >= 64 ? 0 : p.in_seen << shift;
        p.in_seen |= 1;
        p.in_high = f.counter;
    } else {
        // With in_high 13, counter 11 is bit 2: taken if clear, dropped if set. A counter 64 or
        // more behind is dropped unseen.
        const uint64_t back = p.in_high - f.counter;
        if (back >= 64 || (p.in_seen >> back & 1) != 0) return;
        p.in_seen |= uint64_t(1) << back;
    }
    // The counter is used up even if take_frame refuses the frame. A resend is not mistaken for a
    // replay, because send_frame gives it a new counter.
    take_frame(h.sender, p, h, f);
}

void net_endpoint::answer_hello(const net_address& from, const uint8_t* bytes, int32_t n) {
    if (n != kHelloSize) return;
    const uint8_t* client_nonce = bytes + kDatagramHeaderSize;
    // A repeated hello finds its earlier entry and gets the same host nonce again, so a join
    // already made from the first challenge still holds.
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const pending_join& j) {
        return j.address == from && same_bytes(j.client_nonce, client_nonce, kChallengeNonceSize);
    });
    if (it == pending_.end()) {
        // A full table forgets its oldest unproven joiner: spoofed hellos cannot hold memory.
        if (pending_.size() >= kPendingJoins) {
            auto unproven = std::find_if(pending_.begin(), pending_.end(),
                                         [](const pending_join& j) { return j.node < 0; });
            // When each entry holds a node, the newcomer is ignored; its next hello tries again.
            if (unproven == pending_.end()) return;
            pending_.erase(unproven);
        }
        pending_join j;
        j.address = from;
        std::memcpy(j.client_nonce, client_nonce, kChallengeNonceSize);
        fill_random(j.host_nonce, kChallengeNonceSize);
        pending_.push_back(j);
        it = pending_.end() - 1;
    }
    uint8_t out[kChallengeSize];
    // The challenge goes unsealed, since the joiner cannot make the key before it has the salt.
    // The body is salt, host nonce, then the joiner's own nonce, by which it knows the answer is
    // to its hello.
    write_datagram_header(out, {session_, kSenderChallenge, 0, 0});
    std::memcpy(out + kDatagramHeaderSize, salt_, kSaltSize);
    std::memcpy(out + kDatagramHeaderSize + kSaltSize, it->host_nonce, kChallengeNonceSize);
    std::memcpy(out + kDatagramHeaderSize + kSaltSize + kChallengeNonceSize, it->client_nonce,
                kChallengeNonceSize);
    send_(from, out, kChallengeSize);
}

// Nothing here is sealed, so a challenge is judged by its source address and by the echo of this
// joiner's nonce. The password itself is proven later, by the join and the welcome.
void net_endpoint::take_challenge(const net_address& from, const uint8_t* bytes, int32_t n) {
    datagram_header h;
    if (n != kChallengeSize || !(from == host_address_) || !read_datagram_header(bytes, n, &h)) return;
    if (h.session == 0) return;
    const uint8_t* salt = bytes + kDatagramHeaderSize;
    const uint8_t* host_nonce = salt + kSaltSize;
    const uint8_t* echo = host_nonce + kChallengeNonceSize;
    if (!same_bytes(echo, client_nonce_, kChallengeNonceSize)) return;
    if (have_key_) {
        // A second answer to a repeated hello: only the one taken counts.
        if (h.session != session_ || !same_bytes(host_nonce, host_nonce_, kChallengeNonceSize)) return;
    } else {
        // If no key can be made, have_key_ stays false and timer_pulse goes on sending hellos.
        // Once made, the key is kept, and a repeated challenge only draws another join.
        if (!derive_session_key(password_.data(), salt, &key_)) return;
        have_key_ = true;
        session_ = h.session;
        std::memcpy(host_nonce_, host_nonce, kChallengeNonceSize);
    }
    send_join();
}

// Proves the password by sealing both nonces under the derived key. join_counter_ rises with each
// attempt, because take_join drops a counter it has already taken. Sequence 0 keeps the join
// outside the link's numbering.
void net_endpoint::send_join() {
    uint8_t body[kJoinBodySize];
    std::memcpy(body, client_nonce_, kChallengeNonceSize);
    std::memcpy(body + kChallengeNonceSize, host_nonce_, kChallengeNonceSize);
    uint8_t out[kDatagramLimit];
    const int32_t n = seal_datagram(key_, {session_, kSenderJoining, 0, 0}, 0, frame_join, ++join_counter_,
                                    body, kJoinBodySize, out);
    // Restarts the resend wait, whether a challenge or the pulse led here.
    join_pulses_ = 0;
    if (n > 0) send_(host_address_, out, n);
}

void net_endpoint::take_join(const net_address& from, const uint8_t* bytes, int32_t n) {
    // An address that was given no challenge is turned away before the work of opening the
    // datagram.
    auto it = std::find_if(pending_.begin(), pending_.end(),
                           [&](const pending_join& j) { return j.address == from; });
    if (it == pending_.end()) return;
    datagram_header h;
    sealed_frame f;
    uint8_t plain[kDatagramLimit];
    if (!open_datagram(key_, bytes, n, &h, &f, plain)) return; // the wrong password ends here
    if (h.session != session_ || f.kind != frame_join || f.receiver != 0 || f.body_size != kJoinBodySize)
        return;
    // The joiner's proof holds only over the challenge this host gave that address.
    it = std::find_if(pending_.begin(), pending_.end(), [&](const pending_join& j) {
        return j.address == from && same_bytes(j.client_nonce, f.body, kChallengeNonceSize) &&
               same_bytes(j.host_nonce, f.body + kChallengeNonceSize, kChallengeNonceSize);
    });
    // A higher counter from a joiner that already has a node means it is still waiting for its
    // welcome: it skips the block below and is sent another, under the same number.
    if (it == pending_.end() || f.counter <= it->counter) return;
    it->counter = f.counter;
    if (it->node < 0) {
        // The same address joining afresh replaces what it was.
        for (auto& [node, p] : peers_)
            if (p.address == from) {
                // The break must follow, as drop_node erases the entry this loop stands on. The
                // entry in pending_ stays, so `it` remains valid.
                drop_node(node, false);
                break;
            }
        // The lowest free number from 1 up: with nodes 1 and 3 present the joiner becomes 2. Node
        // 0 is the host, which is not in its own peers_.
        int node = 1;
        while (node < kMaxNodes && peers_.count(static_cast<uint16_t>(node)) != 0)
            ++node;
        if (node >= kMaxNodes) return; // the ring is full
        it->node = node;
        peers_[static_cast<uint16_t>(node)].address = from;
        // The new node is already in peers_, so it gets this list as well; sent ahead of the
        // welcome, it is taken on a resend once the join is complete.
        send_ring_list();
    }
    auto p = peers_.find(static_cast<uint16_t>(it->node));
    if (p != peers_.end()) send_welcome(*it, p->second);
}

// Returns both nonces under the key, followed by the ring. It has sequence 0 and is not kept in
// in_flight: if it is lost, the joiner's next join brings a new one. The frame's receiver field
// tells the joiner its node number.
void net_endpoint::send_welcome(const pending_join& join, peer& p) {
    std::vector<uint8_t> body(join.client_nonce, join.client_nonce + kChallengeNonceSize);
    body.insert(body.end(), join.host_nonce, join.host_nonce + kChallengeNonceSize);
    const std::vector<uint8_t> ring = ring_body();
    body.insert(body.end(), ring.begin(), ring.end());
    uint8_t out[kDatagramLimit];
    const int32_t n =
        seal_datagram(key_, {session_, 0, 0, p.expected - 1}, static_cast<uint8_t>(join.node), frame_welcome,
                      ++p.out_counter, body.data(), static_cast<int32_t>(body.size()), out);
    if (n > 0) send_(p.address, out, n);
}

void net_endpoint::take_welcome(const net_address& from, const uint8_t* bytes, int32_t n) {
    datagram_header h;
    sealed_frame f;
    uint8_t plain[kDatagramLimit];
    if (!open_datagram(key_, bytes, n, &h, &f, plain)) return;
    if (h.session != session_ || f.kind != frame_welcome || f.body_size < kJoinBodySize) return;
    if (f.receiver == 0 || f.receiver >= kMaxNodes) return;
    // The host proves the password back over this joiner's own fresh challenge.
    if (!same_bytes(f.body, client_nonce_, kChallengeNonceSize) ||
        !same_bytes(f.body + kChallengeNonceSize, host_nonce_, kChallengeNonceSize))
        return;
    // Set before apply_ring, which refuses a list without this node; a refusal undoes it below,
    // and the join goes on.
    node_ = f.receiver;
    // Made before apply_ring so that the host's replay window starts at the welcome's counter. The
    // entry survives there because its address equals host_address_.
    peer& host = peers_[0];
    host.address = from;
    host.in_high = f.counter;
    host.in_seen = 1;
    if (!apply_ring(f.body + kJoinBodySize, f.body_size - kJoinBodySize)) {
        node_ = -1;
        peers_.clear();
        return;
    }
    // From here receive treats the host as an ordinary peer. The password has done its work, and
    // the key alone serves the session.
    joining_ = false;
    sodium_memzero(password_.data(), password_.size());
    password_.clear();
}

std::vector<uint8_t> net_endpoint::ring_body() const {
    // One count byte and 8 bytes a node: a host with two peers writes 1 + 8 * 3 = 25 bytes.
    std::vector<uint8_t> body(1 + kRingEntrySize * (peers_.size() + 1));
    body[0] = static_cast<uint8_t>(peers_.size() + 1);
    uint8_t* e = body.data() + 1;
    be_put16(e, static_cast<uint16_t>(node_)); // the host: each node reaches it where it joined
    be_put32(e + 2, 0);
    be_put16(e + 6, 0);
    e += kRingEntrySize;
    for (const auto& [node, p] : peers_) {
        be_put16(e, node);
        be_put32(e + 2, p.address.ip);
        be_put16(e + 6, p.address.port);
        e += kRingEntrySize;
    }
    return body;
}

// Replaces the ring with the host's list, or changes nothing and returns false. The whole list is
// read into a map first, so a bad entry near the end cannot leave half a ring. The shortest list
// is the host and one joiner, 17 bytes.
bool net_endpoint::apply_ring(const uint8_t* body, int32_t n) {
    if (n < 1) return false;
    const int count = body[0];
    if (count < 2 || count > kMaxNodes || n != 1 + kRingEntrySize * count) return false;
    std::map<uint16_t, net_address> ring;
    for (int i = 0; i < count; ++i) {
        const uint8_t* e = body + 1 + kRingEntrySize * i;
        const uint16_t node = be_get16(e);
        if (node >= kMaxNodes || ring.count(node) != 0) return false;
        ring[node] = {be_get32(e + 2), be_get16(e + 6)};
    }
    if (ring.count(0) == 0 || ring.count(static_cast<uint16_t>(node_)) == 0) return false;
    // The list carries zeros for the host, which does not know the address it was reached at; the
    // joiner puts in the one it used.
    ring[0] = host_address_;
    for (auto it = peers_.begin(); it != peers_.end();) {
        auto r = ring.find(it->first);
        // A node at the same address keeps its link, with its sequences and queues. One whose
        // address changed is reported as left and added again below with a fresh link.
        if (r == ring.end() || !(r->second == it->second.address)) {
            left_.push_back(it->first);
            // A newcomer under this number counts its serials afresh; against the old value its
            // messages could pass for ones already taken.
            last_serial_.erase(it->first);
            it = peers_.erase(it);
        } else {
            ++it;
        }
    }
    // This node is skipped, as peers_ holds only the others.
    for (const auto& [node, address] : ring)
        if (node != node_ && peers_.count(node) == 0) peers_[node].address = address;
    return true;
}

void net_endpoint::take_frame(uint16_t node, peer& p, const datagram_header& h, const sealed_frame& f) {
    // Lengths and numbers that disagree with what the link holds drop the datagram whole.
    if (h.ack >= p.next_sequence) return;
    const bool reliable = f.kind == frame_piece_first || f.kind == frame_piece_next || f.kind == frame_leave;
    // Reliable frames carry a sequence from 1 up, the rest carry 0; a mismatch either way is
    // dropped.
    if (reliable == (h.sequence == 0)) return;
    if (f.kind == frame_ack && f.body_size != 0) return;
    // A second welcome, drawn by a repeated join, can arrive after the first was taken. It counts
    // as a sign of life and for its acknowledgement only.
    if (!reliable && f.kind != frame_ack && f.kind != frame_welcome) return;
    p.silent = 0;
    // An acknowledgement covers all sequences up to its number: with 5, 6 and 7 in flight, 6
    // releases 5 and 6. This needs in_flight in ascending order, which fill_window keeps.
    while (!p.in_flight.empty() && p.in_flight.front().sequence <= h.ack) {
        acknowledged_bytes_ += p.in_flight.front().body.size();
        p.in_flight.pop_front();
    }
    fill_window(node, p);
    if (!reliable) return;
    // Set before the duplicate check: a repeated frame suggests the earlier acknowledgement was
    // lost, so it is owed again.
    p.ack_owed = true;
    // With expected at 10, sequences 10 to 73 are taken; later ones are left for the sender to
    // repeat.
    if (h.sequence < p.expected || h.sequence - p.expected >= kReorderWindow) return;
    unacked frame{h.sequence, f.kind, std::vector<uint8_t>(f.body, f.body + f.body_size)};
    if (h.sequence > p.expected) {
        p.held.emplace(h.sequence, std::move(frame));
        return;
    }
    // Raised before the frame is handled, so that an acknowledgement sent from there, such as the
    // answer to a leave, already covers it. After the call `p` may be gone.
    ++p.expected;
    take_reliable(node, p, frame);
    // The frame may have ended the link (a leave); look it up again before draining what waited.
    for (;;) {
        auto it = peers_.find(node);
        if (it == peers_.end()) return;
        auto held = it->second.held.find(it->second.expected);
        if (held == it->second.held.end()) return;
        // Moved out of the peer first, because handling a leave destroys the peer and its held
        // frames.
        const unacked next = std::move(held->second);
        it->second.held.erase(held);
        ++it->second.expected;
        take_reliable(node, it->second, next);
    }
}

void net_endpoint::take_reliable(uint16_t node, peer& p, const unacked& frame) {
    const int32_t n = static_cast<int32_t>(frame.body.size());
    if (frame.kind == frame_leave) {
        send_frame(node, p, 0, frame_ack, nullptr, 0); // so that the leaver knows it was heard
        drop_node(node, false);
        return;
    }
    if (frame.kind == frame_piece_first) {
        p.partial.clear(); // a first piece while one was unfinished abandons that one
        if (n < 4) return;
        const uint32_t total = be_get32(frame.body.data());
        // A total below the header size is refused, so take_message_bytes can read the header
        // without a check of its own. The upper limit bounds what one peer can make this node
        // hold.
        if (total < uint32_t(kNetMessageHeaderSize) || total > uint32_t(kNetMessageLimit) ||
            uint32_t(n - 4) > total)
            return;
        p.partial_total = total;
        p.partial.assign(frame.body.begin() + 4, frame.body.end());
    } else {
        // An empty partial means no message is under way, so a stray next piece is dropped; one
        // that would overrun the total discards what was gathered.
        if (p.partial.empty() || p.partial.size() + size_t(n) > p.partial_total) {
            p.partial.clear();
            return;
        }
        p.partial.insert(p.partial.end(), frame.body.begin(), frame.body.end());
    }
    if (p.partial.size() < p.partial_total) return;
    std::vector<uint8_t> message;
    // The swap hands the bytes over without a copy and leaves partial empty for the next first
    // piece.
    message.swap(p.partial);
    take_message_bytes(node, message);
}

void net_endpoint::take_message_bytes(uint16_t node, const std::vector<uint8_t>& message) {
    const uint8_t* m = message.data();
    const uint16_t type = be_get16(m);
    const uint16_t origin = be_get16(m + 2);
    if (be_get32(m + 4) != message.size()) return;
    if (type == kRingListMessage) {
        // Only the host says who is in the ring; a list that does not read changes nothing.
        if (!hosting_ && node == 0 && origin == 0)
            (void)apply_ring(m + kNetMessageHeaderSize,
                             static_cast<int32_t>(message.size()) - kNetMessageHeaderSize);
        return;
    }
    // Forwarded messages keep their origin, so that field, not the neighbour that delivered them,
    // decides here.
    if (origin == node_ || peers_.count(origin) == 0) return; // back round the ring, or of no node
    const uint16_t serial = be_get16(m + 8);
    auto last = last_serial_.find(origin);
    if (last != last_serial_.end() && !serial_after(serial, last->second)) return; // taken already
    last_serial_[origin] = serial;
    inbox_.push_back({type, origin, message});
    const int next = successor();
    // In a ring of 0, 1 and 2, a message from 1 goes to 2, then to 0, and stops there because 0's
    // successor is the sender. The bytes are passed on unchanged, serial included.
    if (next >= 0 && next != origin) queue_message(static_cast<uint16_t>(next), message);
}

// The next higher node number, or the lowest when there is none: in a ring of 0, 2 and 5, node 2
// sends to 5 and node 5 to 0. Gives -1 when alone.
int net_endpoint::successor() const {
    if (peers_.empty()) return -1;
    auto it = peers_.upper_bound(static_cast<uint16_t>(node_));
    return it != peers_.end() ? it->first : peers_.begin()->first;
}

void net_endpoint::queue_frame(uint16_t node, peer& p, uint8_t kind, std::vector<uint8_t> body) {
    // The sequence 0 is a placeholder; fill_window numbers the frame when it leaves the backlog.
    p.backlog.push_back({0, kind, std::move(body)});
    fill_window(node, p);
}

void net_endpoint::queue_message(uint16_t node, const std::vector<uint8_t>& message) {
    auto it = peers_.find(node);
    if (it == peers_.end()) return;
    peer& p = it->second;
    size_t at = 0;
    // The first piece gives up 4 bytes to the total length, so a message of exactly
    // kFrameBodyLimit bytes takes two frames, the second holding 4.
    const size_t first = std::min(message.size(), size_t(kFrameBodyLimit - 4));
    std::vector<uint8_t> body(4 + first);
    be_put32(body.data(), static_cast<uint32_t>(message.size()));
    std::memcpy(body.data() + 4, message.data(), first);
    p.backlog.push_back({0, frame_piece_first, std::move(body)});
    at = first;
    while (at < message.size()) {
        const size_t piece = std::min(message.size() - at, size_t(kFrameBodyLimit));
        p.backlog.push_back(
            {0, frame_piece_next, std::vector<uint8_t>(message.begin() + at, message.begin() + at + piece)});
        at += piece;
    }
    fill_window(node, p);
}

// Numbers frames as they leave, so in_flight stays in ascending order. The limit of 64 matches the
// receiver's reorder window. It must be called whenever the backlog grows or an acknowledgement
// makes room.
void net_endpoint::fill_window(uint16_t node, peer& p) {
    while (p.in_flight.size() < size_t(kSendWindow) && !p.backlog.empty()) {
        unacked frame = std::move(p.backlog.front());
        p.backlog.pop_front();
        frame.sequence = p.next_sequence++;
        // Sent before the move below, which empties frame.body.
        send_frame(node, p, frame.sequence, frame.kind, frame.body.data(),
                   static_cast<int32_t>(frame.body.size()));
        p.in_flight.push_back(std::move(frame));
    }
}

void net_endpoint::send_frame(uint16_t node, peer& p, uint32_t sequence, uint8_t kind, const uint8_t* body,
                              int32_t n) {
    uint8_t out[kDatagramLimit];
    // Each frame also acknowledges all that came in sequence (expected - 1), so ack_owed can be
    // cleared below. The counter rises for resends too, or the receiver's replay window would drop
    // them.
    const int32_t length =
        seal_datagram(key_, {session_, static_cast<uint16_t>(node_), sequence, p.expected - 1},
                      static_cast<uint8_t>(node), kind, ++p.out_counter, body, n, out);
    p.idle = 0;
    p.ack_owed = false;
    if (length > 0) send_(p.address, out, length);
}

// True means queued for the successor, not delivered. The payload may be null when n is 0, as the
// copy is then skipped.
bool net_endpoint::send_message(uint16_t type, const uint8_t* payload, int32_t n) {
    if (!in_ring() || n < 0 || n > kNetMessageLimit - kNetMessageHeaderSize) return false;
    const int next = successor();
    if (next < 0) return false;
    std::vector<uint8_t> message(size_t(kNetMessageHeaderSize) + size_t(n));
    be_put16(message.data(), type);
    be_put16(message.data() + 2, static_cast<uint16_t>(node_));
    be_put32(message.data() + 4, static_cast<uint32_t>(message.size()));
    be_put16(message.data() + 8, ++serial_);
    if (n > 0) std::memcpy(message.data() + kNetMessageHeaderSize, payload, size_t(n));
    queue_message(static_cast<uint16_t>(next), message);
    return true;
}

void net_endpoint::send_ring_list() {
    const std::vector<uint8_t> ring = ring_body();
    std::vector<uint8_t> message(size_t(kNetMessageHeaderSize) + ring.size());
    be_put16(message.data(), kRingListMessage);
    be_put16(message.data() + 2, 0);
    // Origin and serial are both 0: the receiver handles this type before it looks at serials. The
    // list goes over each ordered link, so the newest one sent is the last applied.
    be_put32(message.data() + 4, static_cast<uint32_t>(message.size()));
    be_put16(message.data() + 8, 0);
    std::memcpy(message.data() + kNetMessageHeaderSize, ring.data(), ring.size());
    for (auto& [node, p] : peers_)
        queue_message(node, message);
}

void net_endpoint::timer_pulse() {
    // A hello or join is repeated every 5 pulses, 50 ms, until the welcome arrives or tick gives
    // up.
    if (joining_ && ++join_pulses_ >= kResendPulses) {
        join_pulses_ = 0;
        if (have_key_) {
            send_join();
        } else {
            uint8_t hello[kHelloSize] = {};
            write_datagram_header(hello, {0, kSenderHello, 0, 0});
            std::memcpy(hello + kDatagramHeaderSize, client_nonce_, kChallengeNonceSize);
            send_(host_address_, hello, kHelloSize);
        }
    }
    for (auto& [node, p] : peers_) {
        bool sent = false;
        // Each frame counts its own pulses, so only those unanswered for 5 go again. There is no
        // limit on repeats; a dead link ends through tick's count of silence.
        for (unacked& frame : p.in_flight)
            if (++frame.pulses >= kResendPulses) {
                frame.pulses = 0;
                send_frame(node, p, frame.sequence, frame.kind, frame.body.data(),
                           static_cast<int32_t>(frame.body.size()));
                sent = true;
            }
        // A bare acknowledgement goes only when no resend on this pulse has carried it.
        if (!sent && p.ack_owed) send_frame(node, p, 0, frame_ack, nullptr, 0);
    }
}

void net_endpoint::tick() {
    if (joining_ && ++join_ticks_ > kSilentTicks) {
        // The host never answered: the join gives up as a silent ring would.
        reset();
        departed_.push_back(0);
        return;
    }
    // Gathered first and dropped afterwards, since drop_node erases from the map being walked.
    std::vector<uint16_t> silent;
    for (auto& [node, p] : peers_) {
        if (++p.silent > kSilentTicks)
            silent.push_back(node);
        else if (++p.idle >= kKeepAliveTicks)
            send_frame(node, p, 0, frame_ack, nullptr, 0);
    }
    for (uint16_t node : silent)
        drop_node(node, true);
}

// Ends a link and reports the node once, in departed_ or left_; an unknown node is ignored.
// References to the peer are invalid afterwards. On the host, the remaining nodes are sent the
// shorter ring.
void net_endpoint::drop_node(uint16_t node, bool silent) {
    if (peers_.erase(node) == 0) return;
    last_serial_.erase(node);
    for (pending_join& j : pending_)
        if (j.node == node) j.node = -2; // proven once; its joins no longer name a node
    (silent ? departed_ : left_).push_back(node);
    if (hosting_) send_ring_list();
}

bool net_endpoint::take_message(net_message* out) {
    if (inbox_.empty()) return false;
    *out = std::move(inbox_.front());
    inbox_.pop_front();
    return true;
}

std::vector<uint16_t> net_endpoint::take_departures() {
    std::vector<uint16_t> d;
    d.swap(departed_);
    return d;
}

std::vector<uint16_t> net_endpoint::take_leavers() {
    std::vector<uint16_t> d;
    d.swap(left_);
    return d;
}

// The leave queues behind earlier frames, so those are delivered first. Peers and key stay in
// place: keep pulsing until all_acknowledged, then reset.
void net_endpoint::leave_session() {
    for (auto& [node, p] : peers_)
        queue_frame(node, p, frame_leave, {});
}

// Looks only at nodes still in peers_, so one dropped for silence no longer holds this up, and it
// is true with no peers.
bool net_endpoint::all_acknowledged() const {
    for (const auto& [node, p] : peers_)
        if (!p.in_flight.empty() || !p.backlog.empty()) return false;
    return true;
}

std::vector<uint16_t> net_endpoint::ring() const {
    std::vector<uint16_t> nodes;
    if (!in_ring()) return nodes;
    nodes.push_back(static_cast<uint16_t>(node_));
    for (const auto& [node, p] : peers_)
        nodes.push_back(node);
    // peers_ is already sorted, but this node was put in front and has to find its place.
    std::sort(nodes.begin(), nodes.end());
    return nodes;
}

size_t net_endpoint::partial_bytes(uint16_t node) const {
    auto it = peers_.find(node);
    return it == peers_.end() ? 0 : it->second.partial.size();
}
