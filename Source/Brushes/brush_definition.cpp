/*
 * Writes a brush variant as an XML brush definition and reads one back, both driven by a single
 * attribute table that ties a group and name to a field, a text form and a default. Writing walks
 * the table group by group. Reading runs in three steps: a parser is set up, its element callbacks
 * fill the variant in place and mark which attributes came, and a finishing step supplies defaults
 * for the rest. A hash over the brush type fields decides whether the result is accepted. Errors
 * from all paths meet in one shared log, which shows an alert only during a file read.
 */
#include "Brushes/brush_definition.h"

#include <expat.h>
#include <md5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "AppShell/xml_file_feed.h"
#include "Base/text_bytes.h"
#include "Brushes/brush_attribute_rows.h"
#include "Controls/alert_runs.h"
#include "Controls/alerts.h"
#include "Platform/DAR32_14/dar_alerts.h"
#include "Platform/DAR32_14/dar_pstring.h"
#include "Platform/DAR32_14/dar_resources.h"
#include "Platform/Tollix/tollix_file.h"

// Shared by file reads and by settings set by name. Reading a definition does not clear it, so
// errors add up until clear_definition_errors is called.
DefinitionErrorLog definition_errors;

void clear_definition_errors() {
    definition_errors = DefinitionErrorLog();
}

