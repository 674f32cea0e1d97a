#include "Strokes/stroke_playback_commands.h"

#include "Scripts/script_token.h"

namespace {
constexpr int32_t kPositionedPlaybackLength = 18;
}

void record_positioned_playback(const FixedPoint& p, bool centred) {
    const script_token header{opcode_stroke_playback_at, 0, kPositionedPlaybackLength};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    const int32_t position[2] = {p.h, p.v};
    record_token(position, sizeof position, script_data_fixed);
    const int16_t flag = centred ? 1 : 0;
    record_token(&flag, sizeof flag, script_data_short);
}
