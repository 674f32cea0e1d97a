#pragma once
// Commands that the buttons of custom palettes run: make a library item current (paper, pattern,
// gradient, weave, nozzle, look, brush variant), play a script of a script library, or run a menu command
// by its GUID text. A command writes itself as lines of text and is made again from its first line, the
// class key, by the command factory.
#include <iosfwd>
#include <map>
#include <string>

#include "Controls/alpha_blit.h"
#include "Platform/DAR32_14/dar_types.h"

class palette_obj;
class CDropDownListControl;

class CCommand {
  public:
    virtual ~CCommand() = default;
    // True when it was carried out.
    virtual bool Run() = 0;
    // One line: the class key of the object's class.
    virtual void Write(std::ostream& out) const;
    // The lines after the class key; false when the stream failed on them.
    virtual bool Read(std::istream& in);
    // The class key ("class " and the qualified class name); empty for the abstract classes.
    virtual const char* ClassKey() const { return ""; }
};

class CCustomPalCommand : public CCommand {
  public:
    CCustomPalCommand() = default;
    // Length-prefixed texts; null ones are empty. Texts are cut to 63 characters.
    CCustomPalCommand(ConstStringPtr name, ConstStringPtr label);
    ~CCustomPalCommand() override;
    CCustomPalCommand(const CCustomPalCommand&) = delete;
    CCustomPalCommand& operator=(const CCustomPalCommand&) = delete;

    void Write(std::ostream& out) const override;
    bool Read(std::istream& in) override;
    virtual void AttachControl(palette_obj* button);
    virtual void DetachControl(palette_obj* button);
    // The button's picture: the one kept, else a copy of the thumbnail of the selector item of that name;
    // null without either. The command keeps (and frees) what it answers.
    virtual pixel_handle GetIcon();
    virtual CDropDownListControl* GetSelector() const { return nullptr; }

    int16_t row = -1;
    int16_t column = -1;
    int16_t span = 0;
    pixel_handle icon = nullptr; // owned
    Str63 name{};
    Str63 label{};
};

class CCustomPalLibCommand : public CCustomPalCommand {
  public:
    CCustomPalLibCommand() = default;
    CCustomPalLibCommand(ConstStringPtr library_name, ConstStringPtr name, ConstStringPtr label);
    void Write(std::ostream& out) const override;
    bool Read(std::istream& in) override;
    Str63 library{}; // file name of the library holding the item
};

class CCmdSetBrush : public CCustomPalLibCommand {
  public:
    CCmdSetBrush() = default;
    // name: the brush category; variant_name required (a null one throws "Bad Var Name").
    CCmdSetBrush(ConstStringPtr library_name, ConstStringPtr category, ConstStringPtr label,
                 ConstStringPtr variant_name);
    // Makes the variant current by library, category and variant names and takes the brush tool; an empty
    // variant is then filled (with the label) from the current one.
    bool Run() override;
    void Write(std::ostream& out) const override;
    bool Read(std::istream& in) override;
    CDropDownListControl* GetSelector() const override;
    const char* ClassKey() const override;
    Str63 variant{};
};

// The six material commands share their Run; each names its material.
enum class CustomPalMaterial { paper, pattern, gradient, weave, nozzle, look };

class CCustomPalMaterialCommand : public CCustomPalLibCommand {
  public:
    using CCustomPalLibCommand::CCustomPalLibCommand;
    bool Run() override;
    // The material's selector, where the program has one.
    CDropDownListControl* GetSelector() const override;
    virtual CustomPalMaterial Material() const = 0;
};

#define GESSARY_MATERIAL_COMMAND(Class, kind)                                                                \
    class Class : public CCustomPalMaterialCommand {                                                         \
      public:                                                                                                \
        using CCustomPalMaterialCommand::CCustomPalMaterialCommand;                                          \
        CustomPalMaterial Material() const override { return CustomPalMaterial::kind; }                      \
        const char* ClassKey() const override;                                                               \
    };
GESSARY_MATERIAL_COMMAND(CCmdSetPaper, paper)
GESSARY_MATERIAL_COMMAND(CCmdSetPattern, pattern)
GESSARY_MATERIAL_COMMAND(CCmdSetGrad, gradient)
GESSARY_MATERIAL_COMMAND(CCmdSetWeave, weave)
GESSARY_MATERIAL_COMMAND(CCmdSetNozzle, nozzle)
GESSARY_MATERIAL_COMMAND(CCmdSetBrushLook, look)
#undef GESSARY_MATERIAL_COMMAND

// Plays a script of a script library.
class CCmdDoScript : public CCustomPalLibCommand {
  public:
    CCmdDoScript() = default;
    CCmdDoScript(ConstStringPtr library_name, ConstStringPtr script_name, ConstStringPtr label);
    bool Run() override;
    void AttachControl(palette_obj* button) override;
    void DetachControl(palette_obj* button) override;
    CDropDownListControl* GetSelector() const override;
    const char* ClassKey() const override;
};

// Runs a menu command by its GUID text.
class CCmdMenuCmd : public CCustomPalCommand {
  public:
    CCmdMenuCmd() = default;
    CCmdMenuCmd(ConstStringPtr name, ConstStringPtr label, ConstStringPtr guid_text);
    bool Run() override;
    void Write(std::ostream& out) const override;
    bool Read(std::istream& in) override;
    void AttachControl(palette_obj* button) override;
    void DetachControl(palette_obj* button) override;
    const char* ClassKey() const override;
    Str63 command_text{};
};

// The factory: class key to a maker of a default object; made on first use, lives to the end.
using command_maker = CCommand* (*)();
std::map<std::string, command_maker>& get_command_factory();
// Reads one line (at most 255 characters) as a class key and lets the made object read the rest; null for
// a failed read, an unknown key or a failed Read.
CCommand* read_command(std::istream& in);

// Where a library file of that type and name lies: in the user folder (sub-folders searched depth first,
// at most 199 of each folder), else in the application folder itself, never below it. Without a match the
// user folder is answered and false returned.
bool find_library_file(OSType type, ConstStringPtr name, int16_t* volume, int32_t* folder);
// The same over several types; *found_type the type of the file found.
bool find_library_file_of_types(const OSType* types, int type_count, ConstStringPtr name, int16_t* volume,
                                int32_t* folder, OSType* found_type);
