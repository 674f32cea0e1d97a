#include "BrushLab/brush_tracker.h"

#include <expat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "Brushes/brush_definition.h"
#include "Brushes/brush_library.h"
#include "Brushes/brush_variant.h"
#include "Brushes/variant_compare.h"
#include "Controls/contents_manager.h"
#include "Controls/ui_elements.h"
#include "Platform/DAR32_14/dar_file_replacement.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Tollix/tollix_file.h"

namespace {

constexpr int kTrackerListItem = 20;             // the support item of the tracker list file
constexpr int64_t kLargestTrackerFile = 1 << 20; // far more than kTrackerListLimit brushes take
constexpr size_t kNameLimit = 63;

BLTrackerBuddy* g_shown_tracker = nullptr;

constexpr int16_t kTrackerListElement = 392, kTrackerScrollElement = 393;
constexpr char kRoot[] = "trackerList";
constexpr char kBrush[] = "brush";

struct parse_state {
    std::vector<tracker_entry>* out = nullptr;
    XML_Parser parser = nullptr;
    int depth = 0;
    // The brush being read: taken at its end tag, with its settings when its definition read whole.
    bool in_brush = false;
    tracker_entry entry;
    std::unique_ptr<BrushVariant> settings;
    DefinitionReadState definition;
    bool definition_started = false;
    // After one brush whose definition did not read, the others keep their names only: a damaged list
    // reports its definitions' errors once, not once a brush.
    bool definition_failed = false;
};

// An attribute's text in the stored character set, cut to a name's length.
std::string stored_name(const char* text) {
    uint8_t field[kNameLimit + 1] = {};
    store_xml_attribute_text(text, field, sizeof field);
    return std::string(reinterpret_cast<const char*>(field + 1), field[0]);
}

void XMLCALL start_element(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* s = static_cast<parse_state*>(data);
    ++s->depth;
    if (s->in_brush && s->depth >= 3) {
        // The brush's own definition: its reader takes the elements, this list keeps the parser's data.
        if (s->settings) {
            definition_start_element(&s->definition, name, attributes);
            if (s->definition.element_depth > 0) s->definition_started = true;
        }
        return;
    }
    // Brushes are the root's children, and so many of them at most.
    if (s->depth != 2 || std::strcmp(name, kBrush) != 0 || s->out->size() >= kTrackerListLimit) return;
    s->entry = tracker_entry{};
    for (int i = 0; attributes && attributes[i] && attributes[i + 1]; i += 2) {
        if (std::strcmp(attributes[i], "category") == 0) s->entry.category = stored_name(attributes[i + 1]);
        if (std::strcmp(attributes[i], "variant") == 0) s->entry.variant = stored_name(attributes[i + 1]);
    }
    s->in_brush = true;
    s->definition_started = false;
    s->settings.reset(s->definition_failed ? nullptr : new (std::nothrow) BrushVariant());
    if (s->settings) {
        s->definition = DefinitionReadState{};
        if (s->settings->begin_definition_read(&s->definition, s->entry.variant.c_str(), s->parser))
            XML_SetUserData(s->parser, s); // the definition reader made its state the parser's data
        else
            s->settings.reset();
    }
}

void XMLCALL end_element(void* data, const XML_Char* name) {
    auto* s = static_cast<parse_state*>(data);
    const int depth = s->depth--;
    if (!s->in_brush) return;
    if (depth >= 3) {
        if (s->settings) definition_end_element(&s->definition, name);
        return;
    }
    s->in_brush = false;
    std::unique_ptr<BrushVariant> settings = std::move(s->settings);
    // Settings come only from a definition that read whole and whose hash matched: a hand-edited one
    // leaves the brush its names.
    if (settings && s->definition_started) {
        // The definition reader tells the user what was wrong with one that did not read.
        const bool read = settings->finish_definition_read(&s->definition) && !s->definition.error_seen;
        if (read && settings->hash_matched) {
            settings->definition_parser = nullptr;
            s->entry.settings = std::shared_ptr<const BrushVariant>(std::move(settings));
        }
        if (!read) s->definition_failed = true;
    }
    if (!s->entry.variant.empty()) s->out->push_back(std::move(s->entry));
}

std::string tracker_file_path() {
    ContentsManager* contents = ContentsManager::Instance();
    if (!contents->IsInitialised() || !contents->fileObject) return {};
    unsigned char name[256] = {};
    contents->GetItemName(name, kTrackerListItem, 2);
    if (name[0] == 0) return {};
    TQXString1023 path;
    contents->fileObject->GetPath(path);
    if (path.Length() == 0 || !path.Append(pstring_text(name).c_str())) return {};
    return path.StrGet();
}

enum class list_bytes { missing, unreadable, read };

// The bytes of the file at path, up to the largest a tracker list takes (a larger file is unreadable).
list_bytes read_list_bytes(const std::string& path, std::string* text) {
    FILE* f = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!f) return list_bytes::missing;
    text->clear();
    char chunk[8192];
    size_t got = 0;
    bool ok = true;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (text->size() + got > size_t(kLargestTrackerFile)) {
            ok = false;
            break;
        }
        text->append(chunk, got);
    }
    ok = ok && std::ferror(f) == 0;
    std::fclose(f);
    return ok ? list_bytes::read : list_bytes::unreadable;
}

