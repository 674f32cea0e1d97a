// Copying, renaming and deleting the scripts of script library files: a script's bytes go from a reading
// session on the source to a writing session on the target, with its preview.
#include <algorithm>
#include <cstring>

#include "Libraries/library_item_operations.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Scripts/library_script_previews.h"
#include "Scripts/library_script_removal.h"
#include "Scripts/script_library.h"
#include "Scripts/script_library_stream.h"
#include "Scripts/script_session.h"

namespace {

// Each operation looks its script up by name, works on the entry index this gives, and returns
// true only when the changed library's header was flushed without error. Copying runs a reading
// and a writing session side by side, compares the new entry's length with the original's, and
// only then removes a script of the same name from the target and names the copy. The preview
// follows last, and its loss does not fail the copy.
constexpr int32_t kCopyPiece = 256;

// A session record of its own, cleared, for the stream calls; the buffers are the stream's to free.
script_session cleared_session(int16_t chain_kind) {
    script_session s{};
    s.kind = session_kind_library_script;
    s.chain_kind = chain_kind;
    // No entry is chosen yet; the copy reads the writer's entry only after start_library_script
    // has succeeded.
    s.entry = -1;
    return s;
}

} // namespace

bool copy_library_script(script_library* source, script_library* target, ConstStringPtr name) {
    // The name is a Pascal string, so a zero first byte means an empty name.
    if (!source || !target || source == target || name[0] == 0) return false;
    const int16_t from = find_library_script(source, name);
    if (from < 0) return false;
    script_session reader = cleared_session(chain_kind_script);
    if (!setup_library_session(&reader, source)) return false;
    // When opening fails the reader's buffers are freed by hand; once it has succeeded,
    // finish_library_session ends the reader on each way out.
    if (!open_library_script(source, &reader, from, nullptr)) {
        free_handle(reader.buffer_a);
        free_handle(reader.buffer_b);
        return false;
    }
    script_session writer = cleared_session(chain_kind_script);
    writer.flags = session_writing | session_first_chunk_pending | session_chunk_loaded;
    if (!setup_library_session(&writer, target)) {
        finish_library_session(&reader);
        return false;
    }
    if (!start_library_script(target, &writer)) {
        free_handle(writer.buffer_a);
        free_handle(writer.buffer_b);
        finish_library_session(&reader);
        return false;
    }
    uint8_t piece[kCopyPiece];
    bool whole = true;
    // A script of 600 bytes goes over in pieces of 256, 256 and 88.
    for (int32_t left = library_script_remaining(&reader); left > 0;) {
        const int32_t n = std::min(left, kCopyPiece);
        if (!read_library_script(&reader, piece, n)) {
            whole = false;
            break;
        }
        write_library_script(&writer, piece, n);
        left -= n;
    }
    const int16_t copied = writer.entry;
    finish_library_session(&reader);
    finish_library_session(&writer);
    // A copy the target could not take whole (no room, a failed write) is no copy: the old one stays.
    script_library_entry entry{};
    script_library_entry original{};
    // The error is tested after the writer is finished, so one recorded while finishing counts
    // too.
    if (whole && writer.write_error == noErr && get_library_entry(target, copied, &entry) &&
        get_library_entry(source, from, &original) && entry.length == original.length) {
        // The lookup may find the copy itself, which must stay; an older script goes only now that
        // the copy has proved whole.
        if (const int16_t old = find_library_script(target, name); old >= 0 && old != copied)
            delete_library_script(target, old);
        set_library_script_name(target, copied, name);
    } else {
        // The partial entry is taken out again, and the result is false whatever the flush
        // returns.
        delete_library_script(target, copied);
        flush_library_header(target);
        return false;
    }
    bool has_preview = false;
    unsigned char shown[32] = {};
    if (get_library_script_name(source, from, shown, &has_preview) && has_preview) {
        // Without memory for the handle, or when the preview cannot be read, the script is still
        // copied.
        if (Handle preview = NewHandle(kLibraryPreviewBytes)) {
            if (read_library_script_preview(source, from, preview))
                (void)write_library_script_preview(target, copied, preview);
            free_handle(preview);
        }
    }
    return flush_library_header(target) == noErr;
}

bool rename_library_script(script_library* library, ConstStringPtr old_name, ConstStringPtr new_name) {
    if (!library || new_name[0] == 0) return false;
    const int16_t index = find_library_script(library, old_name);
    if (index < 0) return false;
    unsigned char name[32] = {};
    // The length byte is cut first and then sets how many characters are copied into the 32-byte
    // buffer.
    name[0] = std::min<uint8_t>(new_name[0], kLibraryItemNameMax);
    std::memcpy(name + 1, new_name + 1, name[0]);
    set_library_script_name(library, index, name);
    return flush_library_header(library) == noErr;
}

bool delete_library_script_named(script_library* library, ConstStringPtr name) {
    if (!library) return false;
    const int16_t index = find_library_script(library, name);
    if (index < 0) return false;
    delete_library_script(library, index);
    return flush_library_header(library) == noErr;
}
