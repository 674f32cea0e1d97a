#include "Selections/select_mask.h"

#include <cstdio>

#include "Base/current_document.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "Pictures/picture.h"
#include "Scripts/script_command.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_token.h"
#include "Scripts/text_script_print.h"
#include "Selections/channel_list.h"

namespace {

constexpr int32_t kTokenLength = kScriptTokenHeaderSize + 4;
constexpr int16_t kMostKind = 3, kMostIndex = 32;

template <typename F> void for_each_entry(const canvas* c, F&& f) {
    if (c == nullptr || c->channels.next == nullptr) return;
    for (list_node* n = c->channels.next; n != &c->channels; n = n->next)
        if (!f(reinterpret_cast<channel_entry*>(n))) return;
}

void put_token(script_session* session, int16_t kind, int16_t index) {
    const script_token header{static_cast<uint16_t>(kSelectMaskCommand), 0, kTokenLength};
    const int16_t body[2] = {kind, index};
    if (session != nullptr) {
        session_put_bytes(session, &header, kScriptTokenHeaderSize, script_data_token);
        session_put_bytes(session, body, 4, script_data_short);
    } else {
        record_token(&header, kScriptTokenHeaderSize, script_data_token);
        record_token(body, 4, script_data_short);
    }
}

} // namespace

int16_t channel_kind_index(const canvas* c, const channel_entry* entry) {
    if (entry == nullptr) return -1;
    int16_t seen = 0, found = -1;
    for_each_entry(c, [&](channel_entry* e) {
        if (e->kind == entry->kind) ++seen;
        if (e != entry) return true;
        found = seen;
        return false;
    });
    return found;
}

channel_entry* find_channel_by_kind_index(const canvas* c, int16_t kind, int16_t index) {
    if (c == nullptr || index < 0 || c->channels.next == nullptr || list_is_empty(&c->channels))
        return nullptr;
    if (index == 0) {
        auto* first = reinterpret_cast<channel_entry*>(c->channels.next);
        return first->kind != kind ? first : nullptr;
    }
    channel_entry* found = nullptr;
    int16_t seen = 0;
    for_each_entry(c, [&](channel_entry* e) {
        if (e->kind == kind && ++seen == index) found = e;
        return found == nullptr;
    });
    return found;
}

void record_select_mask(const canvas* c, const channel_entry* entry) {
    if (c == nullptr || c != current_canvas || entry == nullptr) return;
    const int16_t index = channel_kind_index(c, entry);
    if (index < 0) return;
    put_token(nullptr, entry->kind, index);
}

namespace {

bool compile_select_mask_line(const script_call& call) {
    char** cursor = call.cursor();
    int16_t kind = 0, index = 0;
    if (!parse_short_arg(cursor, "mask_type", &kind, 0, kMostKind) ||
        !parse_short_arg(cursor, "index", &index, 0, kMostIndex) || !expect_end_of_line(cursor))
        return false;
    put_token(call.session, kind, index);
    return true;
}

bool read_select_mask(const script_call& call, int16_t body[2]) {
    return call.session != nullptr &&
           session_get_bytes(call.session, body, 4, script_data_short) == session_read_ok;
}

bool print_select_mask_token(const script_call& call) {
    int16_t body[2] = {0, 0};
    if (!read_select_mask(call, body)) return false;
    char line[64];
    std::snprintf(line, sizeof line, "select_mask mask_type %d index %d\n", body[0], body[1]);
    print_script_line(line);
    return true;
}

bool execute_select_mask_token(const script_call& call) {
    int16_t body[2] = {0, 0};
    if (!read_select_mask(call, body)) return false;
    // A channel that does not exist leaves everything as it is.
    canvas* c = current_canvas;
    channel_entry* entry = find_channel_by_kind_index(c, body[0], body[1]);
    if (entry == nullptr) return true;
    if (!entry->selected) {
        set_current_channel(c, entry);
        record_select_mask(c, entry);
    }
    record_select_mask(c, entry);
    redraw_element(kElementMaskList, false);
    return true;
}

constexpr script_command kSelectMask{.number = kSelectMaskCommand,
                                     .flags = opcode_needs_document,
                                     .names = {"select_mask"},
                                     .layout = {token_exactly, kTokenLength - kScriptTokenHeaderSize},
                                     .compile = compile_select_mask_line,
                                     .print = print_select_mask_token,
                                     .execute = execute_select_mask_token};

} // namespace

bool select_mask_command(int16_t mode, script_session* session, script_token* token, void* context,
                         int32_t alias) {
    return run_script_command(kSelectMask, mode, session, token, context, alias, select_mask_command);
}
