/*
 * Holds one text at a time in a heap block, with pointers to its start, the next unread byte and
 * its end. Reading a file replaces the block, fetching lines moves the position forward, and
 * rewinding or copying the whole text moves it back to the start. All functions share this one
 * state, so lines have to be copied out before another file is read.
 */
#include "FileFormats/text_file_reader.h"

#include <cstring>

#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"

namespace {

constexpr OSType kTextType = four_cc("TEXT");
constexpr OSType kColourSetType = four_cc("PCST");
constexpr uint64_t kTextHeadroom = 256000; // asked of the tile library beyond the text itself

struct text_state {
    char* start = nullptr;
    char* position = nullptr;
    char* end = nullptr; // the byte at end is the block's spare last byte
};

text_state g_text;
text_file_dialog_proc g_dialog = nullptr;

bool line_end(char c) {
    return c == '\r' || c == '\n';
}

} // namespace

void set_text_file_dialog(text_file_dialog_proc proc) {
    g_dialog = proc;
}

int32_t get_text_file_length(ConstStringPtr name, int16_t volume, int32_t folder_id) {
    int16_t ref = 0;
    if (open_file(volume, folder_id, name, fsRdPerm, &ref) != noErr) return 0;
    int32_t length = 0;
    if (get_file_length(ref, &length) != noErr || length < 0) length = 0;
    (void)close_file(ref);
    return length;
}

text_read_result read_text_file(unsigned char* name, int16_t* volume, int32_t* folder_id, ConstStringPtr prompt,
                                OSType type, int16_t slot, bool only_this_type) {
    if (prompt) {
        OSType types[2] = {type, 0};
        int16_t count = 1;
        if (!only_this_type && type != kTextType) {
            types[0] = kTextType;
            types[1] = type;
            count = 2;
        } else if (!only_this_type) {
            types[0] = kTextType;
        }
        FSSpec chosen{};
        OSType chosen_type = 0;
        if (!g_dialog ||
            !g_dialog(&chosen, &chosen_type, prompt, count, types, nullptr, nullptr, SavedSFState::Instance().Slot(slot)))
            return text_read_cancelled;
        copy_pstring(name, chosen.name, 64);
        *volume = chosen.vRefNum;
        *folder_id = chosen.parID;
    }
    // A file that cannot be opened measures 0 here; it still gets a one-byte block, and the
    // failure is reported by the open further down.
    const int32_t size = get_text_file_length(name, *volume, *folder_id);
    // Asked for before the old text is freed, so a refusal here leaves that text in place, while a
    // failed allocation below has already lost it.
    if (!RIP_instance().GetTileManager().memory_prep(uint64_t(size) + kTextHeadroom)) return text_read_no_memory;
    free_text_file();
    char* block = alloc_ptr(size + 1);
    if (!block) return text_read_no_memory;
    block[size] = 0;
    g_text = {block, block, block + size};
    int16_t ref = 0;
    if (open_file(*volume, *folder_id, name, fsRdPerm, &ref) != noErr) return text_read_cannot_open;
    int32_t count = size;
    (void)read_file(ref, &count, block);
    (void)close_file(ref);
    // A read that gave fewer bytes than the file's length keeps the text to the bytes that came.
    if (count >= 0 && count < size) g_text.end = block + count;
    return text_read_ok;
}

text_read_result read_text_file_pcst(unsigned char* name, int16_t* volume, int32_t* folder_id,
                                     ConstStringPtr prompt, int16_t slot) {
    return read_text_file(name, volume, folder_id, prompt, kColourSetType, slot, false);
}

int16_t next_text_line(char* buffer, size_t capacity) {
    // A null start means no text is held, which gives the same answer as a text read to its end.
    if (!g_text.start || g_text.position >= g_text.end || capacity == 0) return 1;
    char* line = g_text.position;
    char* stop = line;
    while (stop < g_text.end && !line_end(*stop))
        ++stop;
    // With capacity 5 the line "abcdefg" is kept as "abcd" and a zero, yet stop already lies past
    // the "g", so the next call starts on the following line.
    const size_t length = size_t(stop - line);
    // A line longer than the buffer keeps what fits; the rest of it is skipped.
    const size_t kept = length < capacity - 1 ? length : capacity - 1;
    std::memcpy(buffer, line, kept);
    buffer[kept] = 0;
    // Swallowing the whole run makes CR LF count as one line end. Line ends at the very start of
    // the text are different: they give one empty line first, since the scan above stops at once.
    while (stop < g_text.end && line_end(*stop))
        ++stop;
    g_text.position = stop;
    return 0;
}

int16_t copy_whole_text(char* buffer, int32_t length) {
    // The position goes back to the start even when the copy is then refused, so a walk by lines
    // begins again after this call.
    rewind_text();
    const int64_t size = g_text.end - g_text.start;
    // The test is >= because the zero needs a byte of its own: a text of 10 bytes needs a length
    // of at least 11.
    if (!g_text.start || size >= length) return 1;
    std::memcpy(buffer, g_text.start, size_t(size));
    buffer[size] = 0;
    return 0;
}

void rewind_text() {
    g_text.position = g_text.start;
}

void free_text_file() {
    if (g_text.start) free_ptr(g_text.start);
    // Resetting the pointers makes a second call do nothing and lets the line and copy functions
    // answer 1.
    g_text = {};
}
