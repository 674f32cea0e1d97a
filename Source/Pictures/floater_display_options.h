#pragma once
// Options of how layers are shown and dropped: the marquee around the selected layers and dropping a
// layer through its mask.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

struct script_session;
struct script_token;

// Value slots of the two options in scripts.
constexpr uint16_t kShowMarqueeSlot = 65;
constexpr uint16_t kDropWithMaskSlot = 66;

extern uint8_t floater_show_marquee;
extern uint8_t drop_with_mask;

// The text of the Toggle Display Floater Marquee item, into a 64-byte buffer.
void display_floater_marquee_item_text(StringPtr out);

// Sets (or inverts) whether the marquees of the selected layers are drawn, redraws them and records it.
void set_show_selection_marquee(bool flag);
void toggle_show_selection_marquee();
// Inverts whether dropping a layer keeps its coverage as the selection, and records it.
void toggle_drop_with_mask();

// Script handlers of "show_selection_marquee" and "drop_with_mask" ("checked" or "unchecked").
bool show_marquee_command(int16_t mode, script_session* session, script_token* token, void* context,
                          int32_t alias);
bool drop_with_mask_command(int16_t mode, script_session* session, script_token* token, void* context,
                            int32_t alias);
