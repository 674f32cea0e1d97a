// The X server input of the tests (XTest), built once into this folder's tests.
#include "support/x_input_impl.h"
