#pragma once
// The browser's screen readers read the page, not the canvas: what the program tells Qt's
// accessibility is kept on the page as hidden elements with roles, names and states, placed
// over what they stand for, the focus where the program's is, passing messages in a live
// region, and a reader's actions on them carried back (docs/web.md, docs/accessibility.md).

#include <QString>

// From now on.
void OfferReadersOnPage();
// Takes the elements off the page, once the program has ended.
void WithdrawReadersFromPage();
// A passing message for readers to speak, in the page's live region, in its place among
// what the program tells.
void TellReadersOnPage(const QString &Text);
