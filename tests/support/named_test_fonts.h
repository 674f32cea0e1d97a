#pragma once
// Fonts under names a test chooses, for tests that look fonts up by name and write names into records.
// Installed DejaVu faces are listed once more by a Fontconfig configuration of the test's own that renames
// them while scanning: "Alpha Sans" is DejaVu Sans, "Courier" DejaVu Sans Mono and "Gamma" DejaVu Serif;
// "Delta", "Epsilon" and "Zeta" are their bold faces, for tests that need more fonts.
// A test font set makes the program's font manager, over no core font list, so that a name it does not
// list is not found; fonts join it in the order the test adds them.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "DrawKit/font_manager.h"
#include "Platform/Tollix/tollix_face_cache.h"
#include "Platform/Tollix/tollix_font.h"

namespace testfonts {

struct alias {
    const char* name;
    const char* installed;
};
inline constexpr alias kAliases[] = {
    {"Alpha Sans", "DejaVu Sans"},           {"Courier", "DejaVu Sans Mono"},
    {"Gamma", "DejaVu Serif"},               {"Delta", "DejaVu Sans:style=Bold"},
    {"Epsilon", "DejaVu Sans Mono:style=Bold"}, {"Zeta", "DejaVu Serif:style=Bold"}};

// The renamed faces, listed once a process.
inline TFontList* renamed_font_list() {
    static TFontList* list = [] {
        namespace fs = std::filesystem;
        char pattern[] = "/tmp/gessary-test-fonts-XXXXXX";
        const char* dir = mkdtemp(pattern);
        if (dir == nullptr) return static_cast<TFontList*>(nullptr);
        const std::string conf = std::string(dir) + "/fonts.conf";
        std::ofstream out(conf);
        out << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n";
        out << "  <cachedir>" << dir << "/cache</cachedir>\n";
        for (const alias& a : kAliases) {
            TQXFaceInfo info;
            if (!TQXFaceCache::MatchPattern(a.installed, info)) continue;
            out << "  <dir>" << fs::path(info.file).parent_path().string() << "</dir>\n";
            out << "  <match target=\"scan\"><test name=\"file\"><string>" << info.file
                << "</string></test><edit name=\"fullname\" mode=\"assign\"><string>" << a.name
                << "</string></edit></match>\n";
        }
        out << "</fontconfig>\n";
        out.close();
        TQXFaceCache::SetConfigFile(conf.c_str());
        auto* made = new TFontList;
        TQXFaceCache::SetConfigFile(nullptr);
        std::error_code ignored;
        fs::remove_all(dir, ignored);
        return made;
    }();
    return list;
}

class font_set {
  public:
    font_set() : previous(font_manager) { font_manager = &manager; }
    ~font_set() { font_manager = previous; }
    font_set(const font_set&) = delete;
    font_set& operator=(const font_set&) = delete;

    // Lists the font of that name (one of kAliases) in the manager; null when it is not installed.
    CFont* add(const char* name) {
        TFontList* list = renamed_font_list();
        if (list == nullptr) return nullptr;
        TQXString255 wanted(name);
        for (int32_t i = 0; i < list->GetCount(); ++i)
            if (list->GetFonts()[i]->GetName().IsEqualNotCaseSensitive(wanted))
                return manager.FontFor(list->GetFonts()[i]);
        ADD_FAILURE() << "no test font named " << name;
        return nullptr;
    }

    FontManager manager{nullptr, nullptr};

  private:
    FontManager* previous;
};

} // namespace testfonts
