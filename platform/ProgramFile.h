#pragma once
// The running program's file, as the system it runs on names it: where the title rule starts.

#include <QString>

QString ProgramFileName();
