#pragma once
// Select > Feather and Masks > Feather Mask: the feather dialog (191), the feather of the selection, the
// current layer's transparency or the current mask as one undo step (command 112), and the
// "feather_mask" / "feather_selection" script commands.
#include <cstdint>
#include <span>

#include "Scripts/script_registry.h"

struct channel_entry;

constexpr int16_t kFeatherOpcode = 112;
constexpr int32_t kFeatherTokenLength = 12;

// The feather radius, 16.16 pixels, kept from one use to the next.
extern int32_t mask_feather_radius;

// The dialog over *radius: true, with *radius set, when confirmed; the title says what is feathered.
bool feather_dialog(int32_t* radius, bool selection);
// Feathers what the current channel is (and the selection, for a feather of the selection); 1 when
// done, 0 when cancelled, stopped or refused.
int16_t run_feather(channel_entry* current, bool from_script, bool selection);
// With a document open, run_feather on its current channel.
void feather_current_channel(bool from_script, bool selection);
void record_feather(bool selection);

std::span<const script_command_handler> feather_script_handlers();