namespace {

constexpr const char* kRootName = "gessary-brush-definition";
// Begins the text that is hashed, so changing it would make the hashes in existing definitions
// stop matching.
constexpr const char* kHashLabel = "Gessary brush type";
constexpr float kDegreesToRadians = 0.017453292f;

// The position is the group number used in the attribute table and in kGroupErrors, and also the
// order in which groups are written. The three must be kept in step.
const char* const kGroupNames[12] = {
    "format-control-parameters",
    "brush-type-parameters",
    "physical-brush-parameters",
    "dab-application-parameters",
    "stroke-path-parameters",
    "color-parameters",
    "cloning-parameters",
    "well-parameters",
    "realtime-expression-parameters",
    "plugin-parameters",
    "interface-customization-parameters",
    "gessary-classic",
};
// The error of an attribute that its group does not have, by group.
const int16_t kGroupErrors[12] = {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 16};

struct NamedValue {
    int32_t value;
    const char* name;
};

// A set of values with names; the reader takes the first name that equals the text.
struct ValueSet {
    const NamedValue* items;
    int count;
    int16_t error;       // no name matched
    int16_t plugin_base; // 10 or 100 for the sets that carry plug-in numbers, else 0
    const char* unnamed; // what a value without a name is written as (null: the empty text)
};

// Works on true arrays only; given a pointer it would yield a wrong count without any complaint.
#define COUNT_OF(a) static_cast<int>(sizeof(a) / sizeof((a)[0]))

// The numbers are stored in variants and tested as ranges elsewhere: 0 to 3 are the computed dabs
// in write_definition, and the brush controls test further ranges. Renumbering would break both.
const NamedValue kDabTypes[] = {
    {0, "Circular"},
    {1, "SinglePixel"},
    {2, "StaticBristle"},
    {3, "Captured"},
    {4, "CamelHair"},
    {5, "Flat"},
    {6, "PaletteKnife"},
    {7, "BristleSpray"},
    {8, "Airbrush"},
    {9, "PixelAirbrush"},
    {10, "LineAirbrush"},
    {11, "Projection"},
    {12, "Rendered"},
    {13, "LiquidInkCamelHair"},
    {14, "LiquidInkFlat"},
    {15, "LiquidInkPaletteKnife"},
    {16, "LiquidInkBristleSpray"},
    {17, "LiquidInkAirbrush"},
    {18, "WaterColorCamelHair"},
    {19, "WaterColorFlat"},
    {20, "WaterColorPaletteKnife"},
    {21, "WaterColorBristleSpray"},
    {22, "WaterColorAirbrush"},
    {23, "DigitalOilTool"},
};
const NamedValue kBrushSources[] = {
    {0, "Color"},   {1, "Gradient"},        {2, "GradientRepeat"},
    {3, "Pattern"}, {4, "PatternWithMask"}, {5, "PatternOpacity"},
};
const NamedValue kStrokeTypes[] = {{0, "Single"}, {1, "Multi"}, {2, "Rake"}, {3, "ImageHose"}};
// Number 5 has no name. It is written as the plain text "5", which parse_value_set takes back for
// this set.
const NamedValue kPenTypes[] = {
    {1, "FlatOverwrite"},
    {2, "Opacity"},
    {3, "Subtractive"},
    {4, "GrainFlatOpacity"},
    {6, "GrainPenSubtractive"},
    {7, "GrainThresholdOverwrite"},
    {8, "GrainBandpassOpacity"},
    {9, "GrainBandpassSubtractive"},
    {10, "BandpassSubtractive"},
    {11, "CloneOpacity"},
    {12, "GrainCloneOpacity"},
    {13, "CloneFlatOverwrite"},
    {14, "GrainCloneBandpassOpacity"},
    {15, "Eraser"},
    {16, "MaskColorize"},
    {17, "Drop"},
    {18, "CloneDrop"},
    {19, "RemoveDensity"},
    {20, "IncreaseDensity"},
    {21, "GrainThresholdSubtractive"},
    {22, "GrainWetSubtractive"},
    {23, "WetRemoveDensity"},
    {24, "WetDiffuseSubtractive"},
    {25, "GrainDrop"},
    {26, "HardDrop"},
    {27, "HardGrainDrop"},
    {28, "Frisket"},
    {29, "FlatFrisket"},
    {30, "GrainBandpassOpacityMask"},
    {31, "GrainThresholdOverwriteMask"},
    {32, "GrainPenOpacityMask"},
    {33, "Linoleum"},
    {34, "GrainColorize"},
    {35, "GrainZizuduvOreSubtractive"},
    {36, "ZizuduvOreRemoveDensity"},
    {37, "ZizuduvOreDiffuseSubtractive"},
};
// Numbering starts at 1, so a liquid ink type of 0 has no name and write_definition replaces it by
// type 1.
const NamedValue kLiquidInkTypes[] = {
    {1, "InkPlusColor"},
    {2, "InkOnly"},
    {3, "ColorOnly"},
    {4, "SoftenInkPlusColor"},
    {5, "SoftenInkOnly"},
    {6, "SoftenColorOnly"},
    {7, "Resist"},
    {8, "Erase"},
    {9, "PresoftenedInkPlusColor"},
};
const NamedValue kProfiles[] = {
    {1, "Cusp"},       {2, "Cubic"},     {3, "Linear"},    {4, "Rounded"},
    {5, "WaterColor"}, {6, "Trapezoid"}, {7, "SoftRound"}, {8, "PointedRake"},
    {9, "FlatRake"},   {10, "Flat"},     {11, "Chisel"},   {12, "Wedge"},
};
const NamedValue kZDrawingTypes[] = {
    {0, "Default"}, {1, "Pen"}, {2, "PenLimit"}, {3, "PenGrain"}, {4, "PenOriginalLum"}, {5, "PenWeaving"}};
const NamedValue kColorVariabilityTypes[] = {{0, "HSV"}, {1, "RGB"}, {2, "Gradient"}, {3, "ColorSet"}};
const NamedValue kExpressionSources[] = {
    {1, "None"},    {2, "Velocity"}, {3, "Angle"}, {4, "Pressure"}, {5, "Wheel"},       {6, "Tilt"},
    {7, "Bearing"}, {8, "Rotation"}, {9, "Clone"}, {10, "Random"},  {11, "Sequential"},
};
const NamedValue kCloneTypes[] = {
    {0, "NoOffsetClone0"},    {1, "NormalClone1"},       {2, "RotateScaleClone2"},      {3, "ScaleClone2"},
    {4, "RotateClone2"},      {5, "RotateMirrorClone2"}, {6, "RotateScaleShearClone3"}, {7, "BilinearClone4"},
    {8, "PerspectiveClone4"},
};

const ValueSet kDabTypeSet = {kDabTypes, COUNT_OF(kDabTypes), 17, 0, nullptr};
const ValueSet kBrushSourceSet = {kBrushSources, COUNT_OF(kBrushSources), 20, 0, nullptr};
// The only two sets with plug-in numbers are this one and the pen types. They also use three error
// numbers each, here 21 to 23 and there 24 to 26, so those must stay free for them.
const ValueSet kStrokeTypeSet = {kStrokeTypes, COUNT_OF(kStrokeTypes), 21, 10, nullptr};
const ValueSet kPenTypeSet = {kPenTypes, COUNT_OF(kPenTypes), 24, 100, nullptr};
const ValueSet kLiquidInkSet = {kLiquidInkTypes, COUNT_OF(kLiquidInkTypes), 27, 0, "InkPlusColor"};
const ValueSet kProfileSet = {kProfiles, COUNT_OF(kProfiles), 32, 0, nullptr};
// What a definition without "oil-profile" reads as (SoftRound).
constexpr int32_t kAbsentOilProfile = 7;

// Tells write_definition whether a value would survive being written and read back by name.
bool named_value(const ValueSet& set, int64_t value) {
    for (int i = 0; i < set.count; ++i)
        if (set.items[i].value == value) return true;
    return false;
}

const ValueSet kZDrawingTypeSet = {kZDrawingTypes, COUNT_OF(kZDrawingTypes), 33, 0, nullptr};
const ValueSet kColorVariabilitySet = {kColorVariabilityTypes, COUNT_OF(kColorVariabilityTypes), 36, 0,
                                       nullptr};
const ValueSet kExpressionSet = {kExpressionSources, COUNT_OF(kExpressionSources), 37, 0, "None"};
const ValueSet kCloneTypeSet = {kCloneTypes, COUNT_OF(kCloneTypes), 38, 0, nullptr};

struct FlagName {
    uint32_t bit;
    const char* name;
};

// A flag set: its names in writing order, the bits it may hold and its pair of errors.
struct FlagSet {
    const FlagName* names;
    int count;
    int16_t unknown_error;
    int16_t separator_error;
};

const FlagName kDabFlagNames[] = {
    {0x1, "SinglePixel"},
    {0x2, "NewFormat"},
    {0x4, "PenPicture"},
    {0x8, "PenSpeckle"},
    {0x10, "PenStructuredClone"},
    {0x20, "SaveRestoreDamping"},
    {0x40, "SaveRestoreMouseParams"},
};
// Table order is the order of the names in the file, which is why 0x200000 can stand between 0x20
// and 0x40. Reading accepts the names in any order.
const FlagName kBehaviorFlagNames[] = {
    {0x1, "Grain"},
    {0x2, "BristleModel"},
    {0x4, "RandomGrainLookup"},
    {0x8, "SizeInvert"},
    {0x10, "RandomCloneLookup"},
    {0x20, "FullEdge"},
    {0x200000, "MultiColorBrush"},
    {0x40, "TwoDimensionalWell"},
    {0x80, "JitterInvert"},
    {0x100, "OpacityInvert"},
    {0x200, "GrainInvert"},
    {0x400, "ColorInvert"},
    {0x800, "AngleInvert"},
    {0x1000, "ResaturationInvert"},
    {0x2000, "BleedInvert"},
    {0x4000, "FeatureSizeInvert"},
    {0x8000, "FlowInvert"},
    {0x10000, "DepthInvert"},
    {0x20000, "Rank1Invert"},
    {0x40000, "Rank2Invert"},
    {0x80000, "Rank3Invert"},
};
const FlagName kPenControlFlagNames[] = {
    {0x200, "PluginFloater"}, {0x100, "PluginBrush"}, {0x2, "SaveColors"}, {0x1, "CurrentVariant"}};
const FlagName kZDrawingMaskNames[] = {
    {0x8, "Subtract"}, {0x4, "Invert"}, {0x2, "DrawDepth"}, {0x1, "DrawColor"}};
const FlagName kCloneFlagNames[] = {
    {0x1, "CloneObeySourceSelection"}, {0x2, "CloneCopySourceSelection"}, {0x4, "Clone4PtTiling"}};
const FlagName kBrushControlFlagNames[] = {
    {0x80000000, "SpacingSize"},
    {0x40000000, "MinSpacing"},
    {0x20000000, "BristlesNo"},
    {0x10000000, "DabLocPlacement"},
    {0x8000000, "CloneLocVar"},
    {0x4000000, "CloneLocTime"},
    {0x2000000, "RandBrushGrain"},
    {0x1000000, "RandCloneSrc"},
    {0x800000, "BristleThickness"},
    {0x400000, "BristleClumpiness"},
    {0x200000, "BristleHairScale"},
    {0x100000, "BristleScaleSize"},
    {0x80000, "RakeContactAngle"},
    {0x40000, "RakeBrushScale"},
    {0x20000, "RakeTurnAmount"},
    {0x10000, "RakeSpreadBristle"},
    {0x8000, "RakeSoftenBrEdge"},
    {0x4000, "Resaturation"},
    {0x2000, "Bleed"},
    {0x1000, "Dryout"},
    {0x800, "Diffusion"},
    {0x400, "WetFringe"},
    {0x200, "HCVar"},
    {0x100, "SCVar"},
    {0x80, "VCVar"},
    {0x40, "UseCloneColor"},
    {0x20, "NozzleScale"},
    {0x10, "UseBrushGrid"},
    {0x8, "AddToMask"},
    {0x4, "CloneType"},
    {0x2, "UseCloneSel"},
    {0x1, "CopyCloneSel"},
};
// Names are compared exactly, letter case included, so respelling one would make files that hold
// it report error 47.
const FlagName kBrushControlFlag2Names[] = {
    {0x80000000, "Size"},
    {0x40000000, "PlusMinusSize"},
    {0x20000000, "SizeStep"},
    {0x10000000, "Squeeze"},
    {0x8000000, "Angle"},
    {0x4000000, "AngRng"},
    {0x2000000, "AngStep"},
    {0x1000000, "4PointCloning"},
    {0x800000, "BrushLoading"},
    {0x400000, "Damping"},
    {0x200000, "ContinuousTimeDeposition"},
    {0x100000, "Source"},
    {0x80000, "MinSize"},
    {0x40000, "Feature"},
    {0x20000, "ImpastoDrawTo"},
    {0x10000, "ImpastoDrawMethod"},
    {0x8000, "ImpastoInvert"},
    {0x4000, "ImpastoNegativeDepth"},
    {0x2000, "ImpastoDepth"},
    {0x1000, "ImpastoSmoothing"},
    {0x800, "ImpastoPlow"},
    {0x400, "AirbrushSpread"},
    {0x200, "AitbrushFlow"},
    {0x100, "AirbrushMinFlow"},
};

const FlagSet kDabFlagSet = {kDabFlagNames, COUNT_OF(kDabFlagNames), 18, 19};
const FlagSet kBehaviorFlagSet = {kBehaviorFlagNames, COUNT_OF(kBehaviorFlagNames), 28, 29};
const FlagSet kPenControlFlagSet = {kPenControlFlagNames, COUNT_OF(kPenControlFlagNames), 30, 31};
const FlagSet kZDrawingMaskSet = {kZDrawingMaskNames, COUNT_OF(kZDrawingMaskNames), 34, 35};
const FlagSet kCloneFlagSet = {kCloneFlagNames, COUNT_OF(kCloneFlagNames), 39, 40};
const FlagSet kBrushControlFlagSet = {kBrushControlFlagNames, COUNT_OF(kBrushControlFlagNames), 45, 46};
const FlagSet kBrushControlFlag2Set = {kBrushControlFlag2Names, COUNT_OF(kBrushControlFlag2Names), 47, 48};

// Picks the branch in write_attribute_value and in read_attribute; a new form needs both, and the
// text one puts out must be text the other accepts.
enum class Form : uint8_t {
    int16,
    version, // a 16-bit integer written with the long format
    text,
    value_set,
    flags,
    real,
    degrees,
    boolean,
    colour,
    four_cc,
    hex44,
    hash,
    accentuation, // known, no field: ends the element's attributes
};

// What an absent attribute does.
enum class Absent : uint8_t { required, real, degrees, boolean, profile, oil_subtractive, keep };

// One table row. The index is the attribute's bit in the read state's present set, by which
// finish_definition_read finds what is missing, so it must be below kDefinitionAttributeCount to
// be recorded. A row whose written flag is false is still accepted when read.
struct Attribute {
    uint8_t group;
    const char* name;
    int16_t index;
    Form form;
    uint16_t offset;
    uint8_t width; // bytes of the field (text: its size with the length byte)
    const char* format;
    const ValueSet* set;
    const FlagSet* flags;
    Absent absent;
    float absent_value;
    bool written;
};

// Every attribute in writing order, written from the brush settings data (brush_attribute_rows.h).
#define ROW(g, n, i, form, field, fmt, values, flags, absent, d, written)                                   \
    {g, n, i, Form::form, static_cast<uint16_t>(offsetof(BrushVariant, field)), sizeof(BrushVariant::field), \
     fmt, values, flags, Absent::absent, d, written},
// Rows with no field behind them get offset and width 0, so the integer and float helpers must not
// be used on them.
#define NO_FIELD(g, n, i, form, fmt, values, flags, absent, d, written)                                     \
    {g, n, i, Form::form, 0, 0, fmt, values, flags, Absent::absent, d, written},
const Attribute kAttributes[] = {BRUSH_DEFINITION_ATTRIBUTES(ROW, NO_FIELD)};
#undef ROW
#undef NO_FIELD

uint8_t* field_at(BrushVariant* v, const Attribute& a) {
    return reinterpret_cast<uint8_t*>(v) + a.offset;
}

// Integer fields of any width, read and written as their own type.
int64_t get_int(const BrushVariant* v, const Attribute& a, bool is_signed) {
    // The signed choice matters for two and four bytes only: a two-byte 0xFFFF reads as -1 signed
    // and 65535 unsigned, while a single byte is always 0 to 255. Copying with memcpy avoids any
    // demand on the field's alignment.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(v) + a.offset;
    switch (a.width) {
    case 1:
        return p[0];
    case 2: {
        int16_t s;
        std::memcpy(&s, p, 2);
        return is_signed ? s : static_cast<uint16_t>(s);
    }
    // Any width other than 1 or 2 is taken as four bytes, so an integer row may not point at a
    // wider field and expect all of it.
    default: {
        int32_t s;
        std::memcpy(&s, p, 4);
        return is_signed ? s : static_cast<uint32_t>(s);
    }
    }
}

// Stores the low bytes of the value without a range check: 300 put in a one-byte field becomes 44.
void set_int(BrushVariant* v, const Attribute& a, int64_t value) {
    uint8_t* p = field_at(v, a);
    if (a.width == 1) {
        p[0] = static_cast<uint8_t>(value);
    } else if (a.width == 2) {
        const int16_t s = static_cast<int16_t>(value);
        std::memcpy(p, &s, 2);
    } else {
        const uint32_t s = static_cast<uint32_t>(value);
        std::memcpy(p, &s, 4);
    }
}

float get_float(const BrushVariant* v, const Attribute& a) {
    float f;
    std::memcpy(&f, reinterpret_cast<const uint8_t*>(v) + a.offset, 4);
    return f;
}

void set_float(BrushVariant* v, const Attribute& a, float f) {
    std::memcpy(field_at(v, a), &f, 4);
}

// Index 10 sets bit 2 of byte 1. An index outside the set is ignored rather than written past its
// end.
void set_present(DefinitionReadState* s, int index) {
    if (index >= 0 && index < kDefinitionAttributeCount) s->present[index >> 3] |= uint8_t(1u << (index & 7));
}

// Has no range check of its own; the caller must pass 0 to kDefinitionAttributeCount - 1.
bool is_present(const DefinitionReadState* s, int index) {
    return (s->present[index >> 3] >> (index & 7)) & 1;
}

// ---- Writing ----

void write_value_set(FILE* f, const ValueSet& set, int64_t value) {
    // A name wins over the number forms below, which serve only values missing from the table:
    // stroke type 13 becomes "Plugin-3", and so does pen type 103.
    for (int i = 0; i < set.count; ++i)
        if (set.items[i].value == value) {
            std::fputs(set.items[i].name, f);
            return;
        }
    if (set.plugin_base == 10) {
        std::fprintf(f, "Plugin-%d", static_cast<int>(value - 10));
    } else if (set.plugin_base == 100) {
        // A built-in method without a name is written as its number, which the reader takes back.
        if (value >= 100)
            std::fprintf(f, "Plugin-%d", static_cast<int>(value - 100));
        else
            std::fprintf(f, "%d", static_cast<int>(value));
    } else if (set.unnamed) {
        std::fputs(set.unnamed, f);
    }
}

// Joins the names with '|', as in "Grain|SizeInvert" for 0x9. Zero gives an empty text, which
// reads back as zero, and bits that have no name are left out.
void write_flags(FILE* f, const FlagSet& set, uint32_t value) {
    bool first = true;
    for (int i = 0; i < set.count; ++i)
        if (value & set.names[i].bit) {
            if (!first) std::fputc('|', f);
            std::fputs(set.names[i].name, f);
            first = false;
        }
}

void write_four_cc(FILE* f, uint32_t code) {
    uint8_t chars[4];
    for (int i = 0; i < 4; ++i) {
        uint8_t c = static_cast<uint8_t>(code >> (24 - 8 * i));
        // The first character is tested on the whole code, which comes to the same as testing its
        // top byte for 32 to 126. A code of 0 is therefore written as four spaces, the length
        // parse_four_cc insists on.
        if (i == 0 ? (code < 0x20000000 || code > 0x7EFFFFFF) : (c < 32 || c > 126)) c = ' ';
        chars[i] = c;
    }
    // Quotes and the like are written as XML escapes, so the reader still finds exactly four characters.
    write_xml_attribute_text(f, chars, 4);
}

void write_attribute_value(FILE* f, BrushVariant* v, const Attribute& a) {
    char buffer[64];
    switch (a.form) {
    case Form::int16:
        std::fprintf(f, "%d", static_cast<int>(get_int(v, a, true)));
        break;
    case Form::version:
        // The version written is 8 whatever the variant's own version_number, so the adjustment
        // for versions below 8 in finish_definition_read is not applied to a file written here.
        std::fprintf(f, "%ld", 8L);
        break;
    case Form::text: {
        const uint8_t* p = field_at(v, a);
        // The length byte is held to the room in the field, so a bad length cannot make the writer
        // run on into the next field.
        write_xml_attribute_text(f, p + 1, std::min<size_t>(p[0], a.width - 1));
        break;
    }
    case Form::value_set:
        write_value_set(f, *a.set, get_int(v, a, a.set != &kProfileSet));
        break;
    case Form::flags:
        write_flags(f, *a.flags, static_cast<uint32_t>(get_int(v, a, false)));
        break;
    case Form::real:
        format_definition_real(buffer, sizeof buffer, a.format, get_float(v, a));
        std::fputs(buffer, f);
        break;
    case Form::degrees:
        // Radians in the variant, degrees in the file; read_attribute turns them back.
        format_definition_real(buffer, sizeof buffer, a.format, get_float(v, a) * 180.0f / 3.1415927f);
        std::fputs(buffer, f);
        break;
    case Form::boolean:
        std::fputs(*field_at(v, a) ? "True" : "False", f);
        break;
    case Form::colour: {
        const uint32_t c = static_cast<uint32_t>(get_int(v, a, false));
        // The color is packed with red on top: 0xFF8000 is written as (255,128,0). Bits above the
        // low 24 are not written.
        std::fprintf(f, "(%d,%d,%d)", int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF));
        break;
    }
    case Form::four_cc:
        write_four_cc(f, static_cast<uint32_t>(get_int(v, a, false)));
        break;
    case Form::hex44: {
        const uint8_t* p = field_at(v, a);
        // Always 88 digits in capitals, which is exactly what parse_hex44 accepts.
        for (int i = 0; i < 44; ++i)
            std::fprintf(f, "%02X", p[i]);
        break;
    }
    case Form::hash: {
        char hash[33];
        brush_hash_text(*v, hash);
        std::fputs(hash, f);
        break;
    }
    case Form::accentuation:
        break;
    }
}

