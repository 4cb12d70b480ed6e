// A part of the program that keeps a section of the settings file of its
// own: a forward window, the plane coordinates window, the CSV file runs.
// The main window owns the file: at its first activation it finds the file
// and reads its own keys, which decide the typeface and the caption
// language, and then has each part read its section; when it closes, it
// gathers the keys of every part into the one write of the whole file.
#pragma once

#include <QFont>

#include <string>

#include "settings/settings_store.h"
#include "text/ui_language.h"

namespace vorkelan {

// What every part is given when the settings have been read.
struct LoadedSettings {
    std::string iniFileName;  // the settings file; empty when there is none this run
    QFont font;               // the windows' typeface
    TUiLanguage language = TUiLanguage::English;  // of the captions
};

class SettingsSection {
public:
    // Reads the part's own keys from the file, when there is one (a missing
    // key leaves what it stands for as it is), and takes the typeface and
    // the language.
    virtual void LoadSettings(const LoadedSettings& loaded) = 0;
    // Adds the part's own keys to the save.
    virtual void SaveSettings(SavedSettings& settings) const = 0;

protected:
    ~SettingsSection() = default;
};

}  // namespace vorkelan
