#include "Platform/Tollix/tollix_face_cache.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

struct TQXFace {
    std::string file;
    int32_t index = 0;
    FT_Face face = nullptr;
};

namespace {

std::recursive_mutex& cache_mutex() {
    static std::recursive_mutex* m = new std::recursive_mutex;
    return *m;
}

void release_fontconfig();
std::vector<TQXFaceInfo> list_scalable_faces();

// Held for the life of the process: faces are handed out as plain pointers, and text may be drawn while
// static objects are being destroyed.
struct face_cache {
    FT_Library library = nullptr;
    bool library_tried = false;
    std::map<std::pair<std::string, int32_t>, std::unique_ptr<TQXFace>> faces;
    std::string config_file;
    FcConfig* config = nullptr;
    bool config_loaded = false;
    // The scalable faces of the configuration, listed once: the font menus ask for each font in turn.
    std::vector<TQXFaceInfo> listed;
    bool listed_made = false;

    FT_Library freetype() {
        if (!library_tried) {
            library_tried = true;
            if (FT_Init_FreeType(&library) != 0) library = nullptr;
        }
        return library;
    }

    // The Fontconfig configuration with its fonts, loaded once (again after SetConfigFile).
    FcConfig* fontconfig() {
        if (config_loaded) return config;
        config_loaded = true;
        static const bool release_registered = std::atexit(release_fontconfig) == 0;
        (void)release_registered;
        if (config_file.empty()) {
            config = FcInitLoadConfigAndFonts();
            return config;
        }
        config = FcConfigCreate();
        if (!config) return nullptr;
        if (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(config_file.c_str()), FcTrue) ||
            !FcConfigBuildFonts(config)) {
            FcConfigDestroy(config);
            config = nullptr;
        }
        return config;
    }
};

face_cache& cache() {
    static face_cache* c = new face_cache;
    return *c;
}

// Fontconfig's configuration holds memory that only its mapped cache files point to; it is given back at
// exit so that the leak checker of the test builds sees none. A later match loads it again.
void release_fontconfig() {
    TQXFaceLock lock;
    face_cache& c = cache();
    if (c.config) FcConfigDestroy(c.config);
    c.config = nullptr;
    c.config_loaded = false;
}

std::string pattern_string(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) == FcResultMatch && value)
        return reinterpret_cast<const char*>(value);
    return {};
}

// The character sets a face is listed under, from the languages it covers. CJK sets come first: a face
// that covers Japanese is a Japanese face even though it also covers English.
std::vector<uint8_t> char_sets_of(FcPattern* pattern) {
    static const struct {
        const char* lang;
        uint8_t set;
    } table[] = {
        {"ja", kQXCharSetShiftJis},       {"ko", kQXCharSetHangul}, {"zh-cn", kQXCharSetGb2312},
        {"zh-tw", kQXCharSetChineseBig5}, {"en", kQXCharSetAnsi},   {"cs", kQXCharSetEastEurope},
        {"ru", kQXCharSetRussian},        {"el", kQXCharSetGreek},  {"tr", kQXCharSetTurkish},
        {"he", kQXCharSetHebrew},         {"ar", kQXCharSetArabic}, {"lt", kQXCharSetBaltic},
        {"vi", kQXCharSetVietnamese},     {"th", kQXCharSetThai},
    };
    std::vector<uint8_t> sets;
    FcLangSet* langs = nullptr;
    if (FcPatternGetLangSet(pattern, FC_LANG, 0, &langs) == FcResultMatch && langs)
        for (const auto& entry : table)
            if (FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>(entry.lang)) == FcLangEqual)
                sets.push_back(entry.set);
    if (sets.empty()) sets.push_back(kQXCharSetSymbol); // covers no language: a symbol or pi font
    return sets;
}

std::string full_name_of(FcPattern* pattern, const std::string& family, const std::string& style) {
    std::string full = pattern_string(pattern, FC_FULLNAME);
    if (!full.empty()) return full;
    if (style.empty() || style == "Regular" || style == "Book") return family;
    return family + " " + style;
}

TQXFaceInfo info_of(FcPattern* font) {
    TQXFaceInfo info;
    info.file = pattern_string(font, FC_FILE);
    info.family = pattern_string(font, FC_FAMILY);
    int value = 0;
    info.index = FcPatternGetInteger(font, FC_INDEX, 0, &value) == FcResultMatch ? value : 0;
    info.style = pattern_string(font, FC_STYLE);
    info.fullName = full_name_of(font, info.family, info.style);
    info.format = pattern_string(font, FC_FONTFORMAT);
    double weight = 0;
    if (FcPatternGetInteger(font, FC_WEIGHT, 0, &value) == FcResultMatch)
        info.weight = FcWeightToOpenType(value);
    else if (FcPatternGetDouble(font, FC_WEIGHT, 0, &weight) == FcResultMatch)
        info.weight = static_cast<int32_t>(FcWeightToOpenTypeDouble(weight) + 0.5);
    if (FcPatternGetInteger(font, FC_SLANT, 0, &value) == FcResultMatch)
        info.italic = value != FC_SLANT_ROMAN;
    if (FcPatternGetInteger(font, FC_SPACING, 0, &value) == FcResultMatch) info.monospace = value >= FC_MONO;
    info.charSets = char_sets_of(font);
    return info;
}