// ---- Reading value forms ----

int16_t parse_int16(const char* text, int64_t* out) {
    // Error 53 means the text is not a plain integer and 52 that it does not fit 16 bits. A minus
    // sign may lead, but a plus sign or a space is refused, and the result is left alone on any
    // error.
    const char* p = text;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    if (!*p) return 53;
    int64_t value = 0;
    for (; *p; ++p) {
        if (*p < '0' || *p > '9') return 53;
        // The cap keeps a long run of digits from overflowing, yet is still far enough out of
        // range to end in error 52.
        value = std::min<int64_t>(value * 10 + (*p - '0'), 1000000);
    }
    if (negative) value = -value;
    if (value < -32768 || value > 32767) return 52;
    *out = value;
    return 0;
}

int16_t parse_value_set(const char* text, const ValueSet& set, int64_t* out) {
    for (int i = 0; i < set.count; ++i)
        if (std::strcmp(text, set.items[i].name) == 0) {
            *out = set.items[i].value;
            return 0;
        }
    // "Plugin-3" reads as 13 for a stroke type and 103 for a pen type. Sets without plug-in
    // numbers skip all this and report their single error.
    if (set.plugin_base) {
        // Errors of these sets: error (not a number), error + 1 (out of range), error + 2 (no name).
        if (std::strncmp(text, "Plugin-", 7) == 0) {
            const char* p = text + 7;
            int64_t n = 0;
            if (!*p) return set.error;
            for (; *p; ++p) {
                if (*p < '0' || *p > '9') return set.error;
                n = std::min<int64_t>(n * 10 + (*p - '0'), 1000);
            }
            // Plugin-100 is still accepted; Plugin-101 is not.
            if (n > 100) return set.error + 1;
            *out = set.plugin_base + n;
            return 0;
        }
        // Accepts named methods by number as well: "2" and "Opacity" both give pen type 2. Numbers
        // outside 1 to 99 are out of range, since 100 and up belong to plug-ins.
        if (set.plugin_base == 100 && text[0] >= '0' && text[0] <= '9') {
            // The number of a built-in method that has no name (the writer's form for it).
            int64_t n = 0;
            for (const char* p = text; *p; ++p) {
                if (*p < '0' || *p > '9') return set.error;
                n = std::min<int64_t>(n * 10 + (*p - '0'), 1000);
            }
            if (n < 1 || n > 99) return set.error + 1;
            *out = n;
            return 0;
        }
        return set.error + 2;
    }
    return set.error;
}

