// Qt's own texts in the captions' language: the buttons of message boxes
// (Yes, No, Cancel), the file and print dialogs and their questions. Japanese
// captions take Debian's translation of Qt (qtbase_ja.qm, package
// qt6-translations-l10n) from Qt's translations folder; the program's own
// captions never pass through it.
#pragma once

#include "text/ui_language.h"

namespace vorkelan {

// Makes Qt's texts follow language for the whole program: Japanese loads
// and installs Qt's Japanese translation, once; English takes back one
// installed before. False when the translation could not be loaded (the
// package is missing): Qt's texts then stay English.
bool UseQtTranslations(TUiLanguage language);

}  // namespace vorkelan
