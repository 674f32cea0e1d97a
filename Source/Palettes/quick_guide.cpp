/*
 * Turns a card or palette number into a page name from a string list and loads that page into the
 * guide's browser area. One guide is made on demand and shared by the click handling and the help
 * route. Topic and page replace each other: setting one clears the other before the page is shown.
 * Folder, base address and browser area are cached once found, while a failed lookup is tried
 * again on the next call. The route accepts an address only when it resolves to an existing file
 * inside that same folder.
 */
#include "Palettes/quick_guide.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "AppShell/document_menus.h"
#include "AppShell/help_pages.h"
#include "AppShell/web_view.h"
#include "Controls/file_location_path.h"
#include "Palettes/browser_area.h"
#include "Palettes/palette_obj.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"
#include "Platform/Tollix/tollix_string.h"

const char kHelpRoutePrefix[] = "gessary://help/";

namespace {

constexpr int16_t kHelpFolderItem = 7, kQuickGuideFolderItem = 12;
constexpr size_t kRestCapacity = 255;
constexpr int16_t kFirstPaletteWithoutPage = 6;

std::unique_ptr<CQuickGuide> g_guide;
bool g_route_registered = false;

std::string list_text(int16_t list, int16_t item) {
    Str255 s{};
    // The first byte holds the length, so the text starts one byte later. The zeroed buffer reads
    // as an empty string if nothing is filled in.
    get_indexed_pstring(s, list, item);
    return std::string(reinterpret_cast<const char*>(s) + 1, s[0]);
}

bool ends_with_html(const std::string& name) {
    std::string lower(name);
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which
    // plain char can give for non-ASCII letters.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    auto ends = [&](const char* suffix) {
        const size_t n = std::strlen(suffix);
        // The name must be longer than the suffix, so "a.htm" passes and a bare ".htm" does not.
        return lower.size() > n && lower.compare(lower.size() - n, n, suffix) == 0;
    };
    return ends(".htm") || ends(".html");
}

} // namespace

CQuickGuide::CQuickGuide() {
    show_page();
}

const std::string& CQuickGuide::folder() {
    if (folder_.empty()) {
        const std::string help = list_text(kHelpFolderList, kHelpFolderItem),
                          guide = list_text(kHelpFolderList, kQuickGuideFolderItem);
        if (help.empty() || guide.empty()) return folder_;
        // The trailing separator lets show_page and help_route_target append a page name directly.
        const std::string relative = help + TQXFile::fgSeparator + guide + TQXFile::fgSeparator;
        TQXString1023 path;
        if (!make_app_folder_path(relative.c_str(), path)) return folder_;
        folder_ = path.StrGet();
        std::replace(folder_.begin(), folder_.end(), '\\', '/');
    }
    return folder_;
}

const std::string& CQuickGuide::base_url() {
    if (base_url_.empty() && !folder().empty()) {
        // "file:///" and the absolute path without its own leading slash.
        const std::string& f = folder();
        base_url_ = "file:///" + (f[0] == '/' ? f.substr(1) : f);
    }
    return base_url_;
}

browser_object* CQuickGuide::browser() {
    if (browser_) return browser_;
    std::vector<score_card_object*>& cards = palette_card_list();
    if (size_t(kQuickGuideCard) >= cards.size() || !cards[kQuickGuideCard]) return nullptr;
    score_card_object* card = cards[kQuickGuideCard];
    palette_obj* first = card->children;
    // The children form a ring, so the walk ends on coming back to the first one; a null link ends
    // it too.
    for (palette_obj* o = first; o;) {
        if (o->kind == palette_kind_browser) {
            browser_ = static_cast<browser_object*>(o);
            break;
        }
        o = o->next;
        if (o == first) break;
    }
    return browser_;
}

void CQuickGuide::show_page() {
    std::string name;
    if (topic >= 1) name = list_text(kHelpTopicList, topic);
    // Read second, so a page overrides a topic. This is why set_topic must zero the page.
    if (page >= 1) name = list_text(kHelpPaletteList, page);
    const std::string& base = base_url();
    if (base.empty() || name.empty()) return;
    browser_object* area = browser();
    if (!area) return;
    (void)area->set_url((base + name).c_str());
}