// Reports its errors itself instead of returning one, and keeps the flags it did recognize:
// "Grain|Foo|SizeInvert" for the behavior flags reports error 28 once and gives 0x9.
uint32_t parse_flags(DefinitionReadState* s, const char* text, const FlagSet& set) {
    uint32_t value = 0;
    const char* p = text;
    if (!*p) return 0;
    for (;;) {
        char name[64];
        size_t n = 0;
        while ((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') ||
               *p == '-') {
            // A longer name is cut but scanned to its end. The cut form cannot match by accident,
            // because the table names are all shorter than 63 characters.
            if (n < sizeof name - 1) name[n++] = *p;
            ++p;
        }
        name[n] = 0;
        bool found = false;
        for (int i = 0; i < set.count; ++i)
            if (std::strcmp(name, set.names[i].name) == 0) {
                value |= set.names[i].bit;
                found = true;
                break;
            }
        if (!found) report_definition_error(s, set.unknown_error);
        if (*p == 0) break;
        if (*p != '|') {
            report_definition_error(s, set.separator_error);
            break;
        }
        // After a separator another name is expected, so a trailing '|' leads to an empty name and
        // the unknown flag error.
        ++p;
    }
    return value;
}

// Takes exactly three decimal components with no spaces: "(255,128,0)" gives 0xFF8000. Anything
// else, a component above 255 included, is error 49 and leaves the result untouched.
int16_t parse_colour(const char* text, uint32_t* out) {
    const char* p = text;
    if (*p++ != '(') return 49;
    uint32_t value = 0;
    for (int i = 0; i < 3; ++i) {
        int component = 0;
        int digits = 0;
        while (*p >= '0' && *p <= '9') {
            component = component * 10 + (*p - '0');
            // Stopping at the fourth digit also keeps the component from overflowing.
            if (++digits > 3) return 49;
            ++p;
        }
        if (digits == 0 || component > 255) return 49;
        value = (value << 8) | uint32_t(component);
        if (*p++ != (i == 2 ? ')' : ',')) return 49;
    }
    if (*p) return 49;
    *out = value;
    return 0;
}

int16_t parse_four_cc(const char* text, uint32_t* out) {
    uint32_t code = 0;
    for (int i = 0; i < 4; ++i) {
        const uint8_t c = static_cast<uint8_t>(text[i]);
        // The terminating zero of a short text fails this test too, so the loop never reads past
        // the end. Too short is thus error 43 and too long error 44.
        if (c < 32 || c > 126) return 43;
        code = (code << 8) | c;
    }
    if (text[4]) return 44;
    *out = code;
    return 0;
}

// Only capital letters count as digits, as the writer produces them; "ff" is refused.
int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int16_t parse_hex44(const char* text, uint8_t* out) {
    uint8_t bytes[44];
    // Decodes into a local buffer first, so a bad text leaves the field as it was. The high digit
    // is checked before the low one is read, which stops a text that ends early at its terminating
    // zero.
    for (int i = 0; i < 44; ++i) {
        const int hi = hex_digit(text[2 * i]);
        if (hi < 0) return 41;
        const int lo = hex_digit(text[2 * i + 1]);
        if (lo < 0) return 41;
        bytes[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    if (text[88]) return 42;
    std::memcpy(out, bytes, 44);
    return 0;
}

// Converts one attribute into its field. Most forms leave the field alone on an error; flags are
// the exception and store whatever was recognized.
void read_attribute(DefinitionReadState* s, const Attribute& a, const char* text) {
    BrushVariant* v = s->filled_variant;
    int16_t error = 0;
    switch (a.form) {
    case Form::int16:
    case Form::version: {
        int64_t value = 0;
        error = parse_int16(text, &value);
        if (!error) set_int(v, a, value);
        break;
    }
    case Form::text:
        store_xml_attribute_text(text, field_at(v, a), a.width);
        break;
    case Form::value_set: {
        int64_t value = 0;
        error = parse_value_set(text, *a.set, &value);
        if (!error) set_int(v, a, value);
        break;
    }
    case Form::flags:
        set_int(v, a, parse_flags(s, text, *a.flags));
        break;
    case Form::real:
    case Form::degrees: {
        float value = 0;
        error = parse_definition_real(text, &value);
        if (!error) set_float(v, a, a.form == Form::degrees ? value * kDegreesToRadians : value);
        break;
    }
    case Form::boolean:
        if (std::strcmp(text, "True") == 0)
            *field_at(v, a) = 1;
        else if (std::strcmp(text, "False") == 0)
            *field_at(v, a) = 0;
        else
            error = 5;
        break;
    case Form::colour: {
        uint32_t value = 0;
        error = parse_colour(text, &value);
        if (!error) set_int(v, a, value);
        break;
    }
    case Form::four_cc: {
        uint32_t value = 0;
        error = parse_four_cc(text, &value);
        if (!error) set_int(v, a, value);
        break;
    }
    case Form::hex44:
        error = parse_hex44(text, field_at(v, a));
        break;
    case Form::hash: {
        char hash[33];
        // The hash is taken over the variant as filled so far, so in a file this attribute has to
        // come after the fields brush_hash_text covers. A mismatch is not reported as an error; it
        // only clears hash_matched, which makes read_definition answer false.
        brush_hash_text(*v, hash);
        v->hash_matched = std::strcmp(hash, text) == 0;
        break;
    }
    case Form::accentuation:
        break;
    }
    if (error) report_definition_error(s, error);
    // Marked even when the text was bad: the error has been reported, and finish_definition_read
    // should not take the attribute for a missing one.
    set_present(s, a.index);
}

// Stops the parse at any document type declaration: no entity is ever declared, expanded or loaded.
void refuse_doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    auto* s = static_cast<DefinitionReadState*>(data);
    // XML_FALSE makes the stop final; with XML_TRUE the parser would only be suspended and could
    // be resumed.
    if (s && s->parser) XML_StopParser(s->parser, XML_FALSE);
}

// Ends the parse in the same way should an entity declaration be reached.
void refuse_entity(void* data, const XML_Char*, int, const XML_Char*, int, const XML_Char*, const XML_Char*,
                   const XML_Char*, const XML_Char*) {
    auto* s = static_cast<DefinitionReadState*>(data);
    if (s && s->parser) XML_StopParser(s->parser, XML_FALSE);
}

} // namespace

// Attribute values are escaped so that any name reads back as it was. Characters XML cannot carry at
// all (control characters other than tab, line feed and return) become spaces.
void write_xml_attribute_text(FILE* f, const uint8_t* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        const uint8_t c = text[i];
        switch (c) {
        case '&':
            std::fputs("&amp;", f);
            break;
        case '<':
            std::fputs("&lt;", f);
            break;
        case '>':
            std::fputs("&gt;", f);
            break;
        case '"':
            std::fputs("&quot;", f);
            break;
        case '\'':
            std::fputs("&apos;", f);
            break;
        // An XML parser turns a raw tab or line break inside an attribute value into a space, so
        // these three are written as character references to come back unchanged.
        case '\t':
            std::fputs("&#9;", f);
            break;
        case '\n':
            std::fputs("&#10;", f);
            break;
        case '\r':
            std::fputs("&#13;", f);
            break;
        default:
            // Characters above ASCII as references: they read back whatever encoding the parser assumes.
            if (c >= 0x80)
                std::fprintf(f, "&#%d;", c);
            else
                std::fputc(c < 0x20 || c == 0x7F ? ' ' : c, f);
            break;
        }
    }
}

