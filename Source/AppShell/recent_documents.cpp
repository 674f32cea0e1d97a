#include "AppShell/recent_documents.h"

#include <cstring>

#include "AppShell/document_commands.h"
#include "AppShell/file_dialogs.h"
#include "AppShell/menu_guids.h"
#include "AppShell/shell_command_services.h"
#include "Base/app_globals.h"
#include "Base/command_guids.h"
#include "Controls/contents_manager.h"
#include "FileFormats/document_open.h"
#include "Palettes/shortcut_manager.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_menu_list.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr OSType kRecordType = four_cc("P6RD");
constexpr int16_t kRecordId = 3;
const unsigned char kRecordName[] = "\x10Recent Documents";
constexpr int kFolderSize = 256, kNameSize = 64;
constexpr int kFoldersAt = 2, kNamesAt = kFoldersAt + kRecentDocumentCount * kFolderSize;
static_assert(kNamesAt + kRecentDocumentCount * kNameSize == kRecentRecordSize);

struct recent_state {
    uint8_t record[kRecentRecordSize] = {};
    recent_document entries[kRecentDocumentCount] = {}; // the record's entries as folder locations
    int16_t opening = -1;
    bool disabled = false;
    int shown = 0; // recent items in the File menu, the separator not counted
};

recent_state& state() {
    static recent_state s;
    return s;
}

int16_t count() {
    int16_t n = 0;
    std::memcpy(&n, state().record, sizeof n);
    return n;
}
void set_count(int16_t n) {
    std::memcpy(state().record, &n, sizeof n);
}
uint8_t* folder_of(int i) {
    return state().record + kFoldersAt + i * kFolderSize;
}
uint8_t* name_of(int i) {
    return state().record + kNamesAt + i * kNameSize;
}

// The entry's folder as a location, for the callers that open it.
void resolve_entry(int i) {
    recent_document& e = state().entries[i];
    folder_location location{};
    e.volume = 0;
    e.folder = 0;
    if (folder_path_to_location(&location, folder_of(i)) == noErr && location.negated_volume != 0) {
        e.volume = int16_t(-location.negated_volume);
        e.folder = location.folder_id;
    }
    std::memset(e.name, 0, sizeof e.name);
    std::memcpy(e.name, name_of(i), size_t(name_of(i)[0]) + 1);
}

// The program's File menu, built from its command group; null before the menus are built.
MenuHandle file_menu() {
    return find_menu_by_guid(kGuidFileMenu).menu;
}

// The File menu shows the list below its own items but the last two (the line before Quit, and Quit): a
// separator, then one item per entry, newest first, each carrying the open-recent-document command.
void show_in_menu() {
    recent_state& s = state();
    MenuHandle menu = file_menu();
    if (!menu) return;
    const int16_t own = int16_t(count_menu_items(menu) - (s.shown > 0 ? s.shown + 1 : 0));
    const int16_t anchor = int16_t(own - 2);
    if (s.shown > 0)
        for (int i = 0; i <= s.shown; ++i)
            delete_menu_item(menu, int16_t(anchor + 1));
    s.shown = 0;
    first_recent_file_item = 0;
    const int n = count();
    if (n == 0 || anchor < 0) return;
    const unsigned char line[] = {2, '(', '-'};
    const unsigned char placeholder[] = {1, ' '};
    insert_menu_item_after(menu, line, anchor);
    first_recent_file_item = int16_t(anchor + 1);
    const uint32_t reference = command_item_reference(find_command_by_guid(kGuidOpenRecent));
    for (int i = 0; i < n; ++i) {
        const int16_t item = int16_t(first_recent_file_item + 1 + i);
        insert_menu_item_after(menu, placeholder, int16_t(item - 1));
        set_menu_item_text(menu, item, name_of(i));
        if (reference)
            set_menu_item_property(menu, item, four_cc("RUVI"), four_cc("GUID"), sizeof reference,
                                   &reference);
    }
    s.shown = n;
    g_app.menu_bar_dirty = 1;
}

void clear_record() {
    recent_state& s = state();
    std::memset(s.record, 0, sizeof s.record);
    std::memset(s.entries, 0, sizeof s.entries);
}

} // namespace

void recent_documents_record(uint8_t out[kRecentRecordSize]) {
    std::memcpy(out, state().record, kRecentRecordSize);
}

bool set_recent_documents_record(const uint8_t* record, int32_t size) {
    clear_record();
    if (!record || size < kRecentRecordSize) return false;
    int16_t n = 0;
    std::memcpy(&n, record, sizeof n);
    if (n < 1 || n > kRecentDocumentCount) return false;
    for (int i = 0; i < n; ++i) {
        // A name longer than its field would be read from the next entry's bytes, or past the record.
        const uint8_t* name = record + kNamesAt + i * kNameSize;
        if (name[0] == 0 || name[0] >= kNameSize) return false;
    }
    std::memcpy(state().record, record, kRecentRecordSize);
    // Entries from the count on are zero.
    for (int i = n; i < kRecentDocumentCount; ++i) {
        std::memset(folder_of(i), 0, kFolderSize);
        std::memset(name_of(i), 0, kNameSize);
    }
    for (int i = 0; i < n; ++i)
        resolve_entry(i);
    return true;
}