void CQuickGuide::set_page(int16_t n) {
    // Unlike set_topic, this does not look at follow.
    if (n == page) return;
    page = n;
    topic = 0;
    show_page();
}

void CQuickGuide::set_topic(int16_t n) {
    // With follow at 0 one call is swallowed and following resumes. From topic 7, after
    // open_full_help, set_topic(9) keeps 7 and a second set_topic(9) shows 9.
    if (n != topic && follow) {
        topic = n;
        page = 0;
        show_page();
    }
    follow = 1;
}

void CQuickGuide::follow_click(const score_card_object* card, int16_t palette_id) {
    if (card)
        set_topic(card->card_index);
    else if (palette_id < kFirstPaletteWithoutPage)
        set_page(palette_id);
}

void CQuickGuide::enable_browser(bool redraw) {
    if (browser_object* area = browser()) area->SetEnabled(true, redraw);
}

void CQuickGuide::disable_browser(bool hide) {
    browser_object* area = browser();
    if (!area) return;
    if (hide)
        area->show(false);
    else
        area->SetEnabled(false, true);
}

void CQuickGuide::open_full_help() {
    follow = 0;
    show_help_document(kHelpFolderList, kFullHelpDocument);
}

CQuickGuide* get_quick_guide() {
    if (!g_guide) {
        // The route goes in first, because the constructor may load a page at once.
        register_help_route();
        g_guide = std::make_unique<CQuickGuide>();
    }
    return g_guide.get();
}

void quick_guide_more_help(CQuickGuide* guide) {
    if (guide) guide->open_full_help();
}

void quick_guide_forget_browser(const browser_object* area) {
    // Uses g_guide directly, since get_quick_guide would make a guide just to forget an area.
    if (g_guide) g_guide->forget_browser(area);
}

void reset_quick_guide() {
    g_guide.reset();
}

void register_help_route() {
    // The web views drop their route table when the last of them goes: the first view made after that
    // finds the route gone.
    if (g_route_registered && CWebControl::ObjectCount() > 1) return;
    CWebUrlHandler route{};
    // The structure starts zeroed and the copy stops one byte short, so the prefix stays
    // terminated.
    std::strncpy(route.prefix, kHelpRoutePrefix, sizeof route.prefix - 1);
    route.handler = help_route_handler;
    CWebControl::AddUrlHandlers(&route, 1);
    g_route_registered = true;
}

std::string help_route_target(const char* url) {
    const size_t prefix = std::strlen(kHelpRoutePrefix);
    // An address that is only the prefix is refused here, so rest has a first character to test
    // below.
    if (!url || std::strlen(url) <= prefix) return {};
    const std::string rest(url + prefix, strnlen(url + prefix, kRestCapacity));
    // A plain page name of the help folder, nothing that could climb out of it or be decoded into
    // something else.
    if (rest.find("..") != std::string::npos || rest[0] == '/' || rest.find('\\') != std::string::npos ||
        rest.find(':') != std::string::npos || rest.find('%') != std::string::npos || !ends_with_html(rest))
        return {};
    CQuickGuide& guide = *get_quick_guide();
    const std::string& folder = guide.folder();
    if (folder.empty()) return {};
    std::error_code error;
    // Both paths are resolved, symbolic links included, so a link in the folder is judged by where
    // it leads.
    const std::filesystem::path base = std::filesystem::weakly_canonical(folder, error);
    if (error) return {};
    const std::filesystem::path file = std::filesystem::weakly_canonical(base / rest, error);
    if (error || !std::filesystem::is_regular_file(file, error)) return {};
    const std::string b = base.string(), f = file.string();
    // A matching prefix is not enough: with base "/a/help", "/a/helpers/x.htm" also starts with
    // it, but the next character is "e" and not "/", so it is refused.
    if (f.compare(0, b.size(), b) != 0 || (f.size() > b.size() && f[b.size()] != '/' && b.back() != '/'))
        return {};
    return guide.base_url() + rest;
}

int help_route_handler(const char* url) {
    const std::string target = help_route_target(url);
    if (!target.empty()) open_url_in_browser(target.c_str());
    return 1;
}
