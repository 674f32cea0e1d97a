#pragma once
// wind_direction (opcode 320) with the wind direction as a 32-bit float.
struct script_session;

// Into one session; to every recorder with a null session. Nothing while the wind control is not built.
void write_wind_direction(script_session* session);
