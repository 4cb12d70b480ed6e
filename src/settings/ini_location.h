// Where the settings file lives, decided once per run.
//
// By default the file lies beside the program with the program's name and
// the extension ".ini" (/usr/bin/vorkelan -> /usr/bin/vorkelan.ini). The
// first command-line argument whose extension is ".ini" (any letter case)
// names another file: one containing "/" is taken from the current
// directory (made absolute), a bare file name from the program's folder.
//
// When no new file can be created in that file's folder (read-only, or the
// folder does not exist), or the file there could not be replaced by a new
// one (a folder with the sticky bit, such as /tmp, and another user's file),
// the settings move to a folder of the program's own: $APPDATA/<program>/
// when APPDATA is an absolute path, else $XDG_CONFIG_HOME/<program>/ (when
// absolute), else $HOME/.config/<program>/ (HOME from the environment, else
// from the user database). A settings file found at the first place is
// copied there when it is strictly newer than the copy already there (a
// missing copy counts as infinitely old).
//
// An installed program (one under /usr, as the package puts it) never keeps
// its settings in its own folder, even where that folder can be written (as
// root): a settings file there, by default or named by a bare file name,
// goes to the program's own folder as above, without probing its folder
// and without copying a file found there. A program run from a folder of
// its own (the build tree, an unpacked copy) keeps the rules above.
//
// Folder paths built here end with "/". Errors are SettingsLocationError
// with exactly the message "Cannot create : <folder>" or
// "Cannot Copy : <destination file>"; nothing is rolled back.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/environment.h"

namespace vorkelan {

class SettingsLocationError : public std::runtime_error {
public:
    explicit SettingsLocationError(const std::string& message) : std::runtime_error(message) {}
};

// Where the package installs programs: those under it are installed.
inline constexpr std::string_view kInstalledProgramsFolder = "/usr/";

// True for a program installed by the package (under kInstalledProgramsFolder).
bool IsInstalledProgram(const std::string& programPath);

// The settings path before the writability check: the program path with its
// extension replaced by ".ini", or the first ".ini" argument (rules above).
// args are the command-line arguments without the program itself.
std::string SettingsCandidatePath(const std::string& programPath, const std::vector<std::string>& args);

// The program's own settings folder, ending with "/" (rules above).
std::string FallbackSettingsFolder(const std::string& programPath, const EnvLookup& env = SystemEnvironment);

// path when a file can be created in its folder (probed with one temporary
// "$$$" file, created and removed) and can replace the file there, unless
// path lies beside an installed program; otherwise the same file name in the
// fallback folder, which is created when missing and receives a copy of the
// file at path when that one is strictly newer (never from beside an
// installed program). Throws SettingsLocationError.
std::string GetWritableIniFileName(const std::string& path, const std::string& programPath,
                                   const EnvLookup& env = SystemEnvironment);

// GetWritableIniFileName(SettingsCandidatePath(programPath, args)).
// Throws SettingsLocationError.
std::string GetIniFileName(const std::string& programPath, const std::vector<std::string>& args,
                           const EnvLookup& env = SystemEnvironment);

}  // namespace vorkelan
