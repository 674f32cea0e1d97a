#include "Shapes/selection_path_tokens.h"

#include "Base/current_document.h"
#include "Scripts/script_session.h"
#include "Scripts/script_string_data.h"
#include "Scripts/script_token.h"
#include "Shapes/point_selection_text.h"

void put_selection_path(script_session* session, const std::string& text, int16_t opcode, bool all_points) {
    const int32_t n = static_cast<int32_t>(text.size());
    const script_token header{static_cast<uint16_t>(opcode), static_cast<uint16_t>(all_points ? 1 : 0),
                              kSelectionPathHeader + n};
    put_token_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
    put_token_bytes(session, &n, 4, script_data_long);
    put_text_bytes(session, text);
}

void record_full_selection_path() {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    put_selection_path(nullptr, point_selection_text(c));
}

void record_item_selection_path(bool all_points) {
    canvas* c = current_canvas;
    if (c == nullptr) return;
    put_selection_path(nullptr, layer_selection_text(c), kItemSelectionPathCommand, all_points);
}
