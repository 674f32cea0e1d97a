#include "BrushLab/brush_tracker.h"

#include <expat.h>

#include <algorithm>
#include <cstring>
#include <new>

#include "Controls/contents_manager.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/Tollix/tollix_file.h"

namespace {

constexpr int kTrackerListItem = 20;             // the support item of the tracker list file
constexpr int64_t kLargestTrackerFile = 1 << 20; // far more than kTrackerListLimit brushes take
constexpr size_t kNameLimit = 63;

BLTrackerBuddy* g_shown_tracker = nullptr;

struct parse_state {
    std::vector<tracker_entry>* out;
    int depth = 0;
};

void XMLCALL start_element(void* data, const XML_Char* name, const XML_Char** attributes) {
    auto* s = static_cast<parse_state*>(data);
    ++s->depth;
    // Brushes are the root's children; what lies deeper (a brush's own definition) is not a brush.
    if (s->depth != 2 || std::strcmp(name, "brush") != 0 || s->out->size() >= kTrackerListLimit) return;
    tracker_entry e;
    for (int i = 0; attributes && attributes[i] && attributes[i + 1]; i += 2) {
        std::string value(attributes[i + 1]);
        if (value.size() > kNameLimit) value.resize(kNameLimit);
        if (std::strcmp(attributes[i], "category") == 0) e.category = value;
        if (std::strcmp(attributes[i], "variant") == 0) e.variant = value;
    }
    if (!e.variant.empty()) s->out->push_back(std::move(e));
}

void XMLCALL end_element(void* data, const XML_Char*) {
    --static_cast<parse_state*>(data)->depth;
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
    TQXString1023 path;
    contents->fileObject->GetPath(path);
    if (!path.Append(pstring_text(name).c_str())) return false;
    TQXFile* file = TQXFile::Create();
    if (!file) return false;
    bool ok = false;
    if (file->SetPath(path) == 0) {
        file->SetPermission(1);
        if (file->Open() == 0) {
            const int64_t size = file->GetLength();
            if (size >= 0 && size <= kLargestTrackerFile) {
                text->resize(size_t(size));
                ok = size == 0 || file->Read(int32_t(size), text->data()) == 0;
            }
            file->Close();
        }
    }
    file->Release();
    return ok;
}

} // namespace

int16_t tracker_display_mode() {
    return 1;
}

bool parse_tracker_list(const char* text, size_t size, std::vector<tracker_entry>* out) {
    if (!out) return false;
    out->clear();
    if (!text || size > size_t(kLargestTrackerFile)) return false;
    XML_Parser parser = XML_ParserCreate("ISO-8859-1");
    if (!parser) return false;
    parse_state state{out};
    XML_SetUserData(parser, &state);
    XML_SetElementHandler(parser, start_element, end_element);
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
    std::string text;
    std::vector<tracker_entry> entries;
    if (read_tracker_file(&text)) (void)parse_tracker_list(text.data(), text.size(), &entries);
    SetEntries(std::move(entries));
}

BLTrackerBuddy* get_tracker_buddy() {
    return nullptr;
}

BLTrackerBuddy* shown_tracker_list() {
    return g_shown_tracker;
}

CPalettedBuddy* make_tracker_buddy(palette_obj*) {
    auto* list = new (std::nothrow) BLTrackerBuddy();
    if (list) {
        list->LoadViewMode();
        list->Reload();
    }
    return list;
}
