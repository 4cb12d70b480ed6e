// Where the settings file lives, decided once per run.
//
// By default the file lies beside the program with the program's name and
// the extension ".ini" (/usr/bin/vorkelan -> /usr/bin/vorkelan.ini). The
// first command-line argument whose extension is ".ini" (any letter case)
// names another file: one containing "/" is taken from the current
// directory (made absolute), a bare file name from the program's folder.
//
// When no new file can be created in that file's folder (read-only, or the
// folder does not exist), the settings move to a folder of the program's
// own: $APPDATA/<program>/ when APPDATA is an absolute path, else
// $XDG_CONFIG_HOME/<program>/ (when absolute), else $HOME/.config/<program>/
// (HOME from the environment, else from the user database). A settings file
// found at the first place is copied there when it is strictly newer than
// the copy already there (a missing copy counts as infinitely old).
//
// Folder paths built here end with "/". Errors are SettingsLocationError
// with exactly the message "Cannot create : <folder>" or
// "Cannot Copy : <destination file>"; nothing is rolled back.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/environment.h"

namespace vorkelan {

class SettingsLocationError : public std::runtime_error {
public:
    explicit SettingsLocationError(const std::string& message) : std::runtime_error(message) {}
};

// The settings path before the writability check: the program path with its
// extension replaced by ".ini", or the first ".ini" argument (rules above).
// args are the command-line arguments without the program itself.
std::string SettingsCandidatePath(const std::string& programPath, const std::vector<std::string>& args);

// The program's own settings folder, ending with "/" (rules above).
std::string FallbackSettingsFolder(const std::string& programPath, const EnvLookup& env = SystemEnvironment);

// path when a file can be created in its folder (probed with one temporary
// "$$$" file, created and removed); otherwise the same file name in the
// fallback folder, which is created when missing and receives a copy of the
// file at path when that one is strictly newer. Throws SettingsLocationError.
std::string GetWritableIniFileName(const std::string& path, const std::string& programPath,
                                   const EnvLookup& env = SystemEnvironment);

// GetWritableIniFileName(SettingsCandidatePath(programPath, args)).
// Throws SettingsLocationError.
std::string GetIniFileName(const std::string& programPath, const std::vector<std::string>& args,
                           const EnvLookup& env = SystemEnvironment);

}  // namespace vorkelan
