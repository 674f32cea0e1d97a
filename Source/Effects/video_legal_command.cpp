/*
 * Keeps one script-settable value in a global record. The handler passes its calls to the shared
 * script runner with a constant command built from one table row; that row names the field layout
 * and the function that stores the values when a token is played.
 */
#include "Effects/video_legal_command.h"

#include <cstddef>

#include "Effects/field_token_commands.h"
#include "Scripts/script_command.h"
#include "Scripts/token_fields.h"

video_legal_settings_record video_legal_settings;

namespace {

constexpr uint16_t kVideoLegalOpcode = 66;
constexpr int16_t kVideoSystemMenu = 124;

constexpr effect_field kVideoLegalFields[] = {
    token_field("system", field_kind::menu, field_storage::i16, offsetof(video_legal_settings_record, system),
                1, 2, "%d", kVideoSystemMenu),
};
static_assert(sizeof(video_legal_settings_record) <= kMostFieldRecord);

// The untyped pointer can be cast because the field table places its value by an offset in this
// same record type, so the two must change together.
bool store_video_system(const void* values, const script_call&) {
    video_legal_settings = *static_cast<const video_legal_settings_record*>(values);
    return true;
}

// A system outside 1..2 is held to it on compile and refused when played.
const field_token_row kVideoLegalRow{{kVideoLegalOpcode, "enforce_video_legal", kVideoLegalFields, true},
                                     store_video_system};
const script_command kVideoLegalCommand = field_token_command(kVideoLegalRow, opcode_needs_document);

} // namespace

bool enforce_video_legal_script_handler(int16_t mode, script_session* session, script_token* token,
                                        void* context, int32_t alias) {
    return run_script_command(kVideoLegalCommand, mode, session, token, context, alias,
                              enforce_video_legal_script_handler);
}
