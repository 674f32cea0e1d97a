#include "Scripts/text_script_compile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Controls/alerts.h"
#include "Controls/cursor_manager.h"
#include "Controls/progress_display.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Scripts/script_registry.h"
#include "Scripts/script_text_args.h"
#include "Scripts/script_text_scanner.h"
#include "Strokes/pen_point_tokens.h"

namespace {

constexpr int32_t kStreamBufferSize = 32768;
constexpr int16_t kCompileMessageList = 10;
constexpr int16_t kCompileProgressTitle = 242;

// Lines of the text being compiled, from an open file or from memory, read through one buffer.
class text_line_reader {
  public:
    text_line_reader(int16_t file, const char* text, size_t length)
        : file_(file), text_(text), length_(length) {}
    ~text_line_reader() { free_ptr(buffer_); }
    text_line_reader(const text_line_reader&) = delete;
    text_line_reader& operator=(const text_line_reader&) = delete;

    bool open() {
        if (file_ < 0) return true;
        int32_t length = 0;
        if (get_file_length(file_, &length) == noErr && length > 0) length_ = size_t(length);
        buffer_ = alloc_ptr(kStreamBufferSize);
        return buffer_ != nullptr;
    }

    // The progress through the text, 0 to 65535.
    uint16_t progress() const {
        if (length_ == 0) return 0;
        const size_t done = file_ < 0 ? pos_ : consumed_ + pos_;
        return uint16_t(std::min<size_t>(done * 65535 / length_, 65535));
    }

    // The next line, ended by CR and NUL, into out (kCompileLineSize bytes); false at the end of the text.
    bool next_line(char* out) {
        int32_t n = 0;
        int c = next_char();
        if (c < 0) return false;
        while (c >= 0 && c != '\r' && c != '\n') {
            out[n++] = char(c);
            // A line longer than the buffer goes on as the next line.
            if (n == kCompileLineSize - 2) break;
            c = next_char();
        }
        if (c == '\r') {
            int following = peek_char();
            if (following == '\n') next_char();
        }
        out[n] = kLineEnd;
        out[n + 1] = 0;
        return true;
    }

  private:
    int peek_char() {
        if (!fill()) return -1;
        return file_ < 0 ? uint8_t(text_[pos_]) : uint8_t(buffer_[pos_]);
    }
    int next_char() {
        int c = peek_char();
        if (c >= 0) ++pos_;
        return c;
    }
    bool fill() {
        if (file_ < 0) return pos_ < length_;
        if (pos_ < filled_) return true;
        if (at_end_) return false;
        int32_t count = kStreamBufferSize;
        OSErr err = read_file(file_, &count, buffer_);
        if (count <= 0 || (err != noErr && err != eofErr)) {
            at_end_ = true;
            return false;
        }
        if (err == eofErr) at_end_ = true;
        consumed_ += filled_;
        filled_ = size_t(count);
        pos_ = 0;
        return true;
    }

    int16_t file_;
    const char* text_;
    size_t length_;
    Ptr buffer_ = nullptr;
    size_t pos_ = 0;
    size_t filled_ = 0;
    size_t consumed_ = 0; // bytes of the file before the buffer
    bool at_end_ = false;
};

text_line_reader* g_reader = nullptr;

struct name_node {
    name_node* next;
    int16_t hash;
    int16_t entry;
    char name[1]; // zero-terminated, allocated to its length
};

name_node* g_buckets[kCommandNameBuckets];

void show_compile_failure(uint16_t n) {
    char line[16];
    std::snprintf(line, sizeof line, "%d", int(compile_line_number));
    unsigned char line_text[16];
    set_pstring(line_text, line, sizeof line_text);
    set_param_texts(line_text, compile_alert_text(0), compile_alert_text(1), nullptr);
    show_message_alert(kCompileMessageList, int16_t(n));
}

bool run_compile(script_session* session, text_line_reader& reader) {
    build_char_classes();
    if (!build_command_name_index()) return false;
    g_reader = &reader;
    Str255 title;
    get_indexed_pstring(title, kMessageList, kCompileProgressTitle);
    start_progress(title);
    set_cursor_by_id(cursor_watch, false);
    clear_compile_failure();
    compile_line_number = 0;
    // The pen-point batch may hold what a recorded stroke or an earlier compile left in it.
    begin_pen_point_compile();
    bool complete = false;
    char line[kCompileLineSize];
    while (!compile_failed) {
        ++compile_line_number;
        if (!reader.next_line(line)) {
            complete = end_pen_point_compile();
            break;
        }
        // A cancel stops the compile without a message.
        if (set_progress(reader.progress(), true)) break;
        char* cursor = line;
        skip_blanks(&cursor);
        if (at_line_end(cursor)) continue;
        char name[kWordStoredLength + 1];
        if (!read_word(&cursor, name, false)) {
            record_compile_failure(kCompileNoWord);
            break;
        }
        int32_t index = -1;
        if (!find_command_name(name, &index)) {
            record_compile_failure(kCompileUnknownCommand);
            break;
        }
        const script_name_entry* entry = script_name_entry_at(index);
        if (!entry || !entry->handler) break;
        char* text_cursor = cursor;
        if (!entry->handler(script_mode_compile, session, nullptr, &text_cursor, entry->flag & 1)) break;
    }
    g_reader = nullptr;
    free_command_name_index();
    close_progress();
    if (!complete && compile_failed && compile_error > 0) show_compile_failure(compile_error);
    return complete;
}

} // namespace

