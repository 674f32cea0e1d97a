#pragma once
// Commands that the buttons of custom palettes run: made by selectors for one of their items when the
// item is added to a custom palette.
#include "Platform/DAR32_14/dar_types.h"

class CCustomPalCommand {
  public:
    virtual ~CCustomPalCommand() = default;
};

// Plays a script of a script library.
class CCmdDoScript : public CCustomPalCommand {
  public:
    // Length-prefixed texts; null ones are empty.
    CCmdDoScript(ConstStringPtr library_name, ConstStringPtr script_name, ConstStringPtr label);
    Str255 library{};
    Str255 script{};
    Str255 label{};
};
