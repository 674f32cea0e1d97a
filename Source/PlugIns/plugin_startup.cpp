/*
 * Scans a folder for pairs of a resource file and a module and puts those that pass on the host's
 * plug-in lists. Each pair goes through the file checks, then the parsing of its 'PIPL', then a
 * trial load of the module, and the first of these to fail decides the refusal reason. Records are
 * collected during the scan and added to the lists only after it, so that the colour plug-in can
 * come first. lock_ai_plugin depends on that place and so has to run after loading.
 */
#include "PlugIns/plugin_startup.h"

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <utility>

#include "Controls/alerts.h"
#include "Controls/contents_manager.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_files.h"
#include "Platform/DAR32_14/dar_memory.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/PlugInHost/plugin_modules.h"
#include "PlugIns/suite_plugins.h"

namespace {

constexpr int16_t kPiplId = 16000;
constexpr size_t kMostProperties = 64;
constexpr char kResourceExtension[] = ".rsr";
constexpr char kModuleExtension[] = ".so";

// Messages of string list 1 naming a plug-in that was not loaded (^3).
constexpr int16_t kPluginDescriptionDamaged = 695;
constexpr int16_t kPluginFileUnsafe = 696;
constexpr int16_t kPluginModuleNotLoadable = 697;

// Reads without a bounds check; the caller makes sure that four bytes exist from at on.
uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// The text of a zero-terminated property, cut at its length.
std::string c_text(const std::vector<uint8_t>& b, size_t at, size_t length) {
    size_t n = 0;
    while (n < length && b[at + n] != 0)
        ++n;
    return std::string(b.begin() + long(at), b.begin() + long(at + n));
}

// A length-prefixed property, cut at its length.
std::string p_text(const std::vector<uint8_t>& b, size_t at, size_t length) {
    // length must be at least 1, or length - 1 would wrap around. Example: a length of 6 with a
    // count byte of 9 gives 5 characters, not 9.
    const size_t n = std::min<size_t>(b[at], length - 1);
    return std::string(b.begin() + long(at + 1), b.begin() + long(at + 1 + n));
}

std::vector<uint8_t> read_pipl(const std::string& path) {
    std::vector<uint8_t> bytes;
    const int16_t previous = get_current_resource_file();
    // Opening the file makes it the current one, which the lookup below reads from; the previous
    // file is made current again before the return. After a failed open the result is empty, which
    // read_plugin_properties refuses as too short.
    const int16_t ref = open_resource_file_path(path, fsRdPerm);
    if (ref == -1) return bytes;
    if (Handle h = get_current_file_resource(four_cc("PIPL"), kPiplId)) {
        const int32_t size = get_handle_size(h);
        if (size > 0) bytes.assign(*h, *h + size);
        release_resource(h);
    }
    close_resource_file(ref);
    set_current_resource_file(previous);
    return bytes;
}

bool usable(const std::string& path) {
    return check_plugin_file(path.c_str()) == plugin_file_state::usable;
}

// The module loads and has its entry point; it is let go again at once.
bool module_loads(const std::string& path) {
    plugin_module* module = load_plugin_module(path.c_str());
    const bool entry = plugin_module_entry(module) != nullptr;
    free_plugin_module(module);
    return entry;
}

void report_refusal(const plugin_refusal& refused) {
    // Indexed by plugin_refusal_reason, so the order must match that enum: damaged description,
    // unsafe file, module not loadable.
    static constexpr int16_t kMessages[] = {kPluginDescriptionDamaged, kPluginFileUnsafe,
                                            kPluginModuleNotLoadable};
    Str255 name;
    set_pstring(name, refused.file.c_str(), sizeof name);
    set_param_texts(nullptr, nullptr, nullptr, name);
    report_error(kMessages[size_t(refused.reason)]);
}

} // namespace

bool read_plugin_properties(const std::vector<uint8_t>& pipl, plugin_properties* out) {
    if (pipl.size() < 8 || be32(pipl, 0) != 0) return false;
    const uint32_t count = be32(pipl, 4);
    if (count > kMostProperties) return false;
    // Filled apart from out, which stays untouched when false is returned.
    plugin_properties found;
    bool suite = false, entry = false, kind = false, menu = false;
    size_t at = 8;
    for (uint32_t i = 0; i < count; ++i) {
        // at cannot pass the end, because the step at the bottom of the loop is capped, so this
        // subtraction does not wrap. A length of 5 steps 8 bytes, or just 5 when the data ends
        // there.
        if (pipl.size() - at < 16) return false;
        const uint32_t key = be32(pipl, at + 4), length = be32(pipl, at + 12);
        at += 16;
        if (length > pipl.size() - at) return false;
        if (key == four_cc("kind")) {
            suite = length >= 4 && be32(pipl, at) == four_cc("SPEA");
        } else if (key == four_cc("ckid") && length >= 2) {
            found.kind = int16_t(pipl[at] << 8 | pipl[at + 1]);
            kind = true;
        } else if (key == four_cc("name") && length >= 1) {
            found.name = p_text(pipl, at, length);
        } else if (key == four_cc("menu")) {
            if (length < 1) return false;
            found.menu_text = p_text(pipl, at, length);
            menu = true;
        } else if (key == four_cc("flgs")) {
            if (length < 4) return false;
            found.flags = be32(pipl, at);
        } else if (key == four_cc("plid")) {
            if (length < 2) return false;
            found.id = int16_t(pipl[at] << 8 | pipl[at + 1]);
        } else if (key == four_cc("catg")) {
            if (length < 1) return false;
            found.category = p_text(pipl, at, length);
        } else if (key == four_cc("modl")) {
            found.module_file = c_text(pipl, at, length);
        } else if (key == four_cc("entr")) {
            entry = c_text(pipl, at, length) == kPluginEntryName;
        }
        // Data is padded to four bytes; the padding of the last property may be missing.
        at += std::min<size_t>((size_t(length) + 3) & ~size_t(3), pipl.size() - at);
    }
    if (!suite || !entry || !kind || !is_single_component_name(found.module_file)) return false;
    // Tests for presence, not for emptiness: a 'menu' property with an empty text stays empty.
    if (!menu) found.menu_text = found.name;
    *out = found;
    return true;
}

