#pragma once
// The edit boxes' menus on the page as on a desktop, and on a touch screen as on a phone: a
// long press opens the menu a right click opens (docs/web.md).

// From now on.
void OfferMenusOnPage();
