#pragma once
// The process's one FreeType library and every font face opened through it, shared by the core library's
// fonts, the window layer's text and the Windows stand-in's text; font files are found through Fontconfig.
// A face stays open until the process ends, so a handle never dangles. FreeType faces are not safe to use
// from two threads at once: every call here takes the cache's lock, and code that works on a face's
// FreeType record itself holds TQXFaceLock while it does.
//
// This part is a library of its own (platform_tollix_fonts) below the window layer and the Windows
// stand-in, which the rest of the core library sits above.
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

struct FT_FaceRec_;
struct TQXFace; // one face of a font file, opened by FreeType

// Windows character sets a face can be listed under.
enum : uint8_t {
    kQXCharSetAnsi = 0,
    kQXCharSetDefault = 1, // in a request: any character set
    kQXCharSetSymbol = 2,
    kQXCharSetShiftJis = 128,
    kQXCharSetHangul = 129,
    kQXCharSetGb2312 = 134,
    kQXCharSetChineseBig5 = 136,
    kQXCharSetGreek = 161,
    kQXCharSetTurkish = 162,
    kQXCharSetVietnamese = 163,
    kQXCharSetHebrew = 177,
    kQXCharSetArabic = 178,
    kQXCharSetBaltic = 186,
    kQXCharSetRussian = 204,
    kQXCharSetThai = 222,
    kQXCharSetEastEurope = 238,
};

// A scalable face as Fontconfig lists it.
struct TQXFaceInfo {
    std::string file;
    int32_t index = 0;    // face index within the file
    std::string family;   // the first family name
    std::string style;    // the first style name
    std::string fullName; // Fontconfig's full name, else family and style ("Regular" and "Book" left out)
    std::string format;   // Fontconfig's font format ("TrueType", "CFF", "Type 1", ...)
    int32_t weight = 400; // 100 thin to 900 black, 400 regular, 700 bold
    bool italic = false;  // italic or oblique
    bool monospace = false;
    std::vector<uint8_t> charSets; // character sets whose language the face covers, the face's own first
};

// Holds the face cache's lock (recursive) for as long as it lives.
class TQXFaceLock {
  public:
    TQXFaceLock();

  private:
    std::unique_lock<std::recursive_mutex> fLock;
};

class TQXFaceCache {
  public:
    // The face at index of a font file, opened once; null when FreeType cannot read it.
    static TQXFace* OpenFace(const char* file, int32_t index);
    // Fontconfig's best match for a pattern such as "sans-serif" or "DejaVu Sans:bold", opened; null when
    // Fontconfig knows no font or the file cannot be read.
    static TQXFace* MatchFace(const char* pattern);
    // Fontconfig's best match for a pattern; false when there is none.
    static bool MatchPattern(const char* pattern, TQXFaceInfo& info);
    // Fontconfig's best scalable match for a family name taken as it stands (no pattern syntax), with
    // the configuration's substitutions; false when there is none.
    static bool MatchFamily(const char* family, TQXFaceInfo& info);
    // Every scalable face, sorted by family then style then file, each family name and style once.
    static std::vector<TQXFaceInfo> ListScalableFaces();
    // The Fontconfig configuration file read instead of the system's (null: the system's). Faces already
    // opened stay open. Tests point it at a configuration without fonts.
    static void SetConfigFile(const char* file);

    static const std::string& FileOf(const TQXFace* face);
    static int32_t IndexOf(const TQXFace* face);
    // The face's FreeType record; use it only while holding TQXFaceLock.
    static FT_FaceRec_* FreeTypeFace(TQXFace* face);
};
