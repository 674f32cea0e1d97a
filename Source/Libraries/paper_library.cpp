/*
 * Papers live as named resources in one working library file, and this code finds, fills, replaces
 * and indexes that file, and can also cut a new paper from canvas pixels. Most functions ask
 * working_paper_library_file for the open file, make it the current resource file for their
 * lookups and then put the former one back. Opening another library copies it over the working
 * file, closes and reopens that file, and records its name and paper type in current_paper_grain.
 * Icons must be refreshed before the selector reloads, since the selector's list is built from
 * them.
 */
#include "Libraries/paper_library.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Base/general_prefs.h"
#include "Controls/alert_runs.h"
#include "Controls/alpha_blit.h"
#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Controls/element_ids.h"
#include "Controls/ui_elements.h"
#include "GessaryRIPLib/GessaryRIPLib.h"
#include "Libraries/paper_grain.h"
#include "Libraries/paper_selector.h"
#include "Pictures/picture.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"

namespace {

constexpr OSType kPaperLibraryType = kPaperLibraryFacts.file_type,
                 kPaperLibraryCreator = kPaperLibraryFacts.creator;
constexpr int16_t kReplacePaperAlert = 97, kKeepOldAnswer = 2;
constexpr int16_t kPaperWriteFailed = 562;

// While set is true, this record stands in for the contents manager wherever the library is
// located, opened, closed or reopened.
struct testing_location {
    bool set = false;
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 name{};
} g_testing;
// Stays -1 while the test file is closed. The file is opened on the first request and its number
// kept, so whoever closes it must also put -1 back here.
int16_t g_testing_ref = -1;

} // namespace

void paper_library_location(int16_t* volume, int32_t* folder, unsigned char* name) {
    if (g_testing.set) {
        *volume = g_testing.volume;
        *folder = g_testing.folder;
        // Only the length byte and the characters it counts are copied, so the rest of the
        // caller's buffer keeps its old contents.
        std::memcpy(name, g_testing.name, size_t(g_testing.name[0]) + 1);
        return;
    }
    ContentsManager* contents = ContentsManager::Instance();
    set_pstring(name, general_prefs.library_name(prefs_offset::paper_library), 64);
    // An empty preference leaves the length byte at 0, and the contents manager's own item name is
    // used instead.
    if (name[0] == 0) contents->GetItemName(name, 7, 0);
    *volume = contents->paperLibrary.GetVRefNum();
    *folder = contents->paperLibrary.GetDirID();
}

