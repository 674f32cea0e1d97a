#include "Controls/drop_down_list.h"

// The selector lists are not built yet: no item matches and nothing becomes current.
int16_t CDropDownListControl::SelectItemByName(ConstStringPtr) {
    return 0;
}

void CDropDownListControl::CommitChoice() {}