uint16_t command_name_hash(const char* name) {
    uint16_t hash = 0;
    for (const char* p = name; *p; ++p) {
        hash = uint16_t((hash << 3) | (hash >> 13));
        hash = uint16_t(hash + static_cast<signed char>(*p));
    }
    return hash & 0x7FFF;
}

bool build_command_name_index() {
    free_command_name_index();
    int32_t count = script_name_count();
    for (int32_t i = 0; i < count; ++i) {
        const script_name_entry* entry = script_name_entry_at(i);
        const char* name = script_name_text(entry);
        if (!name[0]) break;
        if (name[0] == '(') continue;
        int32_t target = i;
        if (name[0] == '[') {
            char* end = nullptr;
            long n = std::strtol(name + 1, &end, 10);
            // A name that stands for an entry outside the table is left out.
            if (!end || *end != ']' || n < 0 || n >= count) continue;
            name = end + 1;
            target = int32_t(n);
        }
        size_t length = std::strlen(name);
        auto* node = reinterpret_cast<name_node*>(alloc_ptr(int32_t(sizeof(name_node) + length)));
        if (!node) {
            free_command_name_index();
            return false;
        }
        node->hash = int16_t(command_name_hash(name));
        node->entry = int16_t(target);
        std::memcpy(node->name, name, length + 1);
        name_node*& bucket = g_buckets[node->hash % kCommandNameBuckets];
        node->next = bucket;
        bucket = node;
    }
    return true;
}

bool find_command_name(const char* name, int32_t* entry) {
    int16_t hash = int16_t(command_name_hash(name));
    // The first registration of a name wins: walk to the oldest node of the bucket that matches.
    const name_node* found = nullptr;
    for (const name_node* node = g_buckets[hash % kCommandNameBuckets]; node; node = node->next)
        if (node->hash == hash && std::strcmp(node->name, name) == 0) found = node;
    if (!found) return false;
    *entry = found->entry;
    return true;
}

void free_command_name_index() {
    for (name_node*& bucket : g_buckets) {
        while (bucket) {
            name_node* next = bucket->next;
            free_ptr(reinterpret_cast<Ptr>(bucket));
            bucket = next;
        }
    }
}

bool expect_command_line(char** cursor, char* buffer, const char* name) {
    ++compile_line_number;
    if (!g_reader || !g_reader->next_line(buffer)) {
        record_compile_failure(kCompileFileEnded);
        return false;
    }
    char* p = buffer;
    skip_blanks(&p);
    char word[kWordStoredLength + 1];
    if (!read_word(&p, word, false)) {
        record_compile_failure(kCompileNoWord);
        return false;
    }
    if (std::strcmp(word, name) != 0) {
        report_wrong_keyword(name, word);
        record_compile_failure(kCompileWrongContinuation);
        return false;
    }
    *cursor = p;
    return true;
}

bool compile_text_script(script_session* session, ConstStringPtr file_name, int16_t volume, int32_t folder) {
    int16_t file = -1;
    if (open_file(volume, folder, file_name, fsRdPerm, &file) != noErr) return false;
    bool result = false;
    {
        text_line_reader reader(file, nullptr, 0);
        if (reader.open()) result = run_compile(session, reader);
    }
    close_file(file);
    return result;
}

bool compile_text_script_text(script_session* session, const char* text, size_t length) {
    text_line_reader reader(-1, text, length);
    return run_compile(session, reader);
}