void load_recent_documents() {
    const int16_t saved = get_current_resource_file();
    const int16_t prefs = ContentsManager::Instance()->prefsFile.GetRefNum();
    clear_record();
    if (prefs != -1) {
        set_current_resource_file(prefs);
        if (Handle h = get_current_file_resource(kRecordType, kRecordId)) {
            // A missing or damaged record gives an empty list.
            (void)set_recent_documents_record(reinterpret_cast<const uint8_t*>(*h), get_resource_size(h));
            release_resource(h);
        }
    }
    set_current_resource_file(saved);
    show_in_menu();
}

int16_t find_recent_document(const unsigned char* folder_path, ConstStringPtr name) {
    for (int16_t i = 0; i < count(); ++i)
        if (std::memcmp(folder_of(i), folder_path, kFolderSize) == 0 && name_of(i)[0] == name[0] &&
            std::memcmp(name_of(i) + 1, name + 1, name[0]) == 0)
            return i;
    return -1;
}

void add_recent_document(int16_t volume, int32_t folder, ConstStringPtr name) {
    recent_state& s = state();
    if (s.disabled || s.opening >= 0 || !name || name[0] == 0 || name[0] >= kNameSize) return;
    unsigned char path[kFolderSize] = {};
    const folder_location location{folder, int16_t(-volume)};
    location_to_folder_path(&location, path);
    if (find_recent_document(path, name) >= 0) return;
    const int16_t n = count();
    std::memmove(folder_of(1), folder_of(0), size_t(kRecentDocumentCount - 1) * kFolderSize);
    std::memmove(name_of(1), name_of(0), size_t(kRecentDocumentCount - 1) * kNameSize);
    std::memmove(&s.entries[1], &s.entries[0], sizeof(recent_document) * (kRecentDocumentCount - 1));
    std::memcpy(folder_of(0), path, kFolderSize);
    std::memset(name_of(0), 0, kNameSize);
    std::memcpy(name_of(0), name, size_t(name[0]) + 1);
    s.entries[0].volume = volume;
    s.entries[0].folder = folder;
    std::memset(s.entries[0].name, 0, sizeof s.entries[0].name);
    std::memcpy(s.entries[0].name, name, size_t(name[0]) + 1);
    set_count(int16_t(n < kRecentDocumentCount ? n + 1 : kRecentDocumentCount));
    show_in_menu();
    save_recent_documents();
}

void remove_recent_document(int16_t index) {
    recent_state& s = state();
    const int16_t n = count();
    if (index < 0 || index >= n) return;
    for (int i = index; i + 1 < kRecentDocumentCount; ++i) {
        std::memcpy(folder_of(i), folder_of(i + 1), kFolderSize);
        std::memcpy(name_of(i), name_of(i + 1), kNameSize);
        s.entries[i] = s.entries[i + 1];
    }
    std::memset(folder_of(kRecentDocumentCount - 1), 0, kFolderSize);
    std::memset(name_of(kRecentDocumentCount - 1), 0, kNameSize);
    s.entries[kRecentDocumentCount - 1] = recent_document{};
    set_count(int16_t(n - 1));
    show_in_menu();
    save_recent_documents();
}

void save_recent_documents() {
    const int16_t prefs = ContentsManager::Instance()->prefsFile.GetRefNum();
    if (prefs == -1) return;
    Handle block = NewHandleClear(kRecentRecordSize);
    if (!block) return;
    std::memcpy(*block, state().record, kRecentRecordSize);
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(prefs);
    set_resource_load(false);
    Handle old = get_current_file_resource(kRecordType, kRecordId);
    set_resource_load(true);
    if (old) delete_resource(old);
    AddResource(block, kRecordType, kRecordId, kRecordName);
    write_resource(block);
    detach_resource(block);
    free_handle(block);
    update_resource_file(prefs);
    set_current_resource_file(saved);
}

bool open_recent_document(int16_t index) {
    recent_state& s = state();
    if (index < 0 || index >= count()) return false;
    s.opening = index;
    file_had_selection = 0;
    folder_location location{};
    FSSpec spec{};
    bool opened = false;
    if (folder_path_to_location(&location, folder_of(index)) == noErr && location.negated_volume != 0) {
        spec.vRefNum = int16_t(-location.negated_volume);
        spec.parID = location.folder_id;
        std::memcpy(spec.name, name_of(index), size_t(name_of(index)[0]) + 1);
        opened = open_file_document(&spec, true);
    } else {
        remove_recent_document(index);
    }
    s.opening = -1;
    return opened;
}

void remove_opening_recent_document() {
    recent_state& s = state();
    const int16_t index = s.opening;
    s.opening = -1;
    if (index >= 0) remove_recent_document(index);
}

void set_opening_recent_document(int16_t index) {
    state().opening = index;
}

void set_recent_documents_disabled(bool disabled) {
    state().disabled = disabled;
}

int16_t recent_document_count() {
    return count();
}

const recent_document* recent_document_at(int16_t index) {
    return index >= 0 && index < count() ? &state().entries[index] : nullptr;
}

void clear_recent_documents() {
    clear_record();
    state().opening = -1;
    show_in_menu();
}
