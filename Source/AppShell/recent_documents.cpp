#include "AppShell/recent_documents.h"

#include <cstring>

namespace {

struct recent_state {
    recent_document entries[kRecentDocumentCount];
    int16_t count = 0;
    int16_t opening = -1;
    bool disabled = false;
};

recent_state& state() {
    static recent_state s;
    return s;
}

bool same(const recent_document& e, int16_t volume, int32_t folder, ConstStringPtr name) {
    return e.volume == volume && e.folder == folder && std::memcmp(e.name, name, size_t(name[0]) + 1) == 0;
}

void remove_at(int16_t index) {
    recent_state& s = state();
    for (int16_t i = index; i + 1 < s.count; ++i)
        s.entries[i] = s.entries[i + 1];
    --s.count;
}

} // namespace

void add_recent_document(int16_t volume, int32_t folder, ConstStringPtr name) {
    recent_state& s = state();
    if (s.disabled || s.opening >= 0 || !name || name[0] == 0) return;
    for (int16_t i = 0; i < s.count; ++i)
        if (same(s.entries[i], volume, folder, name)) {
            remove_at(i);
            break;
        }
    if (s.count == kRecentDocumentCount) --s.count;
    for (int16_t i = s.count; i > 0; --i)
        s.entries[i] = s.entries[i - 1];
    recent_document& e = s.entries[0];
    e.volume = volume;
    e.folder = folder;
    std::memcpy(e.name, name, size_t(name[0]) + 1);
    ++s.count;
}

void remove_opening_recent_document() {
    recent_state& s = state();
    if (s.opening >= 0 && s.opening < s.count) remove_at(s.opening);
    s.opening = -1;
}

void set_opening_recent_document(int16_t index) {
    state().opening = index;
}

void set_recent_documents_disabled(bool disabled) {
    state().disabled = disabled;
}

int16_t recent_document_count() {
    return state().count;
}

const recent_document* recent_document_at(int16_t index) {
    recent_state& s = state();
    return index >= 0 && index < s.count ? &s.entries[index] : nullptr;
}

void clear_recent_documents() {
    state().count = 0;
    state().opening = -1;
}

// The list lives in memory for the run; nothing is kept between runs yet.
void load_recent_documents() {}
