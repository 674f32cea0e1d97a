#include "EditOps/rotation_state.h"

#include "Scripts/script_token.h"

float rotation_angle = 0.0f;

namespace {
constexpr uint16_t kOpcodeRotate = 44, kOpcodeCanvasRotate = 339;
constexpr int32_t kRotateTokenLength = 12;
} // namespace

void record_rotate_token(uint8_t canvas_rotate) {
    const script_token header{canvas_rotate ? kOpcodeCanvasRotate : kOpcodeRotate, 0, kRotateTokenLength};
    record_token(&header, kScriptTokenHeaderSize, script_data_token);
    record_token(&rotation_angle, sizeof rotation_angle, script_data_float);
}
