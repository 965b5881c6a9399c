// One of the marks of the tests' stand-in for UI Automation's core, used as the stand-in uses
// it (a wide string it asks Windows for), for a program built with it: what exe_check must find
// in a program file. Built once for each mark, STAND_IN_MARK.

#include <windows.h>

#define WIDE_TEXT(text) L## #text
#define WIDE(text) WIDE_TEXT(text)

namespace {

struct TMark {
    TMark() { GetEnvironmentVariableW(WIDE(STAND_IN_MARK), nullptr, 0); }
} Mark;

} // namespace
