#pragma once
// The networked session's script streams: the session's own script library in the session folder, whose
// one script (the live library recording) takes the other users' tokens as they arrive; the incoming
// reader that follows it and plays them; and the outgoing stream that hands this user's tokens to the
// session.
#include <cstdint>

// Makes the three streams (the session folder must be open); false when the library cannot be made.
bool open_session_script_streams();
// Ends the streams, the incoming playback with them; the session then removes the library file.
void close_session_script_streams();

// Whether another user's message is one token this copy plays: a sound header (a known opcode, an even
// length of the header at least and below the reader's limit) whose length is the message's, and not
// "playback_session", which would play a script stored on this copy.
bool peer_token_acceptable(const uint8_t* bytes, int32_t n);
// Appends an acceptable token to the live library recording and sets the incoming reader playing; false
// when it is refused or no streams are open.
bool play_peer_token(const uint8_t* bytes, int32_t n);
