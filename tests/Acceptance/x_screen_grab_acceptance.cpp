// The X screen read-back, built into this folder's tests as well.
#include "DocumentWindows/x_screen_grab.cpp"
