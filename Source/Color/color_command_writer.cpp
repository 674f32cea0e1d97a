#include "Color/color_command_writer.h"

#include "Scripts/script_token.h"

namespace {
constexpr uint16_t kColorOpcode = 7;
}

void record_color_command(script_session* session, int16_t which, uint32_t color) {
    if (!session) return;
    const script_token token{kColorOpcode, uint16_t(which ? 1 : 0), kScriptTokenHeaderSize + 4};
    session_put_bytes(session, &token, kScriptTokenHeaderSize, script_data_token);
    session_put_bytes(session, &color, 4, script_data_long);
}
