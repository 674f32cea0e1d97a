// The X screen read-back of the document window tests, built into this folder's tests as well: one
// source for all, its X headers kept out of the files that include the program's headers.
#include "DocumentWindows/x_screen_grab.cpp"
