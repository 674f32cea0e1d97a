#pragma once
// The session's token: the one node that holds it may change the picture. It starts with the host; a
// node asks for it round the ring, and the holder, once it lets go, hands it to the first node after
// itself in the ring's order that asked. When the holder leaves, the lowest node left takes it, as every
// node works out alike from the ring.
#include <cstdint>
#include <set>

#include "Network/net_endpoint.h"

// Ours, beside the script bytes (16): a request (payload 1) or its withdrawal (0), and a hand-over
// (payload: the new holder, 16 bits).
constexpr uint16_t kTokenRequestMessage = 20;
constexpr uint16_t kTokenPassMessage = 21;

enum session_light : int8_t { light_red = 0, light_green = 1, light_yellow = 2 };

class session_token {
  public:
    // A session begins, this node being `self`; the host holds the token.
    void begin(int self);
    void end();
    bool holds() const { return self_ >= 0 && holder_ == self_; }
    int holder() const { return holder_; }
    bool requested() const { return request_; }
    session_light light() const;

    // Asks the holder for the token (nothing when this node holds it or asked already).
    void request(net_endpoint& endpoint);
    // Withdraws a pending request; else, holding the token, lets go of it (handed on at the next step
    // when someone asked). True when it changed anything.
    bool stop(net_endpoint& endpoint);
    // A message of another node; true when it was the token's.
    bool take(const net_message& message, net_endpoint& endpoint);
    // Hands the token on when this node let go and someone waits for it.
    void step(net_endpoint& endpoint);
    // The ring lost a node; `ring` is what is left.
    void node_left(uint16_t node, const std::vector<uint16_t>& ring);

  private:
    void pass(int to, net_endpoint& endpoint);

    int self_ = -1;
    int holder_ = -1;
    bool request_ = false;
    bool release_ = false;
    std::set<uint16_t> waiting_; // nodes that asked, as this node heard
};
