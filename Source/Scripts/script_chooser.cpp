#include "Scripts/script_chooser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "AppShell/current_script_library.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_modal_dialogs.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/DAR32_14/dar_volumes.h"
#include "Scripts/script_library.h"
#include "Scripts/script_list_view.h"
#include "Scripts/script_palette_controls.h"
#include "Scripts/script_player.h"
#include "Scripts/script_session.h"
#include "Selections/library_script_removal.h"

namespace {

constexpr int16_t kTitleStrings = 400;
constexpr int16_t kRecordingName = 533;
constexpr ResType kSessionSettingsType = four_cc("SESP");
// Items that act on the selected script: dimmed without one.
constexpr int16_t kActionItems[] = {kChooserChoose, kChooserDelete, kChooserInfo, kChooserExport};

void copy_name(unsigned char* to, const unsigned char* from, int limit) {
    const int n = std::min<int>(from[0], limit);
    to[0] = static_cast<unsigned char>(n);
    std::memcpy(to + 1, from + 1, static_cast<size_t>(n));
}

bool same_name(const unsigned char* a, const unsigned char* b) {
    return a[0] == b[0] && std::memcmp(a + 1, b + 1, a[0]) == 0;
}

// Runs f with the script resource file current and resources not loaded, restoring both after.
template <typename F> void in_script_file(F f) {
    int16_t file = -1;
    ResType first_type = 0, continuation_type = 0;
    chain_kind_storage(chain_kind_script, &file, &first_type, &continuation_type);
    if (file < 0) return;
    const int16_t saved = get_current_resource_file();
    set_current_resource_file(file);
    set_resource_load(false);
    f(file, first_type, continuation_type);
    set_resource_load(true);
    set_current_resource_file(saved);
}

void list_library(std::vector<script_choice>& out) {
    script_library* library = get_current_script_library();
    script_library_header h{};
    if (library == nullptr || !get_script_library_header(library, &h)) return;
    for (int16_t i = 0; i < static_cast<int16_t>(h.entry_count); ++i) {
        script_library_entry e{};
        if (!get_library_entry(library, i, &e) || e.date == 0) continue;
        script_choice c{};
        c.number = i;
        c.flags = e.flags;
        copy_name(c.name, e.name, 31);
        if (e.flags & entry_being_written) {
            Str255 shown{};
            get_indexed_pstring(shown, kMessageList, kRecordingName);
            if (shown[0] != 0) copy_name(c.name, shown, 63);
        }
        out.push_back(c);
    }
}

void list_resources(std::vector<script_choice>& out) {
    in_script_file([&](int16_t, ResType first_type, ResType) {
        const int16_t count = count_current_file_resources(first_type);
        for (int16_t i = 1; i <= count; ++i) {
            Handle h = get_current_file_indexed_resource(first_type, i);
            if (h == nullptr) continue;
            script_choice c{};
            ResType type = 0;
            Str255 name{};
            if (get_resource_info(h, &c.number, &type, name)) {
                copy_name(c.name, name, 63);
                out.push_back(c);
            }
            release_resource(h);
        }
    });
}

// The name a listed script is stored under: a library script being recorded is listed under another.
void stored_name(const script_choice& c, unsigned char* out) {
    script_library_entry entry{};
    script_library* library = get_current_script_library();
    if ((c.flags & entry_being_written) && library != nullptr && get_library_entry(library, c.number, &entry))
        copy_name(out, entry.name, 31);
    else
        copy_name(out, c.name, 63);
}

bool same_listing(const std::vector<script_choice>& a, const std::vector<script_choice>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const script_choice& x, const script_choice& y) {
                          return x.number == y.number && same_name(x.name, y.name);
                      });
}

struct chooser_state {
    modal_dialog* dialog;
    std::vector<script_choice> scripts;
    int selected = -1;

    void rebuild() {
        scripts = stored_scripts();
        selected = -1;
    }
    // The buttons follow the selection; a library script still being written cannot be acted on.
    void follow_selection() {
        const bool usable =
            selected >= 0 && !(scripts[static_cast<size_t>(selected)].flags & entry_being_written);
        for (int16_t item : kActionItems)
            set_dialog_enabled(dialog, item, usable);
        // The script a playback reads cannot be taken away under it.
        if (usable && script_read_by_playback(scripts[static_cast<size_t>(selected)].number))
            set_dialog_enabled(dialog, kChooserDelete, false);
        Str255 size{};
        if (selected >= 0) {
            const int32_t n = script_size(scripts[static_cast<size_t>(selected)].number);
            const int len = std::snprintf(reinterpret_cast<char*>(size + 1), 254, "%d", static_cast<int>(n));
            size[0] = static_cast<unsigned char>(std::clamp(len, 0, 254));
        }
        set_dialog_text(dialog, kChooserSize, size);
    }
    void select_named(const unsigned char* name) {
        selected = -1;
        for (size_t i = 0; i < scripts.size(); ++i)
            if (same_name(scripts[i].name, name)) selected = static_cast<int>(i);
    }
};

} // namespace

