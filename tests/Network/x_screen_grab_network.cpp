// The X screen read-back of the tests under Xvfb, built once into this folder's tests.
#include "support/x_screen_grab_impl.h"
