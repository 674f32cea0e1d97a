#pragma once
// Comparing two variants: whether they hold different settings, and the value tokens that turn the saved
// form of a variant into the variant as the user changed it.
#include <cstdint>

#include "Brushes/brush_variant.h"

struct script_session;

// True when the names differ or any setting does (floats by more than 0.00001); the version, the plug-in
// identity and the read state are not compared.
bool variants_differ(const BrushVariant& a, const BrushVariant& b);

// The writers of the value tokens: to one session (target) or, with the recording writers, to all
// recorders (target is then null and ignored).
using short_value_writer = void (*)(script_session* target, uint16_t slot, int16_t value);
using long_value_writer = void (*)(script_session* target, uint16_t slot, int32_t value);
using text_command_writer = void (*)(script_session* target, uint16_t opcode, const unsigned char* text);

// One value token for each setting whose value in current differs from stored (floats compared exactly),
// in a fixed order; the "build" value follows the dab settings when any of them was written. Floats go
// to the long writer as value x 65536 (+0.5, truncated), 16-bit counts as whole 16.16 numbers.
void write_variant_differences(const BrushVariant& current, const BrushVariant& stored,
                               script_session* target, short_value_writer short_writer,
                               long_value_writer long_writer, text_command_writer text_writer);
// The writers that record to every recorder, and those that write into the target session.
void record_variant_differences(const BrushVariant& current, const BrushVariant& stored);
void put_variant_differences(script_session* session, const BrushVariant& current,
                             const BrushVariant& stored);
