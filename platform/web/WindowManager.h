#pragma once
// What a desktop's window manager does for a program that the browser's page does not: which
// window has the keyboard as windows and menus come and go (docs/web.md).

// Keeps the keyboard where a window manager would, from now on.
void ManageWindowsOnPage();