// The caller gives up the block on each path. Until AddResource succeeds it is a plain handle and
// is freed here; from then on it belongs to the resource file and is released or deleted as a
// resource.
bool add_paper_to_library(Handle paper, ConstStringPtr name, bool select, bool ask) {
    if (paper == nullptr) return false;
    if (name == nullptr || name[0] == 0 || name[0] > kMostPaperName) {
        free_handle(paper);
        return false;
    }
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 file{};
    paper_library_location(&volume, &folder, file);
    const int16_t current = get_current_resource_file();
    const int16_t kept_open = working_paper_library_file();
    // The library is sought in three steps: the file already open, then an open from its location,
    // then a newly created file. An empty file name skips the last two and ends in the write
    // failure message.
    int16_t ref = kept_open;
    if (ref < 0 && file[0] != 0) ref = open_resource_file_at(volume, folder, file, fsRdWrPerm);
    if (ref < 0 && file[0] != 0 &&
        create_resource_file_at(file, volume, folder, kPaperLibraryType, kPaperLibraryCreator) == noErr)
        ref = open_resource_file_at(volume, folder, file, fsRdWrPerm);
    // Each exit after this point goes through finish. It closes the file only if this call opened
    // it, since the kept-open working library is still used by others, and restores the caller's
    // current resource file.
    auto finish = [&](bool stored) {
        if (ref >= 0 && ref != kept_open) close_resource_file(ref);
        set_current_resource_file(current);
        return stored;
    };
    if (ref < 0) {
        free_handle(paper);
        report_error(kPaperWriteFailed);
        return finish(false);
    }
    set_current_resource_file(ref);
    // The search covers the current file only, so a paper of the same name in another open
    // resource file is not taken for a duplicate.
    if (Handle old = get_current_file_named_resource(kPaperType, name)) {
        // With ask false the alert is not run at all and the old paper is replaced silently, which
        // start-up relies on.
        if (ask && run_alert(kReplacePaperAlert) == kKeepOldAnswer) {
            release_resource(old);
            free_handle(paper);
            return finish(false);
        }
        delete_resource(old);
    }
    const int16_t id = get_unused_resource_id(kPaperType);
    AddResource(paper, kPaperType, id, name);
    // The resource error is read straight after the call it concerns, because a later resource
    // call would overwrite it.
    if (get_resource_error() != noErr) {
        free_handle(paper);
        report_error(kPaperWriteFailed);
        return finish(false);
    }
    write_resource(paper);
    OSErr err = get_resource_error();
    // Writing the resource and updating the file can fail separately, so the error is fetched
    // again after the update.
    if (err == noErr) {
        update_resource_file(ref);
        err = get_resource_error();
    }
    if (err != noErr) {
        // The paper goes again, so that the file keeps what it held.
        delete_resource(paper);
        report_error(kPaperWriteFailed);
        return finish(false);
    }
    if (select) {
        current_paper_grain.colour_paper = 0;
        // The name becomes current only if a grain could be made from the record, so a paper that
        // fails to load does not lend its name to another grain. The record is still needed here
        // and is released afterwards.
        if (make_grain_from_record(paper, false)) {
            const size_t n = std::min<size_t>(name[0], kMostPaperName);
            current_paper_grain.paper_name[0] = uint8_t(n);
            std::memcpy(current_paper_grain.paper_name + 1, name + 1, n);
        }
    }
    release_resource(paper);
    return finish(true);
}

void refresh_paper_selector() {
    redraw_element(kElementCurrentPaper, false);
}

// The old test file is closed before its location is forgotten. The new one is only noted here,
// not opened, and a null name leaves set false, which sends later calls back to the contents
// manager.
void set_paper_library_for_testing(int16_t volume, int32_t folder, ConstStringPtr name) {
    if (g_testing_ref >= 0) close_resource_file(g_testing_ref);
    g_testing_ref = -1;
    g_testing = testing_location{};
    if (name == nullptr) return;
    g_testing.set = true;
    g_testing.volume = volume;
    g_testing.folder = folder;
    std::memcpy(g_testing.name, name, size_t(name[0]) + 1);
}

// A failed open of the test file leaves the number negative, so the next call tries again.
int16_t working_paper_library_file() {
    if (g_testing.set) {
        if (g_testing_ref < 0) {
            g_testing_ref =
                open_resource_file_at(g_testing.volume, g_testing.folder, g_testing.name, fsRdWrPerm);
        }
        return g_testing_ref;
    }
    return ContentsManager::Instance()->paperLibrary.GetRefNum();
}

