#pragma once
// Stacking moves of a layer inside the list that holds it (to the front, to the back, one step past the
// next overlapping layer), each as one undo step, and the script commands that record and replay them.
#include <cstdint>

#include "Pictures/picture.h"

struct script_session;
struct script_token;

// Front and back steps are recorded under one opcode, one steps under another; bit 0 of the token's
// extra field tells the pair apart (1 upward, 0 downward).
constexpr int16_t kLayerFrontBackCommand = 94;
constexpr int16_t kLayerOneStepCommand = 95;

void bring_layer_to_front(picture* layer);
void send_layer_to_back(picture* layer);
void move_layer_forward_one(picture* layer);
void move_layer_backward_one(picture* layer);

// The menu forms: the current layer of the current canvas (nothing without one), then the token.
void bring_current_layer_to_front();
void send_current_layer_to_back();
void move_current_layer_forward_one();
void move_current_layer_backward_one();

// Script handlers of "floating_bring_to_front" / "floating_send_to_back" and "floating_forward_one" /
// "floating_backward_one".
bool layer_front_back_command(int16_t mode, script_session* session, script_token* token, void* context,
                              int32_t alias);
bool layer_one_step_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias);
