#include "Palettes/command_bar_data.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "Controls/contents_manager.h"
#include "AppShell/xml_file_feed.h"
#include "Controls/alerts.h"
#include "Palettes/palette_startup.h"
#include "Palettes/shortcut_keys.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Tollix/tollix_file.h"

namespace {

constexpr int kDataFileItem = 18;
constexpr int16_t kShortcutMessages = 9879;
constexpr int16_t kDataFileUnreadable = 1;
constexpr int16_t kDataFileKeptAside = 2;

bool same(const XML_Char* a, const char* b) {
    return std::strcmp(a, b) == 0;
}

// Copies a GUID value into its field; false (the field emptied) for one longer than the field holds.
bool copy_guid(char (&field)[kCommandBarGuidLength + 1], const XML_Char* value) {
    const size_t n = std::strlen(value);
    if (n > kCommandBarGuidLength) {
        field[0] = 0;
        return false;
    }
    std::memcpy(field, value, n + 1);
    return true;
}

bool guid_fits(const XML_Char* value) {
    return std::strlen(value) <= kCommandBarGuidLength;
}

void start_bar(command_bar_parse_state& s, const XML_Char** attributes) {
    s.reference[0] = 0;
    const XML_Char* guid = "";
    for (const XML_Char** a = attributes; a && a[0]; a += 2)
        if (same(a[0], "guid")) guid = a[1];
    if (!guid_fits(guid)) {
        // A bar whose GUID does not fit is left out with its items.
        s.pending_bar.reset();
        s.current_bar = nullptr;
        return;
    }
    s.pending_bar = std::make_unique<CommandBar>();
    s.pending_bar->guid = guid;
    s.current_bar = s.pending_bar.get();
}

void start_item(command_bar_parse_state& s, const XML_Char** attributes) {
    s.platform_matches = true;
    s.is_customizable = true;
    s.is_read_only = false;
    s.is_indented = false;
    s.reference_refused = false;
    for (const XML_Char** a = attributes; a && a[0]; a += 2) {
        if (same(a[0], "guidRef"))
            s.reference_refused = !copy_guid(s.reference, a[1]);
        else if (same(a[0], "os"))
            s.platform_matches = same(a[1], "pc");
        else if (same(a[0], "customizable"))
            s.is_customizable = same(a[1], "true");
        else if (same(a[0], "readonly"))
            s.is_read_only = same(a[1], "true");
        else if (same(a[0], "indent"))
            s.is_indented = same(a[1], "true");
    }
}

void end_item(command_bar_parse_state& s) {
    if (!s.platform_matches || s.reference_refused || !s.current_bar) return;
    const std::string item = s.reference;
    s.current_bar->items.push_back(item);
    if (!s.is_customizable) s.current_bar->not_customizable.insert(item);
    if (s.is_read_only) s.current_bar->read_only.insert(item);
    if (s.is_indented) s.current_bar->indented.insert(item);
}

void start_item_data(command_bar_parse_state& s, const XML_Char** attributes) {
    s.reference[0] = 0;
    const XML_Char* guid = "";
    const XML_Char* flyout = "";
    for (const XML_Char** a = attributes; a && a[0]; a += 2) {
        if (same(a[0], "guid")) guid = a[1];
        if (same(a[0], "flyoutBarRef")) flyout = a[1];
    }
    if (!guid_fits(guid) || !guid_fits(flyout)) {
        s.pending_item_data.reset();
        s.current_item_data = nullptr;
        return;
    }
    s.pending_item_data = std::make_unique<CommandItemData>();
    s.pending_item_data->guid = guid;
    s.pending_item_data->flyout_bar = flyout;
    s.current_item_data = s.pending_item_data.get();
}

void start_table(command_bar_parse_state& s, const XML_Char** attributes) {
    for (const XML_Char** a = attributes; a && a[0]; a += 2) {
        if (!same(a[0], "tableID")) continue;
        s.table_refused = !guid_fits(a[1]);
        if (!s.table_refused) get_shortcut_manager().CreateTable(a[1]);
    }
}

void start_key_sequence(command_bar_parse_state& s, const XML_Char** attributes) {
    s.reference_refused = false;
    for (const XML_Char** a = attributes; a && a[0]; a += 2)
        if (same(a[0], "itemRef")) s.reference_refused = !copy_guid(s.reference, a[1]);
}

void end_key_sequence(command_bar_parse_state& s) {
    if (s.reference_refused || s.table_refused || s.key_text_length < 0) return;
    uint32_t value = key_text_value(s.key_text, size_t(s.key_text_length));
    if (s.shift) value += kShortcutShiftBit;
    if (s.alt) value += kShortcutOptionBit;
    if (s.cmd) value += kShortcutCommandBit;
    if (s.ctrl) value += kShortcutControlBit;
    add_shortcut(value, s.reference);
}

void start_key(command_bar_parse_state& s, const XML_Char** attributes) {
    s.ctrl = s.shift = s.alt = s.cmd = false;
    for (const XML_Char** a = attributes; a && a[0]; a += 2) {
        if (same(a[0], "cmd")) s.cmd = same(a[1], "true");
        if (same(a[0], "shift")) s.shift = same(a[1], "true");
        if (same(a[0], "alt")) s.alt = same(a[1], "true");
        if (same(a[0], "ctrl")) s.ctrl = same(a[1], "true");
    }
    s.key_text[0] = 0;
    s.key_text_length = 0;
    XML_SetCharacterDataHandler(s.parser, command_bar_character_data);
}

} // namespace

