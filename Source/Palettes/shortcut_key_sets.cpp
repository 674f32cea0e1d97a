// Key-set maintenance of the shortcut manager: the shortcut text file, the stored user and factory sets,
// and single bindings.
#include "Palettes/shortcut_key_sets.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Controls/contents_manager.h"
#include "Palettes/shortcut_manager.h"
#include "Platform/DAR32_14/dar_command_keys.h"
#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_volumes.h"

namespace {

constexpr ResType kFactorySetType = four_cc("SCKD");
constexpr ResType kUserSetType = four_cc("SCKT");
constexpr size_t kGuidLength = 36;
constexpr int kLineSize = 512; // a line of at most 511 characters

// A single write may take only part of the text, so the loop goes on from the bytes already taken.
// An interrupted call is tried again, while a result of zero counts as failure so that the loop
// cannot spin.
bool write_all(int fd, const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += size_t(n);
    }
    return true;
}

// One line "GUID,value" as the text file's readers scan it: after any white space, a word of up to 36
// characters that are not white space (a comma among them included), a comma right after it, then a
// decimal number that fits 32 bits (a negative one as its two's complement). What follows is ignored.
bool parse_binding(const char* line, std::string& guid, uint32_t& value) {
    const char* p = line;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const char* start = p;
    // A comma does not end the word, so the comma test below passes only when the scan stopped at
    // exactly 36 characters. A short line such as "abc,5" is swallowed whole and refused.
    while (*p && !std::isspace(static_cast<unsigned char>(*p)) && size_t(p - start) < kGuidLength)
        ++p;
    if (p == start || *p != ',') return false;
    guid.assign(start, p);
    ++p;
    while (std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (!std::isdigit(static_cast<unsigned char>(*p))) return false;
    uint64_t magnitude = 0;
    for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
        magnitude = magnitude * 10 + uint64_t(*p - '0');
        // Testing after each digit keeps the product far inside 64 bits, however many digits
        // follow.
        if (magnitude > 0xFFFFFFFFull) return false;
    }
    // The lowest number taken is -2147483648, which becomes 0x80000000; -1 becomes 0xFFFFFFFF.
    if (negative && magnitude > 0x80000000ull) return false;
    value = negative ? static_cast<uint32_t>(0 - magnitude) : static_cast<uint32_t>(magnitude);
    return true;
}

} // namespace

// The current file is noted before anything can change it. If the preferences file has no
// reference or no path, ref_ stays -1 and the current file is left as it was.
preferences_file_scope::preferences_file_scope() : saved_(get_current_resource_file()) {
    ContentsManager* contents = ContentsManager::Instance();
    const int16_t ref = contents->prefsFile.GetRefNum();
    std::string path;
    if (ref == -1 || !get_resource_file_path(ref, path)) return;
    ref_ = ref;
    set_current_resource_file(ref);
}

preferences_file_scope::~preferences_file_scope() {
    // Scopes may nest, as when LoadSavedKeySet calls LoadKeySet: the inner one puts the
    // preferences file back and the outer one the file before it.
    if (saved_ != -1) set_current_resource_file(saved_);
}

void preferences_file_scope::write() const {
    if (ref_ == -1) return;
    update_resource_file(ref_);
    ContentsManager* contents = ContentsManager::Instance();
    if (contents->IsInitialised()) (void)flush_volume(contents->GetFolderVolume(2));
}

// The block is gone for the caller after this call, whether or not the file took it.
void add_key_set_resource(Handle block, ResType type, int16_t id, ConstStringPtr name) {
    AddResource(block, type, id, name);
    if (get_resource_error() == noErr)
        release_resource(block);
    else
        free_handle(block);
}

