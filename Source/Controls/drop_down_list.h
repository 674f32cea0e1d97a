#pragma once
// Drop-down list selectors (the brush category and variant selectors are of this kind): a list of named
// items, one of them chosen.
#include <cstdint>

#include "Platform/DAR32_14/dar_types.h"

class CDropDownListControl {
  public:
    virtual ~CDropDownListControl() = default;
    // Makes the item of that name (length-prefixed) the chosen one; 0 when none matches.
    virtual int16_t SelectItemByName(ConstStringPtr name);
    // Makes the chosen item current for whatever the selector chooses.
    virtual void CommitChoice();
};
