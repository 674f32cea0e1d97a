/*
 * Builds the paths of brush libraries, categories and variants under a program root and a user
 * root, and reads, writes, lists and opens libraries through them. A path grows one folder at a
 * time; each name must be a single plain component, and most finished paths are checked again
 * before being appended to the caller's string. Reading tries the user's files before the
 * program's, while file writes are refused outside the user's brushes folder. Loading takes the
 * library and category from shared state, so a library must have been opened first.
 */
#include "Brushes/brush_library.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <strings.h>

#include "Controls/contents_manager.h"
#include "Base/general_prefs.h"
#include "Brushes/brush_definition.h"
#include "Brushes/brush_selectors.h"
#include "Brushes/category_data.h"
#include "Color/current_colors.h"
#include "Controls/alerts.h"
#include "FileFormats/jpeg_files.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_drawing.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_text_sets.h"
#include "Platform/Tollix/tollix_file.h"

// Of this state only library_name is set here, at the end of open_brush_library. The load
// functions also read category_name, which must be in place by then.
BrushLibraryState brush_library_state = {};

namespace {

constexpr int16_t kSupportNames = 3;
constexpr int16_t kBrushesFolderItem = 75; // support item 15
constexpr int16_t kDefaultLibraryItem = 1; // support item 16
constexpr size_t kFolderNameLimit = 23;
constexpr const char* kUserCopyPrefix = "c_";
constexpr const char* kCategoryDataName = "CategoryData.xml";
constexpr const char* kPrebuiltName = "Pre-Built Brush File";

enum LibraryMessage : int16_t {
    message_brushes_folder_missing = 117,
    message_no_category = 143,
    message_folder_not_created = 152,
    message_library_not_found = 198,
    message_no_variant_file = 628,
};

// Slot 0 replaces the program root and slot 1 the user root. An empty string leaves the real root
// in use.
std::string test_roots[2];

std::string list_text(int16_t list, int16_t index) {
    Str255 p = {};
    get_indexed_pstring(p, list, index);
    return pstring_text(p);
}

std::string separator() {
    return std::string(1, TQXFile::fgSeparator);
}

// A component is refused when it could name anything but one entry inside its folder.
bool component_is_safe(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The loop variable is unsigned so that bytes from 0x80 up, as in accented letters, pass; as
    // negative signed values they would fall below 0x20 and be refused.
    for (unsigned char c : name)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
    return true;
}

bool root_path(int16_t which, std::string* out) {
    const int slot = which == kProgramRoot ? 0 : 1;
    // Returned exactly as given. brushes_folder appends its name directly, so a replacement root
    // has to end in a separator.
    if (!test_roots[slot].empty()) {
        *out = test_roots[slot];
        return true;
    }
    if (which == kProgramRoot) {
        TQXString1023 path;
        TQXFile::GetAppPath(path, false);
        TQXFile::JustPathFromPathName(path);
        *out = path.StrGet();
        return !out->empty();
    }
    ContentsManager* contents = ContentsManager::Instance();
    if (!contents || !contents->fileObject) return false;
    TQXString1023 path;
    contents->fileObject->GetPath(path);
    *out = path.StrGet();
    // The separator is added only when missing, because the brushes folder name is joined on
    // without one.
    if (!out->empty() && out->back() != TQXFile::fgSeparator) out->push_back(TQXFile::fgSeparator);
    return !out->empty();
}

bool brushes_folder(int16_t which, std::string* out) {
    std::string root;
    if (!root_path(which, &root)) return false;
    const std::string name = list_text(kSupportNames, kBrushesFolderItem);
    if (!component_is_safe(name)) return false;
    *out = root + name + separator();
    return true;
}

// The last check before a built path is used: it lies inside the brushes folder of its root, and no
// component between climbs out.
bool inside_brushes_folder(const std::string& path, int16_t which) {
    std::string base;
    if (!brushes_folder(which, &base)) return false;
    // The base ends in a separator, so a sibling folder whose name merely begins with the same
    // letters does not match.
    if (path.compare(0, base.size(), base) != 0) return false;
    size_t start = base.size();
    // Checks every component after the base: "Oils//Round.xml" fails on the empty part and
    // "Oils/../x.xml" on the "..". One trailing separator is accepted, because the scan then ends
    // exactly at the end of the path, which lets folder paths through.
    while (start < path.size()) {
        size_t end = path.find(TQXFile::fgSeparator, start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

// Where a path leads once every link on it is followed; empty when some part of it is missing.
std::string resolved(const std::string& path) {
    std::error_code error;
    // canonical needs the whole path to exist. Passing the error code makes a missing part come
    // back as an empty string, not as an exception.
    const std::filesystem::path real = std::filesystem::canonical(path, error);
    return error ? std::string() : real.string();
}

bool within(const std::string& path, const std::string& folder) {
    // Requires a separator right after the folder's name, so "/a/Brushes2/x" does not count as
    // within "/a/Brushes", and neither does the folder itself.
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
           path[folder.size()] == TQXFile::fgSeparator;
}

// A file of the user's brushes folder that may be written: its name stays inside the folder, and so does
// the place it leads to, whether a library or category folder on the way or the file itself is a link
// (a link to a place outside the user's folder is never written through).
bool writable_in_user_brushes(const std::string& path) {
    if (!inside_brushes_folder(path, kUserRoot)) return false;
    std::string base;
    if (!brushes_folder(kUserRoot, &base)) return false;
    std::string real_base = resolved(base);
    const size_t cut = path.rfind(TQXFile::fgSeparator);
    // Only the folder part is resolved here, because the file itself may not exist yet and
    // canonical would then fail.
    const std::string real_folder = resolved(path.substr(0, cut));
    if (real_base.empty() || real_folder.empty()) return false;
    if (real_folder != real_base && !within(real_folder, real_base)) return false;
    std::error_code error;
    // A new or ordinary file needs no further check once its folder has passed. A link must lead
    // to an existing place within the user's folder; one whose target is missing resolves to an
    // empty string and is refused.
    if (!std::filesystem::is_symlink(path, error)) return true;
    const std::string real_file = resolved(path);
    return !real_file.empty() && within(real_file, real_base);
}

// Appends and does not assign, so the caller's string has to be empty for the result to be a plain
// path. On refusal it is left unchanged.
bool append_checked(TQXString& out, const std::string& path, int16_t which) {
    if (!inside_brushes_folder(path, which)) return false;
    return out.Append(path.c_str());
}

bool library_folder(const uint8_t* library, int16_t which, std::string* out) {
    std::string base;
    // The library folder name is used as it is stored, but it is still one component.
    const std::string name = pstring_text(library);
    if (!brushes_folder(which, &base) || !component_is_safe(name)) return false;
    *out = base + name + separator();
    return true;
}

bool category_folder(const uint8_t* library, const uint8_t* category, int16_t which, std::string* out) {
    std::string base;
    std::string name;
    if (!library_folder(library, which, &base) || !brush_name_component(category, &name)) return false;
    *out = base + name + separator();
    return true;
}

bool variant_path(const uint8_t* library, const uint8_t* category, const uint8_t* variant, TQXString& out,
                  int16_t which, const char* prefix, const char* extension) {
    std::string folder;
    std::string name;
    if (!category_folder(library, category, which, &folder) || !brush_name_component(variant, &name))
        return false;
    // The prefix goes before the variant name, not the folder: with "c_" and ".xml", the variant
    // "Round" becomes "c_Round.xml" in its category folder.
    return append_checked(out, folder + prefix + name + extension, which);
}

// On success the caller owns the open object and must Close and Release it. On failure it has
// already been released.
TQXFile* open_file(const std::string& path, int32_t permission) {
    TQXFile* file = TQXFile::Create();
    if (!file) return nullptr;
    if (file->SetPath(path.c_str()) != 0) {
        file->Release();
        return nullptr;
    }
    file->SetPermission(permission);
    if (file->Open() != 0) {
        file->Release();
        return nullptr;
    }
    return file;
}

bool exists_as(const std::string& path, bool folder) {
    TQXFile* file = TQXFile::Create();
    if (!file) return false;
    bool result = false;
    if (file->SetPath(path.c_str(), folder) == 0)
        result = folder ? file->IsFolder() && file->Exists() : file->Exists();
    file->Release();
    return result;
}

bool create_folder(const std::string& path) {
    TQXFile* file = TQXFile::Create();
    if (!file) return false;
    const bool made = file->SetPath(path.c_str(), true) == 0 && file->CreateFolder() == 0;
    file->Release();
    return made;
}

// Reads the first path of the search order that opens.
bool load_from(const std::string* paths, int count, const uint8_t* variant_name, BrushVariant* out) {
    // The first path that opens decides the result. If its definition cannot be read, false is
    // returned and later paths are not tried.
    for (int i = 0; i < count; ++i) {
        if (paths[i].empty()) continue;
        TQXFile* file = open_file(paths[i], 1);
        if (!file) continue;
        char name[256];
        copy_name_as_cstring(variant_name, name);
        const bool result = out->read_definition(file, name);
        file->Close();
        file->Release();
        return result;
    }
    return false;
}

// Slot 0 is the user's working copy, slot 1 the user's saved file and slot 2 the program's file,
// in the order they are tried. A slot stays empty when its path could not be built or was not
// asked for.
bool variant_search_paths(const uint8_t* variant_name, bool with_user_copy, std::string paths[3]) {
    const BrushLibraryState& s = brush_library_state;
    TQXString1023 copy, user, program;
    if (with_user_copy && variant_user_copy_path(s.library_name, s.category_name, variant_name, copy))
        paths[0] = copy.StrGet();
    if (variant_file_path(s.library_name, s.category_name, variant_name, user, kUserRoot))
        paths[1] = user.StrGet();
    if (variant_file_path(s.library_name, s.category_name, variant_name, program, kProgramRoot))
        paths[2] = program.StrGet();
    return !paths[1].empty() || !paths[2].empty();
}

void report_with_name(int16_t message, const std::string& name) {
    Str255 p = {};
    set_pstring(p, name, sizeof p);
    // The name goes into the second parameter slot and has to be set before the message is
    // reported.
    set_param_texts(nullptr, p, nullptr, nullptr);
    report_error(message);
}

bool is_variant_file_name(const std::string& name) {
    // Accepts "Round.xml" but not a bare ".xml", a working copy such as "c_Round.xml" or the
    // category data file. The comparison is case-sensitive, so "Round.XML" is refused too.
    if (name.size() <= 4 || name.compare(name.size() - 4, 4, ".xml") != 0) return false;
    if (name.compare(0, 2, kUserCopyPrefix) == 0) return false;
    return name != kCategoryDataName;
}

} // namespace

void set_brush_roots_for_testing(const std::string& program_root, const std::string& user_root) {
    test_roots[0] = program_root;
    test_roots[1] = user_root;
    // Names gathered under the former roots would otherwise still be offered.
    forget_variant_tree();
}

// Converts a Pascal string in place by way of a second buffer, so the source is not overwritten
// while it is read. The text may grow, so the caller's array should have room for 256 bytes.
void convert_pstring_text(uint8_t* text, bool to_stored) {
    char buffer[256];
    const int32_t length =
        to_stored ? convert_text_from_display(reinterpret_cast<const char*>(text + 1), buffer + 1, text[0])
                  : convert_text_to_display(reinterpret_cast<const char*>(text + 1), buffer + 1, text[0], 0);
    // Keeps the new length within what the length byte can hold; a negative result empties the
    // string.
    const int32_t n = std::clamp<int32_t>(length, 0, 255);
    text[0] = static_cast<uint8_t>(n);
    std::memcpy(text + 1, buffer + 1, static_cast<size_t>(n));
}

// The buffer needs room for 256 bytes, 255 characters and the terminator. A null name gives an
// empty string.
char* copy_name_as_cstring(const uint8_t* name, char* buffer) {
    const size_t n = name ? name[0] : 0;
    if (n) std::memcpy(buffer, name + 1, n);
    buffer[n] = 0;
    return buffer;
}

// Turns a stored category or variant name into the form used on disk, working on a copy so the
// caller's name stays as it was. An empty or null name is refused, and out is written only on
// success.
bool brush_name_component(const uint8_t* name, std::string* out) {
    if (!name || name[0] == 0) return false;
    uint8_t display[256];
    std::memcpy(display, name, static_cast<size_t>(name[0]) + 1);
    convert_pstring_text(display, false);
    std::string text = pstring_text(display);
    // Slashes are replaced after the conversion to display text, because that may change the
    // bytes. "Wet/Dry" becomes "Wet-Dry", so those two names lead to the same file.
    for (char& c : text)
        if (c == '/' || c == '\\') c = '-';
    if (!component_is_safe(text)) return false;
    *out = text;
    return true;
}

bool library_folder_name(const uint8_t* file_name, uint8_t folder_name[64]) {
    std::string name = pstring_text(file_name);
    const size_t dot = name.rfind('.');
    // The part from the last dot on is replaced: "Oils.BRS" becomes "Oils Brushes". A name without
    // a dot is kept, which lets a folder name pass through again.
    if (dot != std::string::npos) name = name.substr(0, dot) + " Brushes";
    // The cut comes after the suffix is added, so the suffix can lose its end: "Watercolour
    // Pencils.BRS" gives "Watercolour Pencils Bru", 23 characters.
    if (name.size() > kFolderNameLimit) name.resize(kFolderNameLimit);
    for (char& c : name)
        if (c == '/' || c == '\\') c = '-';
    if (!component_is_safe(name)) return false;
    set_pstring(folder_name, name, 64);
    return true;
}

void folder_of_path(const TQXString& path, TQXString& out) {
    const int32_t last = path.FindLastCharPos(TQXFile::fgSeparator);
    if (last < 0) return;
    // The separator is kept, so a file name can be appended directly. A path without any separator
    // leaves out untouched.
    out.FromBytes(path.StrGet(), last + 1);
}

bool brush_root_folder(TQXString& out, int16_t which) {
    std::string root;
    return root_path(which, &root) && out.Append(root.c_str());
}

bool brushes_folder_path(TQXString& out, int16_t which) {
    std::string path;
    return brushes_folder(which, &path) && out.Append(path.c_str());
}

bool prebuilt_brush_file_path(TQXString& out) {
    std::string path;
    return brushes_folder(kUserRoot, &path) && append_checked(out, path + kPrebuiltName, kUserRoot);
}

bool library_folder_path(const uint8_t* library, TQXString& out, int16_t which) {
    std::string path;
    return library_folder(library, which, &path) && append_checked(out, path, which);
}

bool category_folder_path(const uint8_t* library, const uint8_t* category, TQXString& out, int16_t which) {
    std::string path;
    return category_folder(library, category, which, &path) && append_checked(out, path, which);
}

bool category_icon_path(const uint8_t* library, const uint8_t* category, TQXString& out, int16_t which) {
    std::string path;
    std::string name;
    // The icon lies in the library folder beside the category's own folder, not inside it:
    // category "Flat" has "Flat.jpg" next to "Flat".
    return library_folder(library, which, &path) && brush_name_component(category, &name) &&
           append_checked(out, path + name + ".jpg", which);
}

bool category_data_path(const uint8_t* library, const uint8_t* category, TQXString& out) {
    std::string path;
    // Built for the user root alone; there is no choice of root as with the other paths.
    return category_folder(library, category, kUserRoot, &path) &&
           append_checked(out, path + kCategoryDataName, kUserRoot);
}

bool variant_file_path(const uint8_t* library, const uint8_t* category, const uint8_t* variant,
                       TQXString& out, int16_t which) {
    // The definition, nib, stroke and picture files of a variant share folder and stem and differ
    // only in the extension passed here.
    return variant_path(library, category, variant, out, which, "", ".xml");
}

bool variant_nib_path(const uint8_t* library, const uint8_t* category, const uint8_t* variant, TQXString& out,
                      int16_t which) {
    return variant_path(library, category, variant, out, which, "", ".nib");
}

bool variant_stroke_path(const uint8_t* library, const uint8_t* category, const uint8_t* variant,
                         TQXString& out, int16_t which) {
    return variant_path(library, category, variant, out, which, "", ".stk");
}

bool variant_picture_path(const uint8_t* library, const uint8_t* category, const uint8_t* variant,
                          TQXString& out, int16_t which) {
    return variant_path(library, category, variant, out, which, "", ".jpg");
}

bool variant_user_copy_path(const uint8_t* library, const uint8_t* category, const uint8_t* variant,
                            TQXString& out) {
    return variant_path(library, category, variant, out, kUserRoot, kUserCopyPrefix, ".xml");
}

bool load_variant_file(const uint8_t* variant_name, BrushVariant* out) {
    std::string paths[3];
    if (!variant_search_paths(variant_name, true, paths)) return false;
    // All three places are tried, so a working copy is preferred to the saved variant.
    return load_from(paths, 3, variant_name, out);
}

bool load_saved_variant_file(const uint8_t* variant_name, BrushVariant* out) {
    std::string paths[3];
    if (!variant_search_paths(variant_name, false, paths)) return false;
    // Starts at slot 1, passing over the working copy that was not asked for, so the variant is
    // read as it was last saved or supplied.
    return load_from(paths + 1, 2, variant_name, out);
}

bool write_variant_file(BrushVariant* variant, const TQXString& path) {
    if (!variant || path.Length() == 0) return false;
    // Only ever written under the user's brushes folder.
    const std::string target = path.StrGet();
    // Checked before the colours are taken over, so a refused path leaves the variant as it was.
    if (!writable_in_user_brushes(target)) return false;
    // With this flag the current colours are stored in the variant object itself, not only in the
    // file, and they stay there even if the write then fails.
    if (variant->pen_control_flags & pen_control_save_colors) {
        variant->foreground_color = primary_color();
        variant->background_color = secondary_color();
    }
    return replace_file_by_stream(target, [&](FILE* f) { return variant->write_definition(f, false); });
}

bool variant_file_exists(const uint8_t* library, const uint8_t* category, const uint8_t* variant) {
    TQXString1023 user, program;
    if (variant_file_path(library, category, variant, user, kUserRoot) && exists_as(user.StrGet(), false))
        return true;
    return variant_file_path(library, category, variant, program, kProgramRoot) &&
           exists_as(program.StrGet(), false);
}

// Returns 2 for a file in the user's library and 0 otherwise. The working copy and the saved file
// give the same value, so the caller cannot tell which one was found.
int16_t variant_in_user_library(const uint8_t* library, const uint8_t* category, const uint8_t* variant,
                                bool user_copy) {
    TQXString1023 copy, user;
    if (user_copy && variant_user_copy_path(library, category, variant, copy) &&
        exists_as(copy.StrGet(), false))
        return 2;
    if (variant_file_path(library, category, variant, user, kUserRoot) && exists_as(user.StrGet(), false))
        return 2;
    return 0;
}

void encode_category_variant_name(const uint8_t* name, uint8_t* encoded) {
    // Each byte becomes two letters, so 127 characters give 254, the largest even count that the
    // length byte can hold. Longer names are cut.
    const size_t n = std::min<size_t>(name[0], 127);
    for (size_t i = 0; i < n; ++i) {
        // The high half of the byte comes first, each half as a letter from 'a' to 'p'. 'R' is
        // 0x52, which gives 5 and 2 and is written "fc".
        encoded[1 + 2 * i] = static_cast<uint8_t>('a' + (name[1 + i] >> 4));
        encoded[2 + 2 * i] = static_cast<uint8_t>('a' + (name[1 + i] & 15));
    }
    encoded[0] = static_cast<uint8_t>(2 * n);
}

bool decode_category_variant_name(const uint8_t* encoded, uint8_t* name) {
    const size_t n = encoded[0];
    if (n % 2) return false;
    // The whole text is checked before anything is stored, so an odd length or a letter outside
    // 'a' to 'p' leaves name unchanged.
    for (size_t i = 0; i < n; ++i)
        if (encoded[1 + i] < 'a' || encoded[1 + i] > 'p') return false;
    // Reverses the encoding: "fc" gives 16 * 5 + 2 = 82, which is 'R'.
    for (size_t i = 0; i < n / 2; ++i)
        name[1 + i] = static_cast<uint8_t>(16 * (encoded[1 + 2 * i] - 'a') + (encoded[2 + 2 * i] - 'a'));
    name[0] = static_cast<uint8_t>(n / 2);
    return true;
}

bool write_category_data_file(const uint8_t* variant_name, const TQXString& path) {
    const std::string target = path.StrGet();
    if (!writable_in_user_brushes(target)) return false;
    uint8_t display[256];
    // The name is converted to display text first and encoded second; read_category_data_file
    // undoes the two steps in the opposite order.
    std::memcpy(display, variant_name, static_cast<size_t>(variant_name[0]) + 1);
    convert_pstring_text(display, false);
    uint8_t encoded[256];
    encode_category_variant_name(display, encoded);
    return replace_file_by_stream(target, [&](FILE* f) { return write_category_data(f, encoded); });
}

bool read_category_data_file(const uint8_t* category, uint8_t variant_name[32]) {
    TQXString1023 path;
    if (!category_data_path(brush_library_state.library_name, category, path)) return false;
    TQXFile* file = open_file(path.StrGet(), 1);
    if (!file) return false;
    uint8_t encoded[kCategoryVariantNameSize] = {};
    bool result = read_category_data(file, encoded, kCategoryDataName);
    file->Close();
    file->Release();
    if (!result) return false;
    uint8_t decoded[32] = {};
    if (!decode_category_variant_name(encoded, decoded)) return false;
    convert_pstring_text(decoded, true);
    decoded[0] = std::min<uint8_t>(decoded[0], 31);
    // The caller's 32 bytes are filled only here, so every earlier failure leaves them as they
    // were.
    std::memcpy(variant_name, decoded, 32);
    return true;
}

// Adds to the set without clearing it, so calling it for both roots merges their names, and a
// variant present in both appears once. The library comes from the shared state, only the category
// from the caller.
void list_variant_names(std::set<std::string>* names, const uint8_t* category, int16_t which) {
    TQXString1023 folder;
    if (!category_folder_path(brush_library_state.library_name, category, folder, which)) return;
    TQXFileIterator* it = TQXFileIterator::Create(folder, 0, false);
    if (!it) return;
    while (it->Next()) {
        if (it->IsFolder()) continue;
        TQXString1023 name;
        it->GetName(name);
        const std::string text = name.StrGet();
        if (!is_variant_file_name(text)) continue;
        // Names on disk are taken no longer than a variant name holds.
        std::string stem = text.substr(0, text.size() - 4);
        if (stem.size() > 63) continue;
        names->insert(stem);
    }
    it->Release();
}

void library_name_for_script(uint8_t* name) {
    // Each pair holds two item numbers of the same list: the first is the library's own name, the
    // second the name used in scripts. library_name_from_script has the same table and reads it
    // the other way round, so the two must be changed together.
    static const int16_t kPairs[9][2] = {{1, 2},   {30, 31}, {46, 47}, {48, 49}, {50, 51},
                                         {52, 53}, {54, 55}, {56, 57}, {58, 59}};
    std::string text = pstring_text(name);
    for (const auto& pair : kPairs)
        if (text == list_text(kSupportNames, pair[0])) {
            text = list_text(kSupportNames, pair[1]);
            // Stops at the first match so that the replaced text is not compared with the
            // remaining pairs.
            break;
        }
    const std::string extension = ".BRS";
    // The ending is compared without regard to case: "Oils.brs" stays as it is and "Oils" becomes
    // "Oils.BRS". The caller's array must hold 64 bytes.
    const bool has = text.size() >= extension.size() &&
                     strcasecmp(text.c_str() + text.size() - extension.size(), extension.c_str()) == 0;
    if (!has) text += extension;
    set_pstring(name, text, 64);
}

void library_name_from_script(uint8_t* name) {
    static const int16_t kPairs[9][2] = {{1, 2},   {30, 31}, {46, 47}, {48, 49}, {50, 51},
                                         {52, 53}, {54, 55}, {56, 57}, {58, 59}};
    // A name that matches no pair is left as it is, including any extension that
    // library_name_for_script added.
    const std::string text = pstring_text(name);
    for (const auto& pair : kPairs)
        if (text == list_text(kSupportNames, pair[1])) {
            set_pstring(name, list_text(kSupportNames, pair[0]), 64);
            return;
        }
}

// "First" means first in the iterator's order; no sorting is done here. Without a subfolder, out
// is left unchanged.
bool find_first_subfolder(const TQXString& folder, TQXString& out) {
    TQXFileIterator* it = TQXFileIterator::Create(folder, 0, false);
    if (!it) return false;
    bool found = false;
    while (it->Next())
        if (it->IsFolder()) {
            it->GetFullPath(out);
            found = true;
            break;
        }
    it->Release();
    return found;
}

// Looks only at files directly in the folder, and stops at the first one that counts as a variant.
bool folder_has_variant_files(const TQXString& folder) {
    TQXFileIterator* it = TQXFileIterator::Create(folder, 0, false);
    if (!it) return false;
    bool found = false;
    while (it->Next()) {
        if (it->IsFolder()) continue;
        TQXString1023 name;
        it->GetName(name);
        if (is_variant_file_name(name.StrGet())) {
            found = true;
            break;
        }
    }
    it->Release();
    return found;
}

// Makes a user folder for each category of the program's library that lacks one. After a failure
// it goes on with the rest and returns false at the end.
bool mirror_category_folders(const TQXString& program_library, const TQXString& user_library) {
    TQXFileIterator* it = TQXFileIterator::Create(program_library, 0, false);
    if (!it) return false;
    bool all = true;
    while (it->Next()) {
        if (!it->IsFolder()) continue;
        TQXString1023 name;
        it->GetName(name);
        // A name that is not a plain component is passed over and does not count as a failure.
        if (!component_is_safe(name.StrGet())) continue;
        // The category name is joined on directly, so user_library must end in a separator.
        const std::string path = std::string(user_library.StrGet()) + name.StrGet() + separator();
        if (!exists_as(path, true) && !create_folder(path)) all = false;
    }
    it->Release();
    return all;
}

// Checks the folders step by step, and changes the shared library name and the preference only
// after every check has passed. A failure therefore keeps the previous library current, though
// folders created on the way remain.
bool open_brush_library(const uint8_t* name, bool report) {
    std::string program_brushes, user_brushes;
    // Both brushes folders must exist, even when the library itself is found under just one root.
    if (!brushes_folder(kProgramRoot, &program_brushes) || !brushes_folder(kUserRoot, &user_brushes) ||
        !exists_as(program_brushes, true) || !exists_as(user_brushes, true)) {
        if (report)
            report_with_name(message_brushes_folder_missing, list_text(kSupportNames, kBrushesFolderItem));
        return false;
    }
    uint8_t folder_name[64] = {};
    std::string program_library, user_library;
    // The paths are filled only when the name is usable, so the existence tests below first ask
    // for named.
    const bool named = library_folder_name(name, folder_name) &&
                       library_folder(folder_name, kProgramRoot, &program_library) &&
                       library_folder(folder_name, kUserRoot, &user_library);
    const bool in_program = named && exists_as(program_library, true);
    const bool in_user = named && exists_as(user_library, true);
    if (!in_program && !in_user) {
        if (report) report_with_name(message_library_not_found, pstring_text(name));
        return false;
    }
    // A library found only under the program root gets a folder under the user root, since changes
    // can be written only there.
    if (in_program && !in_user && !create_folder(user_library)) {
        if (report) report_error(message_folder_not_created);
        return false;
    }
    TQXString1023 category;
    TQXString1023 program_path(program_library.c_str());
    TQXString1023 user_path(user_library.c_str());
    // The program's first category is preferred, and the user's folder is searched when the
    // library is not in the program or has no category there.
    if (!(in_program && find_first_subfolder(program_path, category)) &&
        !find_first_subfolder(user_path, category)) {
        if (report) report_error(message_no_category);
        return false;
    }
    if (in_program && !mirror_category_folders(program_path, user_path)) {
        if (report) report_error(message_folder_not_created);
        return false;
    }
    // Only the one category found above is examined; the other categories may be empty.
    if (!folder_has_variant_files(category)) {
        if (report) report_error(message_no_variant_file);
        return false;
    }
    std::memcpy(brush_library_state.library_name, folder_name, 64);
    general_prefs.set_library_name(prefs_offset::brush_library, pstring_text(folder_name));
    // What the selectors read from the folders of the library before is no longer its.
    forget_variant_tree();
    return true;
}

namespace {

constexpr uint64_t kJpegMemory = 2 * 1024 * 1024;

bool jpeg_memory_ready() {
    if (RIP_instance().GetTileManager().memory_prep(kJpegMemory)) return true;
    report_error(message_out_of_memory);
    return false;
}

// Maps any error to 1 and reports it once, so callers get just 0 or 1.
int32_t finish_jpeg_write(int32_t result) {
    if (result != 0) report_error(message_file_not_created);
    return result == 0 ? 0 : 1;
}

} // namespace

int32_t write_pixels_jpeg(int32_t rows, int32_t columns, const uint32_t* pixels, const TQXString& path) {
    if (!jpeg_memory_ready()) return 1;
    // A refused path is treated like a failed write, with the same message and result.
    if (!writable_in_user_brushes(path.StrGet())) return finish_jpeg_write(EINVAL);
    // The writer takes columns before rows, the reverse of this function's own order.
    return finish_jpeg_write(write_rgb_jpeg_file(path.StrGet(), columns, rows, pixels));
}

// The block starts with its rectangle, followed by four bytes for each pixel, row by row. A block
// too short for its own rectangle is refused before any pixel is read.
int32_t write_pixel_handle_jpeg(Handle block, const TQXString& path) {
    if (!block || !*block || get_handle_size(block) < static_cast<int32_t>(sizeof(Rect))) return 1;
    Rect r;
    std::memcpy(&r, *block, sizeof r);
    const int32_t rows = r.bottom - r.top;
    const int32_t columns = r.right - r.left;
    // For 10 rows of 20 columns the block must hold the rectangle plus 800 bytes. The product is
    // taken in 64 bits because 30000 by 30000 pixels would already exceed 32.
    if (rows <= 0 || columns <= 0 ||
        int64_t{get_handle_size(block)} < int64_t{sizeof r} + int64_t{4} * rows * columns)
        return 1;
    return write_pixels_jpeg(rows, columns, reinterpret_cast<const uint32_t*>(*block + sizeof r), path);
}

int32_t write_grey_pixels_jpeg(int32_t rows, int32_t columns, const uint8_t* samples, const TQXString& path) {
    if (!jpeg_memory_ready()) return 1;
    if (!writable_in_user_brushes(path.StrGet())) return finish_jpeg_write(EINVAL);
    return finish_jpeg_write(write_grey_jpeg_file(path.StrGet(), columns, rows, samples));
}

int32_t write_grey_picture_jpeg(Handle picture, const TQXString& path) {
    // The samples begin 20 bytes into the block, one byte each, and the first two 16-bit values
    // are rows and columns. A 100 by 50 picture therefore needs at least 5020 bytes.
    constexpr int32_t kSamplesAt = 20;
    if (!picture || !*picture || get_handle_size(picture) < kSamplesAt) return 1;
    int16_t sizes[2];
    std::memcpy(sizes, *picture, sizeof sizes);
    // Both sizes must be positive. Being 16-bit, their product plus 20 still fits in an int32_t.
    if (sizes[0] <= 0 || sizes[1] <= 0 ||
        get_handle_size(picture) < kSamplesAt + int32_t{sizes[0]} * sizes[1])
        return 1;
    return write_grey_pixels_jpeg(sizes[0], sizes[1], reinterpret_cast<const uint8_t*>(*picture + kSamplesAt),
                                  path);
}

int32_t read_grey_jpeg(int32_t* rows, int32_t* columns, Handle* samples, const TQXString& path) {
    if (!jpeg_memory_ready()) return 1;
    // The reader's result is returned as it is, with no message, unlike the writing functions,
    // which report a failure themselves. Reading is not tied to the user's folder.
    return read_grey_jpeg_file(path.StrGet(), samples, rows, columns);
}

int32_t read_pixels_jpeg(const TQXString& path, Handle* pixels, int32_t* width, int32_t* height, bool flag) {
    if (!jpeg_memory_ready()) return 1;
    return read_jpeg_pixels(path.StrGet(), pixels, width, height, flag);
}

void decrement_parse_depth(DefinitionReadState* state) {
    if (state) --state->element_depth;
}

bool variant_radius_is_zero(const BrushVariant& variant) {
    // An exact comparison: even a tiny radius does not count as zero.
    return variant.radius == 0.0f;
}

// Marks a rectangle with a frame two pixels wide just outside its edges. Because inverting undoes
// itself, a second call with the same rectangle takes the frame away again.
void invert_rect_frame(const Rect& r) {
    const Rect top = {static_cast<int16_t>(r.top - 2), static_cast<int16_t>(r.left - 2), r.top, r.right};
    const Rect right = {r.top, r.right, static_cast<int16_t>(r.bottom + 2),
                        static_cast<int16_t>(r.right + 2)};
    const Rect bottom = {r.bottom, static_cast<int16_t>(r.left - 2), static_cast<int16_t>(r.bottom + 2),
                         static_cast<int16_t>(r.right + 2)};
    const Rect left = {static_cast<int16_t>(r.top - 2), static_cast<int16_t>(r.left - 2), r.bottom, r.left};
    invert_rect(&top);
    invert_rect(&right);
    invert_rect(&bottom);
    invert_rect(&left);
}