// The parser hands attribute values over as UTF-8; fields keep the stored (Latin-1) character set.
// The text is cut to fit its field.
void store_xml_attribute_text(const char* text, uint8_t* field, size_t field_size) {
    // Fills a length-prefixed field: at most field_size - 1 characters after the length byte. The
    // field must have room for at least that byte, and its size should not exceed 256, as the
    // length is one byte.
    size_t n = 0;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    while (*p && n < field_size - 1) {
        uint32_t c = *p++;
        if (c >= 0x80) {
            if ((c & 0xE0) == 0xC0 && (*p & 0xC0) == 0x80) {
                // Two-byte sequences cover the whole upper half of Latin-1: C3 A9 becomes 0xE9.
                // Those that decode above 0xFF are turned into '?' below.
                c = ((c & 0x1F) << 6) | (*p++ & 0x3F);
            } else {
                // Skipping the continuation bytes makes a longer sequence count as one '?', not
                // one for each byte.
                while ((*p & 0xC0) == 0x80)
                    ++p; // a character outside the stored set
                c = '?';
            }
            if (c > 0xFF) c = '?';
        }
        field[1 + n++] = static_cast<uint8_t>(c);
    }
    field[0] = static_cast<uint8_t>(n);
    // Clears the rest of the field so that nothing of a longer earlier text stays behind the new
    // one.
    std::memset(field + 1 + n, 0, field_size - 1 - n);
}

