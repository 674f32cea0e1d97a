/*
 * Sends a token header and then the state, recording every nonzero visible as 1.
 */
#include "Strokes/impasto_toggle_record.h"

#include "Scripts/script_token.h"

void record_impasto_toggle(uint8_t visible) {
    script_token token{opcode_impasto_toggle, 0, 10};
    record_token(&token, kScriptTokenHeaderSize, script_data_token);
    const int16_t value = visible ? 1 : 0;
    record_token(&value, 2, script_data_short);
}