// Fontconfig's match for a pattern, which this takes over.
bool match(FcPattern* pattern, TQXFaceInfo& info) {
    FcConfig* config = cache().fontconfig();
    bool found = false;
    if (config && pattern) {
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* font = FcFontMatch(config, pattern, &result)) {
            info = info_of(font);
            found = !info.file.empty();
            FcPatternDestroy(font);
        }
    }
    if (pattern) FcPatternDestroy(pattern);
    return found;
}

} // namespace

TQXFaceLock::TQXFaceLock() : fLock(cache_mutex()) {}

TQXFace* TQXFaceCache::OpenFace(const char* file, int32_t index) {
    if (!file || !*file || index < 0) return nullptr;
    TQXFaceLock lock;
    face_cache& c = cache();
    auto key = std::make_pair(std::string(file), index);
    auto it = c.faces.find(key);
    if (it != c.faces.end()) return it->second.get();
    FT_Library library = c.freetype();
    FT_Face face = nullptr;
    // A file that cannot be read is remembered as such (a null entry), so it is not read again each time.
    if (!library || FT_New_Face(library, file, index, &face) != 0) face = nullptr;
    // A face without a Unicode table (a symbol font) answers through its own first table.
    if (face && !face->charmap && face->num_charmaps > 0) FT_Set_Charmap(face, face->charmaps[0]);
    std::unique_ptr<TQXFace> entry;
    if (face) {
        entry = std::make_unique<TQXFace>();
        entry->file = file;
        entry->index = index;
        entry->face = face;
    }
    return c.faces.emplace(key, std::move(entry)).first->second.get();
}

TQXFace* TQXFaceCache::MatchFace(const char* pattern) {
    TQXFaceLock lock;
    TQXFaceInfo info;
    if (!MatchPattern(pattern, info)) return nullptr;
    return OpenFace(info.file.c_str(), info.index);
}

bool TQXFaceCache::MatchPattern(const char* pattern, TQXFaceInfo& info) {
    if (!pattern) return false;
    TQXFaceLock lock;
    return match(FcNameParse(reinterpret_cast<const FcChar8*>(pattern)), info);
}

bool TQXFaceCache::MatchFamily(const char* family, TQXFaceInfo& info) {
    if (!family) return false;
    TQXFaceLock lock;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return false;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    return match(pattern, info);
}

std::vector<TQXFaceInfo> TQXFaceCache::ListScalableFaces() {
    TQXFaceLock lock;
    face_cache& c = cache();
    if (!c.listed_made) {
        c.listed = list_scalable_faces();
        c.listed_made = true;
    }
    return c.listed;
}

namespace {

std::vector<TQXFaceInfo> list_scalable_faces() {
    std::vector<TQXFaceInfo> faces;
    FcConfig* config = cache().fontconfig();
    if (!config) return faces;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects =
        FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, FC_INDEX, FC_FONTFORMAT, FC_LANG,
                         FC_SCALABLE, FC_WEIGHT, FC_SLANT, FC_SPACING, nullptr);
    FcFontSet* set = pattern && objects ? FcFontList(config, pattern, objects) : nullptr;
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcPattern* font = set->fonts[i];
            FcBool scalable = FcFalse;
            if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) continue;
            TQXFaceInfo info = info_of(font);
            if (info.file.empty() || info.family.empty()) continue;
            faces.push_back(std::move(info));
        }
        FcFontSetDestroy(set);
    }
    if (objects) FcObjectSetDestroy(objects);
    if (pattern) FcPatternDestroy(pattern);
    std::sort(faces.begin(), faces.end(), [](const TQXFaceInfo& a, const TQXFaceInfo& b) {
        return std::tie(a.family, a.style, a.file, a.index) < std::tie(b.family, b.style, b.file, b.index);
    });
    // The same family and style from a second file (another format or folder) is left out.
    faces.erase(std::unique(faces.begin(), faces.end(),
                            [](const TQXFaceInfo& a, const TQXFaceInfo& b) {
                                return a.family == b.family && a.style == b.style;
                            }),
                faces.end());
    return faces;
}

} // namespace

void TQXFaceCache::SetConfigFile(const char* file) {
    TQXFaceLock lock;
    face_cache& c = cache();
    if (c.config) FcConfigDestroy(c.config);
    c.config = nullptr;
    c.config_loaded = false;
    c.listed.clear();
    c.listed_made = false;
    c.config_file = file ? file : "";
}

const std::string& TQXFaceCache::FileOf(const TQXFace* face) {
    return face->file;
}

int32_t TQXFaceCache::IndexOf(const TQXFace* face) {
    return face->index;
}

FT_FaceRec_* TQXFaceCache::FreeTypeFace(TQXFace* face) {
    return face ? face->face : nullptr;
}
