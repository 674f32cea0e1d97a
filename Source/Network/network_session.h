#pragma once
// The networked session as the shell's main loop and frame see it.
#include <cstdint>

struct script_session;

// Drains the packets the receive thread has queued.
void pump_network_packets();
// False while the local user may not change the picture (another user holds the token).
bool can_edit_in_session();
// True while a networked session runs: the script state's session flag.
bool in_session();
// Whether the library item a token names (opcode, library and item names, length-prefixed) must travel
// before the token: true when a participant of the session lacks it; outside a session, never.
bool broadcast_library_item(uint16_t opcode, const unsigned char* library, const unsigned char* item);
// How long sending `bytes` round the session takes, in the units the slow-transfer alert compares with 20:
// the session's speed (ticks per 800 pieces) times the pieces of 444 bytes, over 800, plus one. The speed
// is measured from the session's own acknowledged traffic (`session_speed.h`); a session starts at the
// default until its first sample.
constexpr uint32_t kDefaultSessionSpeed = 60;
constexpr int32_t kNetPieceBytes = 444;
extern uint32_t session_speed;
int32_t transfer_estimate(int32_t bytes);
void session_idle();
// The stream that carries the session's tokens: the incoming reader other users' tokens play from
// (null outside a session).
script_session* session_stream();
// Replies of host look-ups, posted to the frame as WM_USER+100 to WM_USER+107 (`host_lookup.h`): the
// look-up's own completes it; any other is ignored. Answers 0.
intptr_t handle_host_lookup_reply(uint32_t message, uintptr_t wParam, intptr_t lParam);
// Shows the session's window again when it exists.
void session_window();
