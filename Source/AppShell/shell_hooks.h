#pragma once
// Installs the shell's answers to what the folders below it ask of it through hooks: the menus' state
// (Base/menu_state.h). WinMain installs them first; a test executable installs them before its tests
// (tests/support/shell_hooks.cpp), so that the folders' tests see the menus as the program does.
void install_shell_hooks();