// The file's bytes, or false when it is missing, unreadable or larger than any tracker list.
bool read_tracker_file(std::string* text) {
    ContentsManager* contents = ContentsManager::Instance();
    if (!contents->IsInitialised() || !contents->fileObject) return false;
    unsigned char name[256] = {};
    contents->GetItemName(name, kTrackerListItem, 2);
    if (name[0] == 0) return false;
    // Found in the user folder, or copied there from the program's folder; none in either: no list.
    if (contents->trackerListFile.Open(name, 2, 0) != 0) return false;
    return read_list_bytes(tracker_file_path(), text) == list_bytes::read;
}

void XMLCALL refuse_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    // No entity is declared or loaded: a list that declares a document type is no tracker list.
    XML_StopParser(static_cast<parse_state*>(data)->parser, XML_FALSE);
}

void write_attribute(FILE* f, const char* name, const std::string& value) {
    std::fprintf(f, " %s=\"", name);
    write_xml_attribute_text(f, reinterpret_cast<const uint8_t*>(value.data()), value.size());
    std::fputc('"', f);
}

} // namespace

namespace {

// The settings as the list file gives them back (a value the definitions cannot name reads back as the
// one they write in its place), so that a brush compares equal to itself after the next run reads it.
std::shared_ptr<const BrushVariant> settings_as_stored(const BrushVariant& variant) {
    auto copy = std::make_shared<BrushVariant>(variant);
    copy->definition_reader = nullptr;
    copy->definition_parser = nullptr;
    char* bytes = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&bytes, &size);
    if (!f) return copy;
    const bool written = write_tracker_list({tracker_entry{"", "x", copy}}, f);
    std::fclose(f);
    std::vector<tracker_entry> back;
    const bool read =
        written && parse_tracker_list(bytes, size, &back) && back.size() == 1 && back[0].settings;
    std::free(bytes);
    return read ? back[0].settings : copy;
}

} // namespace

int16_t tracker_display_mode() {
    return 1;
}

bool tracker_entry::operator==(const tracker_entry& other) const {
    if (category != other.category || variant != other.variant) return false;
    if (!settings || !other.settings) return !settings && !other.settings;
    return !variants_differ(*settings, *other.settings);
}

bool write_tracker_list(const std::vector<tracker_entry>& entries, FILE* f) {
    if (!f) return false;
    std::fputs("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n", f);
    std::fprintf(f, "<%s>\n", kRoot);
    bool written = true;
    for (const tracker_entry& e : entries) {
        std::fprintf(f, "<%s", kBrush);
        write_attribute(f, "category", e.category);
        write_attribute(f, "variant", e.variant);
        if (!e.settings) {
            std::fputs("/>\n", f);
            continue;
        }
        std::fputs(">\n", f);
        // The program's own settings: their hash is the one the definition is written with.
        BrushVariant settings = *e.settings;
        settings.hash_matched = 1;
        written = settings.write_definition(f, true) && written;
        std::fprintf(f, "</%s>\n", kBrush);
    }
    std::fprintf(f, "</%s>\n", kRoot);
    return written && std::ferror(f) == 0;
}

bool load_tracker_list(std::vector<tracker_entry>* out) {
    if (!out) return false;
    out->clear();
    std::string text;
    return read_tracker_file(&text) && parse_tracker_list(text.data(), text.size(), out);
}

