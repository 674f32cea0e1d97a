/*
 * Cuts bytes out of a stored library script, or pastes bytes into it, by shifting the script's
 * tail through a heap buffer in chunks. Both operations first get the length from the library
 * entry, which also refuses a session not open for writing, and check the range before any byte
 * changes. Reads and seeks report failure by their result, writes through the session's
 * write_error, so both are tested as the move goes on.
 */
#include "Scripts/script_byte_moves.h"

#include <algorithm>
#include <memory>
#include <new>

#include "Controls/script_errors.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Scripts/script_library.h"
#include "Scripts/script_library_stream.h"
#include "Scripts/script_session.h"

namespace {

constexpr int32_t kMoveChunk = 32000;
constexpr int16_t kMessageNotRead = 5;
constexpr int16_t kMessageLibraryFull = 13;
constexpr int16_t kMessageNotWritable = 16;

// Shows a message for a session not open for writing; a null session, one without a library or a
// length above INT32_MAX fails silently.
bool script_length_of(script_session* s, int32_t* length) {
    if (s && !(s->flags & session_writing)) {
        show_script_alert(kMessageNotWritable);
        return false;
    }
    script_library_entry e{};
    if (!s || !s->library || !get_library_entry(s->library, s->entry, &e) || e.length > INT32_MAX)
        return false;
    *length = int32_t(e.length);
    return true;
}

// A read or seek that fails while bytes move: the script stays as far as the move got.
bool move_failed() {
    show_script_alert(kMessageNotRead);
    return false;
}

// n must not exceed kMoveChunk, the buffer's size. The whole chunk is read before it is written,
// so the two ranges may overlap.
bool copy_bytes(script_session* s, uint8_t* buffer, int32_t from, int32_t to, int32_t n) {
    if (!seek_library_script(s, from) || !read_library_script(s, buffer, n)) return move_failed();
    if (!seek_library_script(s, to)) return move_failed();
    write_library_script(s, buffer, n);
    return s->write_error == noErr;
}

std::unique_ptr<uint8_t[]> move_buffer() {
    return std::unique_ptr<uint8_t[]>(new (std::nothrow) uint8_t[kMoveChunk]);
}

} // namespace

bool remove_script_bytes(script_session* session, int32_t at, int32_t count) {
    if (count == 0) return true;
    int32_t length = 0;
    if (!script_length_of(session, &length) || at < 0 || count < 0 || count > length - at) return false;
    auto buffer = move_buffer();
    if (!buffer) return false;
    // Front to back, because the target lies below the source. With length 100000, at 10000 and
    // count 5000, chunks go from 15000 to 10000, 47000 to 42000 and 79000 to 74000, then the
    // script is cut to 95000.
    for (int32_t from = at + count; from < length;) {
        const int32_t n = std::min(kMoveChunk, length - from);
        if (!copy_bytes(session, buffer.get(), from, from - count, n)) return false;
        from += n;
    }
    if (!seek_library_script(session, length - count)) return move_failed();
    truncate_library_script(session);
    if (session->write_error != noErr) return false;
    return seek_library_script(session, at) || move_failed();
}

bool insert_script_bytes(script_session* session, int32_t at, const void* data, int32_t count) {
    if (count == 0) return true;
    int32_t length = 0;
    if (!script_length_of(session, &length) || at < 0 || at > length || count < 0 ||
        count > INT32_MAX - length)
        return false;
    auto buffer = move_buffer();
    if (!buffer) return false;
    // Room first: a file that cannot hold the longer script refuses here, before anything has moved.
    if (!seek_library_script(session, length + count) || session->write_error != noErr) {
        const OSErr err = session->write_error;
        // Give back what the extension took; the old bytes were never touched.
        session->write_error = noErr;
        if (seek_library_script(session, length)) truncate_library_script(session);
        // A full disk is forgotten once the old length is back, so the session can go on; another
        // error is kept, as is one from the cut itself.
        if (session->write_error == noErr) session->write_error = err == dskFulErr ? noErr : err;
        show_script_alert(kMessageLibraryFull);
        return false;
    }
    // Back to front, or the first chunk would overwrite bytes not yet moved. With length 70000, at
    // 1000 and count 100, the sources start at 38000, 6000 and 1000.
    for (int32_t end = length; end > at;) {
        const int32_t n = std::min(kMoveChunk, end - at);
        if (!copy_bytes(session, buffer.get(), end - n, end - n + count, n)) return false;
        end -= n;
    }
    if (!seek_library_script(session, at)) return move_failed();
    const auto* bytes = static_cast<const uint8_t*>(data);
    for (int32_t done = 0; done < count && session->write_error == noErr;) {
        const int32_t n = std::min(kMoveChunk, count - done);
        write_library_script(session, bytes + done, n);
        done += n;
    }
    return session->write_error == noErr;
}