namespace {

constexpr int16_t kCannotOpenLibrary = 14, kNoPapersInFile = 143;
constexpr ResType kModifiedType = four_cc("MODI");
constexpr ResType kPaperIconType = kPaperLibraryFacts.icon_type;
constexpr int16_t kIconSize = kPaperLibraryFacts.icon_size, kIconsMade = kPaperLibraryFacts.icons_made;

std::string folder_path(int16_t volume, int32_t folder) {
    char path[1024] = {};
    if (get_full_path(volume, folder, path) != noErr) return {};
    return path;
}

// Returns an empty string when the folder has no path. A slash is added only if the folder lacks
// one: "/a/b" with "X.PAP" gives "/a/b/X.PAP". The name's length is passed explicitly because a
// length-prefixed string need not end in a zero byte.
std::string file_path(int16_t volume, int32_t folder, ConstStringPtr name) {
    std::string path = folder_path(volume, folder);
    if (path.empty()) return {};
    if (path.back() != '/') path += '/';
    return path + std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

void report_cannot_open(ConstStringPtr name) {
    set_param_texts(nullptr, nullptr, nullptr, name);
    report_error(kCannotOpenLibrary);
}

// Closes the working library and opens it again from its path (after it was replaced).
int16_t reopen_working_library() {
    if (g_testing.set) {
        if (g_testing_ref >= 0) close_resource_file(g_testing_ref);
        g_testing_ref = -1;
        return working_paper_library_file();
    }
    ResourceFile& item = ContentsManager::Instance()->paperLibrary;
    int16_t volume = 0;
    int32_t folder = 0;
    Str255 name{};
    // Only the name goes on to Open; the volume and folder are filled because the location call
    // writes all three.
    paper_library_location(&volume, &folder, name);
    item.Close();
    if (item.Open(name, 2, kPaperLibraryType) != noErr) return -1;
    return item.GetRefNum();
}

// Any file number obtained earlier is stale after this, so callers must take the new one from
// reopen_working_library.
void close_working_library() {
    if (g_testing.set) {
        if (g_testing_ref >= 0) close_resource_file(g_testing_ref);
        g_testing_ref = -1;
        return;
    }
    ContentsManager::Instance()->paperLibrary.Close();
}

// Counts in the given file alone and leaves the caller's current file as it was, so it can be used
// between other resource calls.
bool file_has_resource(int16_t ref, ResType type) {
    const int16_t current = get_current_resource_file();
    set_current_resource_file(ref);
    const bool has = count_current_file_resources(type) > 0;
    set_current_resource_file(current);
    return has;
}

// The name of the working library's first paper, or of the current one when the library holds it.
bool paper_to_show(int16_t ref, StringPtr name) {
    const int16_t current = get_current_resource_file();
    set_current_resource_file(ref);
    // With loading off, the lookups find a paper without reading its data, as only its name is
    // wanted. The switch is global, so it must be on again before the function returns; that is
    // why there is a single exit.
    set_resource_load(false);
    // The type follows the colour flag, so open_paper_library has to set that flag before a paper
    // is chosen.
    const ResType type = current_paper_grain.colour_paper ? kColourPaperType : kPaperType;
    bool found = false;
    if (current_paper_grain.paper_name[0] > 0) {
        if (Handle h = get_current_file_named_resource(type, current_paper_grain.paper_name)) {
            std::memcpy(name, current_paper_grain.paper_name, size_t(current_paper_grain.paper_name[0]) + 1);
            release_resource(h);
            found = true;
        }
    }
    if (!found) {
        if (Handle h = get_current_file_indexed_resource(type, 1)) {
            int16_t id = 0;
            ResType got = 0;
            // A first paper without a name counts as not found, since papers are chosen by name.
            found = get_resource_info(h, &id, &got, name) && name[0] > 0;
            release_resource(h);
        }
    }
    set_resource_load(true);
    set_current_resource_file(current);
    return found;
}

} // namespace

bool is_outside_library_name(ConstStringPtr name) {
    if (!name || !is_single_component_name(name)) return false;
    // Character 0 is the length, so the text runs from 1 to name[0]. Control characters, DEL and
    // separators are refused: "a:b" fails at its second character. Bytes from 0x80 up pass.
    for (int i = 1; i <= name[0]; ++i) {
        const unsigned char c = name[i];
        if (c < 0x20 || c == 0x7F || c == '\\' || c == ':' || c == '/') return false;
    }
    return true;
}

bool open_paper_library(ConstStringPtr name, int16_t volume, int32_t folder) {
    if (!name || name[0] == 0) return false;
    int16_t work_volume = 0;
    int32_t work_folder = 0;
    Str255 work_name{};
    paper_library_location(&work_volume, &work_folder, work_name);
    // Volume, folder and name must all match for the request to mean the working library itself,
    // which is then used as it stands without a copy.
    const bool is_working = volume == work_volume && folder == work_folder && equal_pstrings(name, work_name);
    int16_t working = working_paper_library_file();
    if (is_working && working < 0) working = reopen_working_library();
    // Another file is opened for reading only, because it is merely inspected and copied.
    const int16_t ref = is_working ? working : open_resource_file_at(volume, folder, name, fsRdPerm);
    if (ref < 0) {
        report_cannot_open(name);
        return false;
    }
    const bool papers = file_has_resource(ref, kPaperType), colour = file_has_resource(ref, kColourPaperType);
    if (!papers && !colour) {
        // Only a file opened by this call is closed; the working library stays open even when it
        // has no papers.
        if (ref != working) close_resource_file(ref);
        report_error(kNoPapersInFile);
        return false;
    }
    if (ref != working) {
        std::string chosen;
        // The path has to be fetched while the file is still open, since it is looked up by the
        // file number.
        get_resource_file_path(ref, chosen);
        const std::string target = file_path(work_volume, work_folder, work_name);
        close_resource_file(ref);
        if (chosen.empty() || target.empty()) {
            report_cannot_open(name);
            return false;
        }
        if (chosen != target) {
            // The copy goes beside the working library first, so that a failed copy leaves it as it was.
            const std::string temporary = target + ".new";
            // copy_file refuses an existing destination, so a leftover temporary file is removed
            // first. The copy then sets the error code anew, so the outcome of that removal does
            // not count.
            std::error_code error;
            std::filesystem::remove(temporary, error);
            std::filesystem::copy_file(chosen, temporary, error);
            if (error || !std::filesystem::exists(temporary)) {
                std::filesystem::remove(temporary, error);
                report_cannot_open(name);
                return false;
            }
            // The working file is closed before the rename, since an open one would go on
            // referring to the old contents.
            close_working_library();
            std::filesystem::rename(temporary, target, error);
            if (error) std::filesystem::remove(temporary, error);
            const int16_t reopened = reopen_working_library();
            if (error || reopened < 0) {
                report_cannot_open(name);
                return false;
            }
            // The mark travels inside the file, so a library marked earlier is still known as
            // changed after being copied in.
            current_paper_grain.library_changed = file_has_resource(reopened, kModifiedType);
        }
    }
    // Eight-bit papers take precedence: a file with both types is treated as 8-bit, and only one
    // with colour papers alone sets the flag.
    current_paper_grain.colour_paper = !papers && colour;
    // This is the name of the chosen file, while the working file keeps its own name on disk. It
    // is cut so that the length byte and the text fit the field.
    const size_t n = std::min<size_t>(name[0], sizeof current_paper_grain.library_name - 1);
    current_paper_grain.library_name[0] = uint8_t(n);
    std::memcpy(current_paper_grain.library_name + 1, name + 1, n);
    return true;
}

void reload_paper_selector() {
    const int16_t ref = working_paper_library_file();
    Str255 name{};
    // The paper is chosen before the list is reloaded, because the reload picks its row by the
    // current paper name.
    if (ref >= 0 && paper_to_show(ref, name)) select_paper_with_controls(name);
    reload_paper_selector_items(current_paper_grain.paper_name);
    redraw_element(kElementCurrentPaper, false);
}

void refresh_paper_icons() {
    const int16_t ref = working_paper_library_file();
    if (ref < 0) return;
    const int16_t current = get_current_resource_file();
    set_current_resource_file(ref);
    // The limit applies to papers by index, so papers after the first ten get no icon here.
    const int16_t papers = std::min<int16_t>(count_current_file_resources(kPaperType), kIconsMade);
    for (int16_t i = 1; i <= papers; ++i) {
        // Only names and ids are needed for this comparison, so loading is off until both lookups
        // are done. It must be on again before load_paper reads the paper's data.
        set_resource_load(false);
        Handle paper = get_current_file_indexed_resource(kPaperType, i);
        Str255 name{};
        int16_t id = 0;
        ResType type = 0;
        const bool named = paper && get_resource_info(paper, &id, &type, name);
        if (paper) release_resource(paper);
        Handle icon = named ? get_current_file_resource(kPaperIconType, id) : nullptr;
        set_resource_load(true);
        if (!named) continue;
        if (icon) {
            Str255 icon_name{};
            int16_t icon_id = 0;
            (void)get_resource_info(icon, &icon_id, &type, icon_name);
            // An icon is matched by id and then by name. If the id has passed to a paper of
            // another name, the icon shows the wrong paper and is deleted and drawn again.
            if (equal_pstrings(icon_name, name)) {
                release_resource(icon);
                continue;
            }
            delete_resource(icon);
        }
        // The icon shows the paper as it loads, with the current adjustments.
        const bool loaded = load_paper(name);
        const Rect r{0, 0, kIconSize, kIconSize};
        const int32_t bytes = pixel_block_bytes(r);
        Handle block = loaded && bytes > 0 ? NewHandle(bytes) : nullptr;
        if (!block) continue;
        // The block is a Rect followed by 32-bit pixels row by row, 30 x 30 = 900 of them, so row
        // 2 starts at pixel 60.
        std::memcpy(*block, &r, sizeof r);
        auto* pixels = reinterpret_cast<uint32_t*>(*block + sizeof(Rect));
        // A row the grain cannot supply is filled with all bits set, so no uninitialised memory is
        // stored in the icon.
        for (int16_t row = 0; row < kIconSize; ++row)
            if (!get_grain_row_words(row, 0, kIconSize, pixels + row * kIconSize))
                std::fill(pixels + row * kIconSize, pixels + (row + 1) * kIconSize, 0xFFFFFFFFu);
        // The icon takes the paper's id and name, which is what lets the next refresh recognise it
        // and skip it.
        AddResource(block, kPaperIconType, id, name);
        if (get_resource_error() != noErr) {
            free_handle(block);
            continue;
        }
        write_resource(block);
        release_resource(block);
    }
    const int16_t icons = std::min<int16_t>(count_current_file_resources(kPaperIconType), kIconsMade);
    // The walk goes downwards because a deletion moves the later resources down by one. Going up,
    // deleting icon 3 would put the old icon 4 in its place and the loop would step over it.
    for (int16_t i = icons; i >= 1; --i) {
        set_resource_load(false);
        Handle icon = get_current_file_indexed_resource(kPaperIconType, i);
        int16_t id = 0;
        ResType type = 0;
        if (icon) (void)get_resource_info(icon, &id, &type, nullptr);
        Handle paper = icon ? get_current_file_resource(kPaperType, id) : nullptr;
        set_resource_load(true);
        if (!icon) continue;
        if (paper) {
            release_resource(paper);
            release_resource(icon);
        } else {
            delete_resource(icon);
        }
    }
    // The count keeps a second mark from being added. Only the presence of this resource is ever
    // tested here, so its four zero bytes carry nothing.
    if (current_paper_grain.library_changed && count_current_file_resources(kModifiedType) == 0) {
        if (Handle mark = NewHandleClear(4)) {
            AddResource(mark, kModifiedType, 1, reinterpret_cast<ConstStringPtr>(""));
            if (get_resource_error() == noErr) {
                write_resource(mark);
                release_resource(mark);
            } else {
                free_handle(mark);
            }
        }
    }
    // One update after both passes writes the added and removed icons together with the mark.
    update_resource_file(ref);
    set_current_resource_file(current);
}

// The order matters: the selector's list is read from the icons, and drawing icons loads one paper
// after another, so the paper to show is chosen last.
void after_paper_library_change() {
    refresh_paper_icons();
    reload_paper_selector();
}

bool open_paper_library_at_start(ConstStringPtr name, int16_t volume, int32_t folder) {
    // The first run finds no working library, or one without papers: it starts with the generated ones.
    const int16_t working = working_paper_library_file();
    if (working < 0 ||
        (!file_has_resource(working, kPaperType) && !file_has_resource(working, kColourPaperType))) {
        for (int32_t i = 0; i < generated_paper_count(); ++i) {
            Str255 paper{};
            set_pstring(paper, generated_paper_name(i));
            // Papers are added without a prompt and without becoming current. If there is no
            // library file yet, the first successful call creates it.
            if (Handle record = generated_paper_record(i)) add_paper_to_library(record, paper, false, false);
        }
        // The file may have just been created, so the working library is opened afresh before it
        // is examined below.
        reopen_working_library();
    }
    if (!open_paper_library(name, volume, folder)) return false;
    after_paper_library_change();
    return true;
}

Handle capture_paper_from_rect(canvas* doc, const Rect& area, int16_t crossfade) {
    IPictureDatabase* plane = doc ? slot_database(doc->image_plane) : nullptr;
    const int32_t rows = area.bottom - area.top, cols = area.right - area.left;
    if (!plane || rows < 2 || cols < 2) return nullptr;
    // The blend is held between 0 and half of each side. An area 100 wide and 60 high with a
    // crossfade of 40 gives k = min(40, 50, 30) = 30, and so a paper of 70 x 30.
    const int32_t k = std::max<int32_t>(0, std::min({int32_t(crossfade), cols / 2, rows / 2}));
    const int32_t out_cols = cols - k, out_rows = rows - k;
    // The paper record takes 16-bit sizes, so larger ones are refused before the casts further
    // down could wrap.
    if (out_cols > 0x7FFF || out_rows > 0x7FFF) return nullptr;
    std::vector<uint8_t> grey;
    std::vector<uint32_t> line;
    std::vector<int32_t> weight;
    try {
        // The buffer covers the whole rectangle, as the k columns and rows beyond the kept block
        // are the blend's source.
        grey.resize(size_t(rows) * size_t(cols));
        line.resize(size_t(cols));
        weight.resize(size_t(k));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    for (int32_t y = 0; y < rows; ++y) {
        plane->pb_get(int16_t(area.top + y), area.left, int16_t(cols), line.data());
        for (int32_t x = 0; x < cols; ++x) {
            const uint32_t p = line[size_t(x)];
            const uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            // The weights add up to 100 and the 50 rounds to nearest, so white stays 255: (25500 +
            // 50) / 100.
            grey[size_t(y) * cols + x] = uint8_t((r * 30 + g * 59 + b * 11 + 50) / 100);
        }
    }
    // Cosine-squared weights from 1.0 down toward 0 over the blend, in 16.16.
    constexpr int32_t kQuarterTurn = 102944;
    // The constant is pi / 2 in 16.16. For k = 4 the weights are about 1, 0.85, 0.5 and 0.15; with
    // k = 0 the loop does not run, so nothing is divided by zero.
    for (int32_t j = 0; j < k; ++j) {
        // Held in 64 bits because the square of 65536 does not fit in 32.
        const auto c = int64_t(std::lround(std::cos(double(j) * kQuarterTurn / k / 65536.0) * 65536.0));
        weight[size_t(j)] = j == 0 ? 1 << 16 : int32_t((c * c) >> 16);
    }
    // A full weight of 65536 replaces v by other, and a half weight of 32768 takes 100 and 200 to
    // 150.
    auto blend = [&](uint8_t& v, uint8_t other, int32_t w) {
        v = uint8_t(v + (((int32_t(other) - v) * w + 0x8000) >> 16));
    };
    // The first k columns take on the columns after the kept block, then the first k rows the rows after
    // it, so that the kept block wraps without a seam.
    for (int32_t y = 0; y < rows; ++y)
        for (int32_t j = 0; j < k; ++j)
            blend(grey[size_t(y) * cols + j], grey[size_t(y) * cols + cols - k + j], weight[size_t(j)]);
    // This pass runs over the already blended columns, so the corner is blended both ways. Row 0
    // becomes the row just after the kept block, which therefore follows on from its last row when
    // tiled.
    for (int32_t x = 0; x < cols; ++x)
        for (int32_t m = 0; m < k; ++m)
            blend(grey[size_t(m) * cols + x], grey[size_t(rows - k + m) * cols + x], weight[size_t(m)]);
    Handle record = new_paper_record(int16_t(out_cols), int16_t(out_rows));
    if (!record) return nullptr;
    auto* cells = reinterpret_cast<uint8_t*>(*record) + kPaperHeaderBytes;
    // Source rows are cols apart and paper rows out_cols apart, so each is copied separately and
    // the last k columns and rows are dropped.
    for (int32_t y = 0; y < out_rows; ++y)
        std::memcpy(cells + size_t(y) * out_cols, grey.data() + size_t(y) * cols, size_t(out_cols));
    return record;
}
