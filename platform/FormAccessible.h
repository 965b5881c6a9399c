#pragma once
// What a screen reader sees of a form (a QMainWindow with a client area): a frame, or a dialog
// for a form with a dialog's border, as Qt's own dialogs are, modal while it holds the input.
// Where it is asked to be, the screen reader is taking in a click on it (ReaderLookedAt).

// Makes forms known to Qt's accessibility (once per program).
void InstallFormAccessibility();
