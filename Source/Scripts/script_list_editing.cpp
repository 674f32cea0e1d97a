#include "Scripts/script_list_editing.h"

#include <cstring>
#include <vector>

#include "Scripts/param_descriptions.h"
#include "Scripts/script_byte_moves.h"
#include "Scripts/script_list_view.h"
#include "Scripts/script_session.h"
#include "Scripts/script_token.h"

namespace {

constexpr int32_t kTokenLengthOffset = 4;

int32_t g_wanted_row = -1;
int32_t g_command_position = -1;
bool g_found = false;
param_description g_row{};

bool find_text_row(const param_description* row, int16_t number) {
    if (row->kind == param_kind_command) g_command_position = row->position;
    if (number != g_wanted_row) return true;
    g_found = row->kind == param_kind_block && g_command_position >= 0;
    g_row = *row;
    param_walk_stop = 1;
    return true;
}

} // namespace

bool store_text_value(script_session* session, int32_t command_position, int32_t value_position,
                      int32_t old_length, ConstStringPtr text) {
    if (!session || !text || old_length < 0 || value_position < command_position + kScriptTokenHeaderSize)
        return false;
    const int32_t size = (text[0] + 2) & ~1;
    const int32_t difference = size - old_length;
    if (difference != 0) {
        int32_t token_length = 0;
        if (!session_set_position(session, command_position + kTokenLengthOffset) ||
            session_get_bytes(session, &token_length, 4, script_data_long) != session_read_ok)
            return false;
        // The value must lie inside its command's token.
        if (value_position + old_length > command_position + token_length) return false;
        if (difference > 0) {
            const std::vector<uint8_t> room(size_t(difference), 0);
            if (!insert_script_bytes(session, value_position, room.data(), difference)) return false;
        } else if (!remove_script_bytes(session, value_position, -difference)) {
            return false;
        }
        token_length += difference;
        if (!session_set_position(session, command_position + kTokenLengthOffset)) return false;
        session_put_bytes(session, &token_length, 4, script_data_long);
    }
    std::vector<uint8_t> stored(size_t(size), 0);
    std::memcpy(stored.data(), text, size_t(text[0]) + 1);
    if (!session_set_position(session, value_position)) return false;
    session_put_bytes(session, stored.data(), uint16_t(size), script_data_raw);
    return session->write_error == noErr;
}

bool edit_text_row(int32_t row_number, ConstStringPtr text) {
    if (listed_script < 0 || row_number < 0) return false;
    g_wanted_row = row_number;
    g_command_position = -1;
    g_found = false;
    walk_listed_script(find_text_row, false);
    g_wanted_row = -1;
    if (!g_found) return false;
    script_session* s = open_session(script_storage_kind, listed_script, chain_kind_script, nullptr);
    if (!s) return false;
    s->flags |= session_writing;
    const bool stored = store_text_value(s, g_command_position, g_row.position, g_row.length, text);
    return dispose_session(s) == noErr && stored;
}