bool ShortcutManager::ExportTable(const char* path) const {
    if (!path || !*path || !current_table_) return false;
    std::string text;
    // The map gives the lines in ascending value. Values are unsigned decimals: the command bit
    // with 'S', 0x1000053, is written as 16777299.
    for (const auto& [value, command] : *current_table_)
        text += command + "," + std::to_string(value) + "\n";
    std::error_code error;
    const std::filesystem::path whole = std::filesystem::absolute(path, error);
    if (error) return false;
    file_replacement replacement;
    if (!replacement.begin(whole.string())) return false;
    if (!write_all(replacement.fd(), text)) {
        // Giving up the replacement keeps the half-written text from taking the old file's place.
        replacement.abandon();
        return false;
    }
    return replacement.commit();
}

int16_t ShortcutManager::ImportTable(const char* path, ConstStringPtr name) {
    if (!path || !name || !current_table_) return -1;
    std::FILE* file = std::fopen(path, "r");
    if (!file) return -1;
    // The old bindings go only once the file is open; from here on they are lost even if no line
    // can be parsed.
    current_table_->clear();
    char line[kLineSize];
    std::string guid;
    uint32_t value = 0;
    while (std::fgets(line, sizeof line, file)) {
        // The length is tested first, so an empty string never indexes before the buffer. Of a
        // 600-character line the first 511 are parsed and the loop below reads away the rest.
        const size_t n = std::strlen(line);
        // The rest of a line longer than the buffer is not a line of its own.
        const bool cut = n == sizeof line - 1 && line[n - 1] != '\n';
        // AddShortcut keeps an existing binding, so the first of several lines with the same value
        // wins.
        if (parse_binding(line, guid, value)) AddShortcut(value, guid.c_str());
        while (cut) {
            const int c = std::fgetc(file);
            if (c == '\n' || c == EOF) break;
        }
    }
    std::fclose(file);

    preferences_file_scope scope;
    if (!scope.open()) return -1;
    Handle block = BuildTableBlock();
    const int16_t id = get_unique_resource_id(kUserSetType);
    if (block) {
        add_key_set_resource(block, kUserSetType, id, name);
    }
    scope.write();
    return id;
}

// Only the table in memory changes; the stored user sets stay as they are until SaveKeySet is
// called.
void ShortcutManager::RestoreFactorySet() {
    preferences_file_scope scope;
    if (!scope.open()) return;
    Handle set = get_current_file_resource(kFactorySetType, 1);
    if (!set) return;
    LoadRecords(set);
    release_resource(set);
}

void ShortcutManager::SaveKeySet(int16_t id) {
    preferences_file_scope scope;
    if (!scope.open()) return;
    // The block is built before the old set is deleted, so an empty table or a failed allocation
    // leaves the stored set in place.
    Handle block = BuildTableBlock();
    if (!block) return;
    Str255 name{};
    // The name has to be read before the deletion, since it goes with the resource. A set that did
    // not exist yet gets an empty name.
    if (Handle old = get_current_file_resource(kUserSetType, id)) {
        int16_t old_id = 0;
        ResType type = 0;
        (void)get_resource_info(old, &old_id, &type, name);
        delete_resource(old);
    }
    add_key_set_resource(block, kUserSetType, id, name);
    scope.write();
}

void ShortcutManager::SetShortcut(uint32_t value, const std::string& guid) {
    // Assignment overwrites the earlier GUID, where AddShortcut would keep it.
    if (current_table_) (*current_table_)[value] = guid;
}

void ShortcutManager::RemoveShortcut(uint32_t value) {
    if (current_table_) current_table_->erase(value);
}

std::string ShortcutManager::CommandForShortcut(uint32_t value) const {
    if (!current_table_) return std::string();
    auto it = current_table_->find(value);
    return it == current_table_->end() ? std::string() : it->second;
}

void shortcut_display_text(uint32_t value, StringPtr out) {
    if (!out) return;
    unsigned char key[32] = {};
    key_glyph_text(value, key);
    // The key text comes first because the modifier marks are added to what is already in the
    // buffer. key_glyph_text writes at most 31 characters and a length byte, which fits the 32
    // bytes of key. The control bit gets no mark.
    std::memcpy(out, key, size_t(key[0]) + 1);
    add_modifier_glyphs(out, (value & kShortcutCommandBit) != 0, (value & kShortcutOptionBit) != 0,
                        (value & kShortcutShiftBit) != 0);
}
