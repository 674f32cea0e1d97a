#pragma once
// Alerts that ask: they show alert n and answer the number of the item pressed (1 the accepting button).
#include <cstdint>

int16_t run_error_alert(int16_t n);
int16_t run_alert_variant3(int16_t n);
