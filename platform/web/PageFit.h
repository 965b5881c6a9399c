#pragma once
// The page is the program's screen: its windows are shown whole on it, scaled down together
// where the page is smaller than the main form, and fitted anew whenever the page changes size
// or is turned (docs/web.md).

class QWidget;

// Scales the windows so that the main form fits the page, centres it there, and keeps doing so.
void KeepFittedToPage(QWidget *MainForm);