int16_t load_plugins_from_folder(const std::string& folder, std::vector<plugin_refusal>* refusals) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // With error given, a folder that cannot be opened yields no items instead of an exception.
    for (const auto& item : std::filesystem::directory_iterator(folder, error))
        if (item.path().extension() == kResourceExtension) files.push_back(item.path());
    // Directory order is unspecified; sorting makes the order of the lists, and with it the menu
    // order and the choice among several colour plug-ins, the same in every run.
    std::sort(files.begin(), files.end());
    std::vector<plugin_refusal> refused;
    std::vector<suite_plugin*> colour, others;
    for (const auto& file : files) {
        const std::string resources = file.string(), stem = file.stem().string();
        // For Blur.rsr this is Blur.so in the same folder; the 'PIPL' has to name exactly that
        // file to be accepted below.
        const std::string module_file = stem + kModuleExtension, module = folder + "/" + module_file;
        auto refuse = [&](plugin_refusal_reason reason) {
            refused.push_back({file.filename().string(), reason});
        };
        if (!usable(resources) || !usable(module)) {
            refuse(plugin_refusal_reason::unsafe_file);
            continue;
        }
        plugin_properties properties;
        if (!read_plugin_properties(read_pipl(resources), &properties) ||
            properties.module_file != module_file) {
            refuse(plugin_refusal_reason::damaged_description);
            continue;
        }
        if (!module_loads(module)) {
            refuse(plugin_refusal_reason::module_not_loadable);
            continue;
        }
        suite_plugin* plugin =
            new_suite_plugin(module.c_str(), properties.name.c_str(), properties.menu_text.c_str());
        if (!plugin) continue;
        if (!set_plugin_resource_file(plugin, resources.c_str())) {
            dispose_suite_plugin(plugin);
            continue;
        }
        plugin->kind = properties.kind;
        plugin->flags = properties.flags;
        plugin->id = properties.id;
        set_pstring(plugin->category, properties.category.c_str(), sizeof plugin->category);
        (properties.kind == kColorPluginKind ? colour : others).push_back(plugin);
    }
    // One colour plug-in, at the front of the list; another one found is left out.
    for (size_t i = 1; i < colour.size(); ++i)
        dispose_suite_plugin(colour[i]);
    // The ones disposed of were not on a list yet; the first in file name order stays.
    if (!colour.empty()) colour.resize(1);
    int16_t added = 0;
    // Colour goes first and so becomes nth_suite_plugin(1) when the suite list was empty before.
    for (auto* list : {&colour, &others})
        for (suite_plugin* plugin : *list) {
            add_suite_plugin(plugin);
            // The layer and brush lists use the same link inside the record, so a plug-in can be
            // on one of them at most; its kind settles which.
            if (plugin->kind == kLayerPluginKind) add_layer_plugin(plugin);
            if (plugin->kind == kBrushPluginKind) add_brush_plugin(plugin);
            ++added;
        }
    for (const plugin_refusal& r : refused)
        report_refusal(r);
    if (refusals != nullptr) *refusals = std::move(refused);
    return added;
}

void load_plugins() {
    ContentsManager* contents = ContentsManager::Instance();
    FSSpec spec{};
    Str255 probe = "\x01x";
    const OSErr found =
        FSMakeFSSpec(contents->GetPlugInSupportVolume(), contents->GetPlugInSupportDirID(), probe, &spec);
    // The probe file need not exist: fnfErr still leaves spec filled in with the folder and the
    // name, and only the folder part of the path is kept.
    if (found != noErr && found != fnfErr) return; // no plug-in folder
    std::string path;
    if (!fsspec_to_path(spec, path)) return;
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return;
    load_plugins_from_folder(path.substr(0, slash));
}

void lock_ai_plugin() {
    // Cleared first, so that each early return leaves no colour plug-in set.
    color_plugin_number = 0;
    suite_plugin* first = nth_suite_plugin(1);
    if (first == nullptr || first->kind != kColorPluginKind) return;
    // send_plugin_selector takes the lock itself after the call; every result other than
    // kPluginCannotLoad counts as success here.
    if (send_plugin_selector(first, kSelectorLock, nullptr) == kPluginCannotLoad) return;
    color_plugin_number = 1;
}
