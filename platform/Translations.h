#pragma once
// The toolkit's own texts (in its stock dialogs and buttons) in the user's language, where Qt
// has a translation for it; the layout stays left to right whatever the language.

class QObject;

// Once the toolkit has started; the translation lives as long as Owner.
void UseToolkitTranslations(QObject *Owner);