void command_bar_start_element(void* state, const XML_Char* name, const XML_Char** attributes) {
    if (!state || !name) return;
    auto& s = *static_cast<command_bar_parse_state*>(state);
    if (same(name, "commandBarData"))
        start_bar(s, attributes);
    else if (same(name, "item"))
        start_item(s, attributes);
    else if (same(name, "itemData"))
        start_item_data(s, attributes);
    else if (same(name, "table"))
        start_table(s, attributes);
    else if (same(name, "keySequence"))
        start_key_sequence(s, attributes);
    else if (same(name, "key"))
        start_key(s, attributes);
}

void command_bar_end_element(void* state, const XML_Char* name) {
    if (!state || !name) return;
    auto& s = *static_cast<command_bar_parse_state*>(state);
    if (same(name, "commandBarData")) {
        if (s.pending_bar) add_command_bar(s.pending_bar.release());
    } else if (same(name, "item")) {
        end_item(s);
    } else if (same(name, "itemData")) {
        if (s.pending_item_data) add_command_item_data(s.pending_item_data.release());
    } else if (same(name, "keySequence")) {
        end_key_sequence(s);
    } else if (same(name, "key")) {
        XML_SetCharacterDataHandler(s.parser, nullptr);
    }
}

void command_bar_character_data(void* state, const XML_Char* text, int length) {
    if (!state || !text || length < 0) return;
    auto& s = *static_cast<command_bar_parse_state*>(state);
    // The parser may hand one key's text over in pieces (at the end of a chunk): they are joined, and a
    // text longer than its room refuses the key instead of being cut.
    if (s.key_text_length < 0) return;
    if (size_t(length) > kCommandBarKeyTextLength - size_t(s.key_text_length)) {
        s.key_text_length = -1;
        s.key_text[0] = 0;
        return;
    }
    std::memcpy(s.key_text + s.key_text_length, text, size_t(length));
    s.key_text_length += length;
    s.key_text[s.key_text_length] = 0;
}

bool parse_command_bar_file(TQXFile* file) {
    if (!file) return false;
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser) return false;
    const int64_t length = file->GetLength();
    command_bar_parse_state state;
    state.parser = parser;
    XML_SetElementHandler(parser, command_bar_start_element, command_bar_end_element);
    XML_SetUserData(parser, &state);
    const bool result =
        length >= 0 && feed_xml_file(parser, file, static_cast<uint64_t>(length)) == XmlFeedResult::parsed;
    XML_ParserFree(parser);
    return result;
}

namespace {

// Reads the data file of the user folder (copied there from the program's own the first time) into the
// shortcut manager; false when it cannot be found, opened or parsed.
bool read_user_data_file(ConstStringPtr name) {
    ContentsManager* contents = ContentsManager::Instance();
    // Whether it opened is not needed: the file is read from the user folder, where the manager keeps its
    // file object's path.
    const bool named_well = contents->shortcutFile.Open(name, 2, 0) != bdNamErr;
    TQXString1023 path;
    contents->fileObject->GetPath(path);
    const bool named = named_well && path.Append(pstring_text(name).c_str());
    TQXFile* file = TQXFile::Create();
    if (!file) return false;
    bool result = false;
    if (named && file->SetPath(path) == 0) {
        file->SetPermission(1);
        if (file->Open() == 0) {
            result = parse_command_bar_file(file);
            file->Close();
        }
    }
    file->Release();
    return result;
}

// The message goes to standard error as well as to its alert, so that a start-up run without a display
// never ends or goes on differently without a word.
void tell(int16_t message) {
    Str255 text{};
    get_indexed_pstring(text, kShortcutMessages, message);
    std::fprintf(stderr, "%s\n", expand_param_texts(reinterpret_cast<const char*>(text + 1), text[0]).c_str());
    show_message_alert(kShortcutMessages, message);
}

} // namespace

bool load_command_bar_data() {
    ContentsManager* contents = ContentsManager::Instance();
    Str255 name{};
    contents->GetItemName(name, kDataFileItem, 0);
    bool result = read_user_data_file(name);
    unsigned char aside[64] = {};
    bool kept_aside = false;
    if (!result) {
        // A damaged user copy is kept for the user, as the preferences are, and the program's own copy
        // read in its place: what the damaged one left in the manager goes first.
        DataFile& item = contents->shortcutFile;
        FSSpec existing{};
        if (FSMakeFSSpec(item.GetVRefNum(), item.GetDirID(), name, &existing) == noErr &&
            keep_aside(item.GetVRefNum(), item.GetDirID(), name, aside)) {
            kept_aside = true;
            get_shortcut_manager().Clear();
            result = read_user_data_file(name);
        }
    }
    if (!result) {
        // Start-up ends without keys or menus: the user is told which file stopped it.
        set_param_texts(name, nullptr, nullptr, nullptr);
        tell(kDataFileUnreadable);
        return false;
    }
    ShortcutManager& manager = get_shortcut_manager();
    manager.SaveFactoryTable();
    manager.LoadSavedKeySet();
    if (kept_aside) {
        set_param_texts(name, aside, nullptr, nullptr);
        tell(kDataFileKeptAside);
    }
    return true;
}
