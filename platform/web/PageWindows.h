#pragma once
// What the page can ask the program of its windows, as a desktop's window system would tell
// them (`pageWindows()` in the page's script), and of what screen readers are told of them
// (`pageAccessible()`), docs/web.md. The browser tests find their way with them; the page has
// no other way to see into its canvas.

// Offers them to the page.
void OfferWindowsToPage();
// Takes it back, once the program has ended.
void WithdrawWindowsFromPage();
