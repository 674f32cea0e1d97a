#pragma once
// The folders that own procedures of palette widgets, each registering them with the element binders
// (Controls/element_binders.h): called once at start-up, and by the tests that show such widgets without
// the start-up; a second call changes nothing.
void register_element_procedures();
