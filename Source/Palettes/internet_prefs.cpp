/*
 * Keeps the internet preferences in memory together with the folder location worked out from their
 * path, and moves them to and from a fixed 388-byte resource record. Loading and setting both
 * finish by locating the folder again, so the two stay in step. The conversion routines bound the
 * strings in both directions.
 */
#include "Palettes/internet_prefs.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Palettes/add_resource_alert.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr uint32_t kInternetType = 0x494E4554; // 'INET'
constexpr int16_t kInternetId = 1;
constexpr int16_t kMessageList = 400, kDefaultDocName = 37;
const unsigned char kInternetName[] = "\x0EInternet Prefs";

internet_prefs g_prefs;
folder_location g_folder{};

// Writes exactly 64 bytes: the length, the text and zeros for the rest, so no stale bytes remain.
// A length byte of 200 is cut to 63, which also keeps the read within a 64-byte field.
void copy_pstring63(unsigned char* out, const unsigned char* in) {
    const uint8_t n = std::min<uint8_t>(in[0], 63);
    out[0] = n;
    std::memcpy(out + 1, in + 1, n);
    std::memset(out + 1 + n, 0, size_t(63 - n));
}

void default_prefs() {
    g_prefs = internet_prefs{};
    Str255 name{};
    get_indexed_pstring(name, kMessageList, kDefaultDocName);
    copy_pstring63(g_prefs.doc_name, name);
}

void locate_folder() {
    // Cleared first, so that an empty path or one that cannot be resolved leaves a zero location
    // and not the previous folder.
    g_folder = folder_location{};
    const size_t n = std::strlen(g_prefs.folder_path);
    if (n == 0) return;
    Str255 path{};
    set_pstring(path, g_prefs.folder_path);
    folder_location found{};
    if (folder_path_to_location(&found, path) == 0) g_folder = found;
}

bool prefs_file_open(int16_t file) {
    std::string path;
    return file >= 0 && get_resource_file_path(file, path);
}

} // namespace

// The caller must supply all 388 bytes: the option at 0, the path at 4, and the two 64-byte
// strings at 260 and 324.
internet_prefs read_internet_prefs(const uint8_t* bytes) {
    internet_prefs p{};
    std::memcpy(&p.option, bytes, 4);
    std::memcpy(p.folder_path, bytes + 4, 256);
    p.folder_path[255] = 0;
    copy_pstring63(p.text, bytes + 260);
    copy_pstring63(p.doc_name, bytes + 324);
    return p;
}

void write_internet_prefs(const internet_prefs& p, uint8_t* bytes) {
    std::memset(bytes, 0, kInternetPrefsBytes);
    std::memcpy(bytes, &p.option, 4);
    std::memcpy(bytes + 4, p.folder_path, 256);
    bytes[4 + 255] = 0;
    copy_pstring63(bytes + 260, p.text);
    copy_pstring63(bytes + 324, p.doc_name);
}

void load_internet_prefs(int16_t prefs_file) {
    const int16_t saved = get_current_resource_file();
    bool loaded = false;
    if (prefs_file_open(prefs_file)) {
        set_current_resource_file(prefs_file);
        if (Handle h = get_current_file_resource(kInternetType, kInternetId)) {
            // A record cut short is not read past its end: the defaults stand instead.
            if (get_handle_size(h) >= kInternetPrefsBytes) {
                g_prefs = read_internet_prefs(reinterpret_cast<const uint8_t*>(*h));
                loaded = true;
            }
            release_resource(h);
        }
    }
    if (!loaded) default_prefs();
    locate_folder();
    if (saved != -1) set_current_resource_file(saved);
}

void save_internet_prefs(int16_t prefs_file) {
    if (!prefs_file_open(prefs_file)) return;
    Handle block = NewHandle(kInternetPrefsBytes);
    if (!block) return;
    // The new block is allocated and filled before the old resource is deleted, so running out of
    // memory leaves the stored record alone.
    write_internet_prefs(g_prefs, reinterpret_cast<uint8_t*>(*block));
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(prefs_file);
    if (Handle old = get_current_file_resource(kInternetType, kInternetId)) delete_resource(old);
    if (add_resource_with_alert(block, kInternetType, kInternetId, kInternetName)) {
        write_resource(block);
        detach_resource(block);
        update_resource_file(prefs_file);
    }
    free_handle(block);
    if (saved != -1) set_current_resource_file(saved);
}

void get_internet_prefs(internet_prefs* out) {
    if (out) *out = g_prefs;
}

void set_internet_prefs(int16_t prefs_file, const internet_prefs& prefs) {
    // Passing the record through its byte form applies the same limits as a load: a string length
    // of 80 becomes 63 and the path gets its end zero. The copy in memory changes even when the
    // file cannot be written.
    uint8_t bytes[kInternetPrefsBytes];
    write_internet_prefs(prefs, bytes);
    g_prefs = read_internet_prefs(bytes);
    locate_folder();
    save_internet_prefs(prefs_file);
}

folder_location internet_prefs_folder() {
    return g_folder;
}