void format_definition_real(char* out, size_t size, const char* format, float value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, static_cast<double>(value));
    const char* p = buffer;
    while (*p == ' ')
        ++p;
    std::string_view text(p);
    size_t end = text.size();
    const size_t point = text.find('.');
    if (point != std::string_view::npos) {
        // The digit right after the point is kept even when it is zero; a text without a point is
        // not trimmed at all.
        while (end > point + 2 && text[end - 1] == '0')
            --end;
    }
    const size_t n = std::min(end, size - 1);
    std::memcpy(out, p, n);
    out[n] = 0;
}

// A parser of its own, so the result does not depend on the locale's decimal sign. Error 51 means
// malformed and 50 out of range; the output is set only on success. "-12.5" gives -12.5 and "5E-1"
// gives 0.5.
int16_t parse_definition_real(const char* text, float* out) {
    const char* p = text;
    bool negative = false;
    if (*p == '-') {
        negative = true;
        ++p;
    }
    if (!*p) return 51;
    double value = 0;
    double step = 0.1;
    bool point = false;
    int digits = 0;
    for (; *p && *p != 'E' && *p != 'e'; ++p) {
        if (*p == '.') {
            if (point) return 51;
            point = true;
        } else if (*p >= '0' && *p <= '9') {
            if (point) {
                // Each digit after the point weighs a tenth of the one before: in "0.25" the 2
                // adds 0.2 and the 5 adds 0.05.
                value += (*p - '0') * step;
                step *= 0.1;
            } else {
                value = value * 10 + (*p - '0');
            }
            ++digits;
        } else {
            return 51;
        }
    }
    if (negative) value = -value;
    if (*p) {
        // An exponent needs a number in front, so "E5" is malformed.
        if (digits == 0) return 51;
        ++p;
        bool divide = false;
        if (*p == '-') {
            divide = true;
            ++p;
        }
        if (!*p) return 51;
        int exponent = 0;
        for (; *p; ++p) {
            if (*p < '0' || *p > '9') return 51;
            // Capped so that a long exponent cannot overflow the int; anything above 35 is refused
            // just below.
            exponent = std::min(exponent * 10 + (*p - '0'), 1000);
        }
        if (exponent > 35) return 50;
        // A positive exponent multiplies: 1E2 is a hundred.
        for (int i = 0; i < exponent; ++i)
            value = divide ? value / 10 : value * 10;
    }
    const float result = static_cast<float>(value);
    // The exponent limit alone does not bound the result: "9999E35" passes it but is too large for
    // a float, and ends here as error 50.
    if (!std::isfinite(result)) return 50;
    *out = result;
    return 0;
}

// Eight fields, in this order and printed as signed decimals, make up the hashed text. Adding,
// dropping or reordering one changes the hash of existing definitions. Size, opacity and the other
// settings are not covered, so they can differ without a mismatch.
void brush_hash_text(const BrushVariant& v, char out[33]) {
    char text[256];
    const int n = std::snprintf(
        text, sizeof text, "%s %d %d %d %d %d %d %d %d", kHashLabel, static_cast<int>(v.dab_type),
        static_cast<int>(static_cast<int32_t>(v.dab_flags)), static_cast<int>(v.brush_source),
        static_cast<int>(v.stroke_type), static_cast<int>(v.pen_type), static_cast<int>(v.liquid_ink_type),
        static_cast<int>(static_cast<int32_t>(v.behavior_flags)),
        static_cast<int>(static_cast<int32_t>(v.pen_control_flags)));
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, reinterpret_cast<const uint8_t*>(text), static_cast<size_t>(n));
    uint8_t digest[16];
    MD5Final(digest, &context);
    static const char kHex[] = "0123456789ABCDEF";
    for (int i = 0; i < 16; ++i) {
        // Capitals matter, because read_attribute compares the hash text exactly.
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 15];
    }
    out[32] = 0;
}

