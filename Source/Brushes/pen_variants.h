#pragma once
// Pen tool memory: each pointer of a tablet (a pen's tip, its eraser end, other pointers) keeps its own
// tool, tool mode, colours and brush variant. When a pointer comes near the tablet the settings of the one
// in use are kept in its record and the arriving pointer's record is applied (a pointer seen for the first
// time gets defaults); a stroke in progress ends and starts again with the new settings. Also the
// repeating dab fill of the brush code.
#include <cstdint>

#include "Platform/Tollix/tollix_tablet.h"

struct pen_tool_record {
    int16_t tool;
    int16_t tool_mode;
    uint32_t primary_color;
    uint32_t secondary_color;
    uint8_t library[64];
    uint8_t category[64];
    uint8_t variant[64];
    TQXTabletEventData event; // the event that made the record: pointer type and identity
};

constexpr int32_t kMostPenRecords = 100;

// The event data of the tablet hook (kind 1 entered proximity, 2 left it).
void pen_proximity_changed(const TQXTabletEventData* event);
// The record of the pointer in use (null when none), and the number of records.
pen_tool_record* current_pen_record();
int32_t pen_record_count();
void remember_pen_state(pen_tool_record* record);
void apply_pen_state(const pen_tool_record* record);
// Tests: every pointer's record let go, as before the first pointer came near.
void forget_pen_records_for_testing();
// Stops the repeating dab fill.
void stop_repeating_dab_fill();
