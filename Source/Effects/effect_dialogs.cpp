#include "Effects/effect_dialogs.h"