bool script_name_before(const unsigned char* a, const unsigned char* b) {
    const auto* sa = reinterpret_cast<const signed char*>(a + 1);
    const auto* sb = reinterpret_cast<const signed char*>(b + 1);
    return std::lexicographical_compare(sa, sa + a[0], sb, sb + b[0]);
}

std::vector<script_choice> stored_scripts() {
    std::vector<script_choice> out = scripts_in_storage_order();
    std::stable_sort(out.begin(), out.end(), [](const script_choice& a, const script_choice& b) {
        return script_name_before(a.name, b.name);
    });
    return out;
}

std::vector<script_choice> scripts_in_storage_order() {
    std::vector<script_choice> out;
    if (script_storage_kind == session_kind_resource_chain)
        list_resources(out);
    else
        list_library(out);
    return out;
}

int16_t first_stored_script() {
    const std::vector<script_choice> scripts = scripts_in_storage_order();
    return scripts.empty() ? -1 : scripts.front().number;
}

void delete_script(const unsigned char* name) {
    if (name == nullptr) return;
    if (script_storage_kind != session_kind_resource_chain) {
        script_library* library = get_current_script_library();
        const int16_t index = library != nullptr ? find_library_script(library, name) : -1;
        if (index >= 0 && index != listed_script && !script_read_by_playback(index))
            delete_library_script(library, index);
        return;
    }
    in_script_file([&](int16_t file, ResType first_type, ResType continuation_type) {
        Handle h = get_current_file_named_resource(first_type, name);
        if (h == nullptr) return;
        int16_t id = 0;
        ResType type = 0;
        Str255 found{};
        if (!get_resource_info(h, &id, &type, found) || script_read_by_playback(id)) {
            release_resource(h);
            return;
        }
        delete_resource(h);
        if (Handle settings = get_current_file_resource(kSessionSettingsType, id)) delete_resource(settings);
        for (int32_t next = id + 1; next <= INT16_MAX; ++next) {
            Handle more = get_current_file_resource(continuation_type, static_cast<int16_t>(next));
            if (more == nullptr) break;
            delete_resource(more);
        }
        update_resource_file(file);
    });
}

int16_t choose_script(int16_t button_text, int16_t title) {
    modal_dialog* dialog = open_modal_dialog(kChooserDialog);
    if (dialog == nullptr) {
        report_error(message_out_of_memory);
        return -1;
    }
    if (title == 157 || title == 158) get_indexed_pstring(dialog->title, kTitleStrings, title);
    if (button_text != -1) {
        Str255 text{};
        get_indexed_pstring(text, kMessageList, button_text);
        set_dialog_text(dialog, kChooserChoose, text);
    }
    chooser_state state{dialog, {}, -1};
    state.rebuild();
    state.follow_selection();
    int16_t result = -1;
    // Scripts added or removed, or another library, while the chooser was open: the selector follows.
    bool changed = false;
    for (;;) {
        const int16_t item = modal_dialog_hit(dialog);
        if (item == kChooserList || item == kChooserDoubleClick) {
            // The hit carries the name of the row clicked; a double click also chooses it.
            Str255 name{};
            get_dialog_text(dialog, item, name);
            state.select_named(name);
            state.follow_selection();
            if (item == kChooserList) continue;
        }
        if (item == kChooserChoose || item == kChooserDoubleClick) {
            if (state.selected >= 0) result = state.scripts[static_cast<size_t>(state.selected)].number;
            break;
        }
        if (item == kChooserCancel) break;
        if (item == kChooserInfo && state.selected >= 0) {
            Str255 name{};
            stored_name(state.scripts[static_cast<size_t>(state.selected)], name);
            show_script_info(name);
            continue;
        }
        if (item == kChooserExport && state.selected >= 0) {
            export_script_text(state.scripts[static_cast<size_t>(state.selected)].number);
            break;
        }
        if (item == kChooserImport) {
            const bool stay = import_text_script(&changed);
            if (script_library* library = get_current_script_library()) flush_volume(library->vRefNum);
            state.rebuild();
            if (!stay) break;
            state.follow_selection();
            continue;
        }
        if (item == kChooserLibrary) {
            changed |= choose_script_library_file();
            state.rebuild();
            state.follow_selection();
            continue;
        }
        if (item == kChooserDelete && state.selected >= 0) {
            const std::vector<script_choice> before = state.scripts;
            Str255 name{};
            stored_name(state.scripts[static_cast<size_t>(state.selected)], name);
            delete_script(name);
            if (script_library* library = get_current_script_library()) flush_volume(library->vRefNum);
            state.rebuild();
            changed |= !same_listing(before, state.scripts);
            state.follow_selection();
        }
    }
    close_modal_dialog(dialog);
    if (changed) refresh_script_selector();
    return result;
}
