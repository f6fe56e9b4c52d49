#pragma once
// Windowed tests open a real GL context: Mesa, the X libraries and D-Bus keep allocations alive
// until exit that LeakSanitizer would report (and cannot name, their frames lacking symbols).
// Allocations made after this call are left out of the leak check of this test process.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
inline void IgnoreDriverLeaks() { __lsan_disable(); }
#else
inline void IgnoreDriverLeaks() {}
#endif