// Logs an error and, during a file read, also shows it in an alert with the file name and
// position. Number 0 stands for an error of the XML parser itself. In both cases the state is
// marked invalid for the rest of the read.
void report_definition_error(DefinitionReadState* s, int16_t n) {
    DefinitionErrorLog& log = definition_errors;
    if (log.count == 0) log.first = n;
    if (log.count < 16) log.codes[log.count] = n;
    // Counts on past the 16 codes that are kept, because set_variant_setting recognizes a failure
    // by the rise of this count.
    ++log.count;
    log.last = n;
    // Outside a file read (settings set by name) there is nothing to show.
    if (!s || !s->parser) {
        if (s) {
            s->valid = false;
            s->error_seen = true;
        }
        return;
    }
    s->valid = false;
    s->error_seen = true;

    long line = 0;
    long column = 0;
    int code = 0;
    if (s->parser) {
        line = static_cast<long>(XML_GetCurrentLineNumber(s->parser));
        column = static_cast<long>(XML_GetCurrentColumnNumber(s->parser));
        code = static_cast<int>(XML_GetErrorCode(s->parser));
    }
    char format[256];
    string_list_text(format, sizeof format, kDefinitionErrorList, 1);
    char line_text[32];
    char column_text[32];
    std::snprintf(line_text, sizeof line_text, "%ld", line);
    std::snprintf(column_text, sizeof column_text, "%ld", column);
    // The first text: the list's format with the file name, the line and the column put in its ^0..^2.
    Str255 name_p, line_p, column_p, detail_p;
    set_pstring(name_p, s->file_name);
    set_pstring(line_p, line_text);
    set_pstring(column_p, column_text);
    set_param_texts(name_p, line_p, column_p, nullptr);
    // Expanded into a string now, because the next set_param_texts call replaces the texts that ^0
    // to ^2 stand for.
    const std::string first = expand_param_texts(format, std::strlen(format));
    char detail[256];
    // For the parser's own errors the detail is picked by expat's error code from a separate list.
    if (n == 0)
        string_list_text(detail, sizeof detail, kParserErrorList, static_cast<int16_t>(code));
    else
        string_list_text(detail, sizeof detail, kDefinitionErrorList, n);
    Str255 first_p;
    set_pstring(first_p, first.c_str());
    set_pstring(detail_p, detail);
    set_param_texts(first_p, detail_p, nullptr, nullptr);
    run_error_alert(kDefinitionErrorAlert);
}

// Tracks where the parser stands: depth 0 is outside the root, 1 inside it and 2 inside a group.
// All settings are attributes of the group tags, so the work is done here and text between tags is
// not needed.
void definition_start_element(void* data, const char* name, const char** attributes) {
    auto* s = static_cast<DefinitionReadState*>(data);
    if (!s) return;
    // Inside a skipped element only the nesting is counted, so that the matching end tag can be
    // told from the inner ones.
    if (s->skipped_depth > 0) {
        ++s->skipped_depth;
        return;
    }
    if (s->element_depth == 0) {
        // Any other root leaves the depth at 0. No group is then recognized, the read stays
        // invalid, and finish_definition_read reports error 4.
        if (std::strcmp(name, kRootName) == 0) s->element_depth = 1;
        return;
    }
    if (s->element_depth >= 2) {
        // Elements inside a group are not read; their end tags are counted apart from the group's.
        s->skipped_depth = 1;
        return;
    }
    int group = -1;
    for (int i = 0; i < 12; ++i)
        if (std::strcmp(name, kGroupNames[i]) == 0) group = i;
    if (group < 0) {
        // An unknown group is passed over with all it contains and is not an error.
        s->skipped_depth = 1;
        return;
    }
    // An error reported earlier in the read keeps it invalid: later groups do not clear it.
    if (!s->error_seen) s->valid = true;
    s->group_index = static_cast<int16_t>(group);
    s->element_depth = 2;
    // Expat hands over name and value in turn, ended by a null name. They are handled in the
    // file's order, which the hash check relies on.
    for (const char** pair = attributes; pair && pair[0]; pair += 2) {
        const Attribute* found = nullptr;
        for (const Attribute& a : kAttributes)
            if (a.group == group && std::strcmp(a.name, pair[0]) == 0) {
                found = &a;
                break;
            }
        if (!found) {
            // An unknown attribute makes the read invalid, but the remaining ones are still read,
            // so one pass can report several errors.
            report_definition_error(s, kGroupErrors[group]);
            continue;
        }
        // Whatever follows this attribute in the same tag is ignored without an error.
        if (found->form == Form::accentuation) break;
        s->attribute_index = found->index;
        read_attribute(s, *found, pair[1] ? pair[1] : "");
    }
}

void definition_end_element(void* data, const char*) {
    auto* s = static_cast<DefinitionReadState*>(data);
    if (!s) return;
    // Must undo exactly what the start callback did, skipped elements first; otherwise the end of
    // an inner element would close its group.
    if (s->skipped_depth > 0) {
        --s->skipped_depth;
        return;
    }
    if (s->element_depth > 0) --s->element_depth;
}

// Sets one setting from text, using the same table and parsers as a file read. Answers 0 on
// success, the last error number on failure and -1 when no attribute has the name. The group is
// not asked for, so the first row with the name is taken; the hash cannot be set this way.
int16_t set_variant_setting(BrushVariant* variant, const char* attribute, const char* value) {
    for (const Attribute& a : kAttributes) {
        if (std::strcmp(a.name, attribute) != 0 || a.form == Form::hash || a.form == Form::accentuation)
            continue;
        DefinitionReadState state;
        state.filled_variant = variant;
        // The count is compared, not the last error, since the same error number may already be
        // there from before.
        const int before = definition_errors.count;
        read_attribute(&state, a, value ? value : "");
        return definition_errors.count == before ? 0 : definition_errors.last;
    }
    return -1;
}

