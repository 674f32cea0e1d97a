#pragma once
// The session this copy takes part in: its node (socket, threads, endpoint) and the token, made when a
// session is hosted or joined and ended when it is left. The main loop's pump hands it what the receive
// thread queued, counts the ticks, plays the token's messages and keeps the others for their handler.
#include <cstdint>
#include <deque>

#include "Network/net_endpoint.h"
#include "Network/session_link.h"
#include "Network/session_speed.h"
#include "Network/session_token.h"

// Messages waiting for their handler beyond this are dropped (the handler is the main loop's).
constexpr size_t kSessionMessageLimit = 4096;

struct session_core {
    session_link link;
    session_token token;
    std::deque<net_message> messages; // other than the token's, for their handler
    std::deque<uint16_t> departed;    // nodes that fell silent, for message 527
    uint32_t last_tick = 0;
    bool ticking = false; // the first pump only notes the time
    size_t ring_size = 0; // as last seen: a node that joins is told this user's name
    bool leaving = false;
    uint32_t leave_started = 0;
    session_speed_meter speed_meter; // the session's own traffic, for session_speed
    uint64_t acknowledged_seen = 0;
};

// The running session, null when there is none.
session_core* running_session();
// Makes the session's core (ended first when one exists); its node is opened on `ip` (host order) and
// `port` (0: any). Null when the socket cannot be opened.
session_core* begin_session_core(uint32_t ip, uint16_t port);
// Marks the session running for this node once its endpoint is in the ring: the token begins.
void session_core_running(session_core& core);
void end_session_core();

// Leaving: the other nodes are told, and the session is served until they have acknowledged it or
// 180 ticks have passed.
constexpr uint32_t kLeaveTicks = 180;
void begin_session_leave(session_core& core, uint32_t now);
// True once the leave is acknowledged or its time is up.
bool session_leave_done(session_core& core, uint32_t now);
// One pass of the main loop over the session: received datagrams, ticks up to `now` (60 a second),
// the token's messages and steps, the lights, and the session's speed from what was acknowledged.
void pump_session_core(session_core& core, uint32_t now);
