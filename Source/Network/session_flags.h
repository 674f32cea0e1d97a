#pragma once
// Flags of the networked session that the menus read: its state, whether this copy joined a session, and
// whether the session is shared.
#include <cstdint>

// The session's state: idle (no session) or running; the states between belong to connecting and leaving.
constexpr uint16_t kSessionIdle = 1;
constexpr uint16_t kSessionJoining = 2;   // proving the password to the host
constexpr uint16_t kSessionLookingUp = 3; // the site's name is being looked up before the join
constexpr uint16_t kSessionRunning = 4;
extern uint16_t session_state;
extern uint8_t session_joined;
extern uint8_t session_shared;
// Set while the program closes every document (Close All, quitting): the current brush is not stored
// for each document that goes.
extern uint8_t close_all_flag;
// Sets the flag for a scope and puts it back on every way out.
class closing_all_documents {
  public:
    closing_all_documents() : saved_(close_all_flag) { close_all_flag = 1; }
    ~closing_all_documents() { close_all_flag = saved_; }
    closing_all_documents(const closing_all_documents&) = delete;
    closing_all_documents& operator=(const closing_all_documents&) = delete;

  private:
    uint8_t saved_;
};