// Refuses a variant whose hash did not match. Plug-in data that the brush type and flags do not
// use is cleared in this variant itself, not only in the file, so a write can change the object.
bool BrushVariant::write_definition(FILE* f, bool embedded) {
    if (!hash_matched || !f) return false;
    const bool computed = dab_type >= 0 && dab_type <= 3;
    if (!(computed && (pen_control_flags & pen_control_plugin_floater))) {
        std::memset(pf_identifier, 0, sizeof pf_identifier);
        pf_res_type = 0;
        std::memset(pf_private_data, 0, sizeof pf_private_data);
    }
    if (!(computed && (pen_control_flags & pen_control_plugin_brush))) {
        std::memset(identifier, 0, sizeof identifier);
        res_type = 0;
        std::memset(private_data, 0, sizeof private_data);
    }
    // Values that have no name are written as ones that read back differently (an unnamed liquid ink type
    // as the first type, an unnamed oils profile not at all): the definition, and its hash, are written with
    // the values they read back as.
    BrushVariant written = *this;
    if (!named_value(kLiquidInkSet, written.liquid_ink_type))
        written.liquid_ink_type = kLiquidInkTypes[0].value;
    if (!named_value(kProfileSet, written.oil_profile)) written.oil_profile = kAbsentOilProfile;
    // An XML declaration may stand only at the very start of a document, so it is left out when
    // the definition is embedded in another one.
    if (!embedded) std::fputs("<?xml version=\"1.0\"?>\n", f);
    std::fputs("<!-- Gessary 9 Brush Definition -->\n", f);
    std::fprintf(f, "<%s>\n", kRootName);
    const int count = COUNT_OF(kAttributes);
    for (int group = 0; group < 12; ++group) {
        std::fprintf(f, "\t<%s", kGroupNames[group]);
        int last = -1;
        // The start tag stays open while its attributes are written, and its '>' follows the last
        // written row. Each group therefore needs at least one row with the written flag set.
        for (int i = 0; i < count; ++i)
            if (kAttributes[i].group == group && kAttributes[i].written) last = i;
        for (int i = 0; i < count; ++i) {
            const Attribute& a = kAttributes[i];
            if (a.group != group || !a.written) continue;
            std::fprintf(f, "\n\t\t%s=\"", a.name);
            write_attribute_value(f, &written, a);
            std::fputc('"', f);
            if (i == last) std::fputc('>', f);
        }
        std::fprintf(f, "\n\t</%s>\n", kGroupNames[group]);
    }
    std::fprintf(f, "</%s>\n", kRootName);
    // The stream's error flag stays set once a write has failed, so this one check covers the
    // writes above.
    return std::ferror(f) == 0;
}

bool BrushVariant::begin_definition_read(DefinitionReadState* s, const char* file_name,
                                         XML_ParserStruct* parser) {
    // Given a parser, it leaves the handlers and encoding as they are and only points the user
    // data at the new state. Without one it makes and equips its own.
    if (!parser) {
        // Naming the encoding here overrides what the document declares. Expat still delivers
        // UTF-8, which store_xml_attribute_text converts back.
        parser = XML_ParserCreate("ISO-8859-1");
        if (!parser) return false;
        definition_read_marker = 0;
        // Needs definition_reader set beforehand, as read_definition does; otherwise the size is
        // taken as 0.
        definition_size = definition_reader
                              ? static_cast<uint64_t>(std::max<int64_t>(0, definition_reader->GetLength()))
                              : 0;
        definition_read_pos = 0;
        XML_SetElementHandler(parser, definition_start_element, definition_end_element);
        // No entity is declared or loaded: a document type declaration ends the read as a parser error.
        XML_SetParamEntityParsing(parser, XML_PARAM_ENTITY_PARSING_NEVER);
        XML_SetStartDoctypeDeclHandler(parser, refuse_doctype);
        XML_SetEntityDeclHandler(parser, refuse_entity);
    }
    definition_parser = parser;
    s->parser = parser;
    // The callbacks get this pointer on each call, so the state has to outlive the parsing.
    XML_SetUserData(parser, s);
    std::snprintf(s->file_name, sizeof s->file_name, "%s", file_name ? file_name : "");
    std::memset(s->present, 0, sizeof s->present);
    s->element_depth = 0;
    s->skipped_depth = 0;
    // Starts as false and turns true at the first known group, so an empty or foreign document is
    // never taken for a definition.
    s->valid = false;
    s->error_seen = false;
    s->filled_variant = this;
    return true;
}

// Call it once the whole document is parsed. It fills in the attributes that did not come, each by
// its row's absent rule, and answers false for an invalid read or a missing required one. Defaults
// set before a required one is found missing stay in the variant.
bool BrushVariant::finish_definition_read(DefinitionReadState* s) {
    if (!s->valid) {
        report_definition_error(s, 4);
        return false;
    }
    for (int index = 0; index < kDefinitionAttributeCount; ++index) {
        if (is_present(s, index)) continue;
        const Attribute* a = nullptr;
        for (const Attribute& candidate : kAttributes)
            if (candidate.index == index) a = &candidate;
        if (!a) continue; // indices no attribute carries
        switch (a->absent) {
        case Absent::required:
            show_message_alert(kMissingSettingList, kMissingSettingMessage);
            return false;
        case Absent::real:
            set_float(this, *a, a->absent_value);
            break;
        case Absent::degrees:
            // Defaults of angles are given in degrees in the table, like the text in the file.
            set_float(this, *a, a->absent_value * kDegreesToRadians);
            break;
        case Absent::boolean:
            *field_at(this, *a) = a->absent_value != 0;
            break;
        case Absent::profile:
            set_int(this, *a, static_cast<int64_t>(a->absent_value));
            break;
        // Only its own field: oil_dirty_mode keeps the value read (or its own default).
        case Absent::oil_subtractive:
            oil_subtractive = 0;
            break;
        case Absent::keep:
            break;
        }
    }
    // Comes after the defaults, so it judges final values. The three dab types are the flat ones
    // (5, 14 and 19): in a definition below version 8 an angle expression of None is turned into
    // bearing.
    if (version_number < 8 && (dab_type == 5 || dab_type == 14 || dab_type == 19) &&
        angle_animator == expr_none)
        angle_animator = expr_bearing;
    return true;
}

// Fills this variant in place, so a false answer can leave it partly changed. True needs a
// complete parse, no reported error, all required attributes and a matching hash.
bool BrushVariant::read_definition(TQXFile* file, const char* file_name) {
    if (!file) return false;
    // A file that was already open is left open for its owner; only one opened here is closed at
    // the end.
    const bool opened_here = !file->IsOpen();
    if (opened_here) {
        file->SetPermission(1);
        if (file->Open() != 0) return false;
    }
    // Set before begin_definition_read, which takes the file's length from it.
    definition_reader = file;
    DefinitionReadState state;
    bool result = false;
    if (begin_definition_read(&state, file_name, nullptr)) {
        XML_Parser parser = definition_parser;
        XmlFeedProgress progress;
        const XmlFeedResult fed = feed_xml_file(parser, file, definition_size, &progress);
        definition_read_pos = static_cast<uint32_t>(progress.bytes_fed);
        definition_chunk_length = progress.last_chunk;
        const bool parsed = fed == XmlFeedResult::parsed;
        if (fed == XmlFeedResult::read_failed || fed == XmlFeedResult::parse_failed)
            report_definition_error(&state, 0);
        // A document that did not parse is never taken, whatever an earlier read left in hash_matched.
        if (parsed && finish_definition_read(&state)) result = hash_matched != 0;
        // Also keeps write_definition from saving a variant that was filled only in part.
        if (!parsed) hash_matched = 0;
        // Freed only after the last possible report, since report_definition_error asks the parser
        // for line, column and error code.
        XML_ParserFree(parser);
        definition_parser = nullptr;
    }
    definition_reader = nullptr;
    if (opened_here) file->Close();
    return result;
}