bool save_tracker_list(const std::vector<tracker_entry>& entries) {
    const std::string target = tracker_file_path();
    if (target.empty()) return false;
    // A file there that this list cannot read is the user's: it is kept under another name, not lost.
    std::string text;
    std::vector<tracker_entry> readable;
    if (const list_bytes old = read_list_bytes(target, &text); old != list_bytes::missing) {
        if (old == list_bytes::unreadable || !parse_tracker_list(text.data(), text.size(), &readable)) {
            ContentsManager* contents = ContentsManager::Instance();
            unsigned char name[256] = {}, aside[64] = {};
            contents->GetItemName(name, kTrackerListItem, 2);
            if (!keep_aside(contents->GetFolderVolume(2), contents->GetFolderDirID(2), name, aside))
                return false;
        }
    }
    return replace_file_by_stream(target, [&](FILE* f) { return write_tracker_list(entries, f); });
}

bool parse_tracker_list(const char* text, size_t size, std::vector<tracker_entry>* out) {
    if (!out) return false;
    out->clear();
    if (!text || size > size_t(kLargestTrackerFile)) return false;
    XML_Parser parser = XML_ParserCreate("ISO-8859-1");
    if (!parser) return false;
    parse_state state;
    state.out = out;
    state.parser = parser;
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, start_element, end_element);
    XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
    XML_SetStartDoctypeDeclHandler(parser, refuse_doctype);
    const bool parsed = XML_Parse(parser, text, int(size), 1) == XML_STATUS_OK;
    XML_ParserFree(parser);
    if (!parsed) out->clear();
    return parsed;
}

BLTrackerBuddy::BLTrackerBuddy() {
    // The list's view mode is kept under its own id in the preferences file.
    view_mode_id = 3;
    g_shown_tracker = this;
}

BLTrackerBuddy::~BLTrackerBuddy() {
    if (g_shown_tracker == this) g_shown_tracker = nullptr;
}

void BLTrackerBuddy::SetEntries(std::vector<tracker_entry> entries) {
    for (CListItem* item : items)
        delete item;
    items.clear();
    entries_ = std::move(entries);
    for (const tracker_entry& e : entries_) {
        auto* item = new (std::nothrow) CListItem();
        if (!item) break;
        set_pstring(item->name, e.variant.c_str());
        items.push_back(item);
    }
    current = items.empty() ? 0 : std::clamp<int16_t>(current, 1, Count());
    CListBuddy::Reload();
}

void BLTrackerBuddy::Reload() {
    std::vector<tracker_entry> entries;
    (void)load_tracker_list(&entries);
    SetEntries(std::move(entries));
}

bool BLTrackerBuddy::Track(const BrushVariant& variant, const std::string& category,
                           const std::string& name) {
    if (variant_radius_is_zero(variant) || name.empty()) return false;
    tracker_entry tracked{category.substr(0, kNameLimit), name.substr(0, kNameLimit),
                          settings_as_stored(variant)};
    std::vector<tracker_entry> entries = entries_;
    const auto same = std::find(entries.begin(), entries.end(), tracked);
    if (same != entries.end() && same == entries.begin()) return false;
    if (same != entries.end()) entries.erase(same);
    entries.insert(entries.begin(), std::move(tracked));
    if (entries.size() > kTrackerListLimit) entries.resize(kTrackerListLimit);
    current = 1;
    SetEntries(std::move(entries));
    (void)save_tracker_list(entries_);
    return true;
}

BLTrackerBuddy* get_tracker_buddy() {
    return nullptr;
}

BLTrackerBuddy* shown_tracker_list() {
    return g_shown_tracker;
}

void track_current_brush() {
    BLTrackerBuddy* list = shown_tracker_list();
    if (!list) return;
    const std::string category = pstring_text(brush_library_state.category_name);
    const std::string name = pstring_text(brush_library_state.variant_name);
    if (!list->Track(current_variant, category, name)) return;
    redraw_element(kTrackerListElement, false);
    redraw_element(kTrackerScrollElement, false);
}

CPalettedBuddy* make_tracker_buddy(palette_obj*) {
    auto* list = new (std::nothrow) BLTrackerBuddy();
    if (list) {
        list->LoadViewMode();
        list->Reload();
    }
    return list;
}
