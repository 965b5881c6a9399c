#pragma once
// What the page can ask the program of its windows, as a desktop's window system would tell
// them: `pageWindows()` in the page's script (docs/web.md). The browser test finds its way
// with it; the page has no other way to see into its canvas.

// Offers `pageWindows()` to the page.
void OfferWindowsToPage();
// Takes it back, once the program has ended.
void WithdrawWindowsFromPage();
