#include "Network/session_token.h"

#include <algorithm>

#include "Base/byte_fields.h"

void session_token::begin(int self) {
    self_ = self;
    holder_ = 0;
    request_ = false;
    release_ = false;
    waiting_.clear();
}

void session_token::end() {
    begin(-1);
    holder_ = -1;
}

session_light session_token::light() const {
    if (holds()) return light_green;
    return request_ ? light_yellow : light_red;
}

void session_token::request(net_endpoint& endpoint) {
    if (self_ < 0 || holds() || request_) return;
    const uint8_t ask = 1;
    if (endpoint.send_message(kTokenRequestMessage, &ask, 1)) request_ = true;
}

bool session_token::stop(net_endpoint& endpoint) {
    if (request_) {
        const uint8_t withdraw = 0;
        (void)endpoint.send_message(kTokenRequestMessage, &withdraw, 1);
        request_ = false;
        return true;
    }
    if (!holds() || release_) return false;
    release_ = true;
    step(endpoint);
    return true;
}

bool session_token::take(const net_message& message, net_endpoint& endpoint) {
    const size_t payload = message.bytes.size() - kNetMessageHeaderSize;
    const uint8_t* p = message.bytes.data() + kNetMessageHeaderSize;
    if (message.type == kTokenRequestMessage) {
        if (payload != 1 || p[0] > 1) return true; // a request that does not read asks for nothing
        if (p[0] == 1)
            waiting_.insert(message.sender);
        else
            waiting_.erase(message.sender);
        step(endpoint);
        return true;
    }
    if (message.type == kTokenPassMessage) {
        // Only the holder hands the token on, and only to a node of the ring.
        if (payload != 2 || message.sender != holder_) return true;
        const uint16_t to = be_get16(p);
        const std::vector<uint16_t> ring = endpoint.ring();
        if (std::find(ring.begin(), ring.end(), to) == ring.end()) return true;
        holder_ = to;
        waiting_.erase(to);
        if (holds()) {
            request_ = false;
            release_ = false;
        }
        return true;
    }
    return false;
}

void session_token::step(net_endpoint& endpoint) {
    if (!holds() || !release_ || waiting_.empty()) return;
    // The first that asked after this node in the ring's order.
    auto next = waiting_.upper_bound(static_cast<uint16_t>(self_));
    pass(next != waiting_.end() ? *next : *waiting_.begin(), endpoint);
}

void session_token::pass(int to, net_endpoint& endpoint) {
    uint8_t payload[2];
    be_put16(payload, static_cast<uint16_t>(to));
    if (!endpoint.send_message(kTokenPassMessage, payload, 2)) return;
    holder_ = to;
    release_ = false;
    waiting_.erase(static_cast<uint16_t>(to));
}

void session_token::node_left(uint16_t node, const std::vector<uint16_t>& ring) {
    waiting_.erase(node);
    if (holder_ == node && !ring.empty()) {
        holder_ = ring.front();
        if (holds()) {
            request_ = false;
            release_ = false;
        }
    }
}
