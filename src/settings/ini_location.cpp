#include "settings/ini_location.h"

#include <filesystem>
#include <pwd.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "platform/file_time.h"

namespace vorkelan {

namespace {

// Folder part of a path including its final "/"; "" when there is none.
std::string FolderWithSlash(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Position of the extension's "." in path (the last "." of the file-name
// part), or npos when the file name has none.
std::size_t ExtensionDot(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string::npos;
    return dot;
}

bool HasIniExtension(const std::string& arg)
{
    const std::size_t dot = ExtensionDot(arg);
    if (dot == std::string::npos) return false;
    std::string ext = arg.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".ini";
}

std::string AbsoluteFromCurrentDirectory(const std::string& arg)
{
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(arg, ec);
    if (ec) return arg;
    return full.lexically_normal().string();
}

std::string HomeFolder(const EnvLookup& env)
{
    if (auto home = NonEmptyVariable(env, "HOME")) return *home;
    struct passwd pw;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found != nullptr && pw.pw_dir != nullptr)
        return pw.pw_dir;
    return {};
}

std::string WithSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string SettingsCandidatePath(const std::string& programPath, const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        if (!HasIniExtension(arg)) continue;
        if (arg.find('/') != std::string::npos) return AbsoluteFromCurrentDirectory(arg);
        return FolderWithSlash(programPath) + arg;
    }
    const std::size_t dot = ExtensionDot(programPath);
    return (dot == std::string::npos ? programPath : programPath.substr(0, dot)) + ".ini";
}

std::string FallbackSettingsFolder(const std::string& programPath, const EnvLookup& env)
{
    std::string name = FileNameOf(programPath);
    const std::size_t dot = ExtensionDot(name);
    if (dot != std::string::npos) name.erase(dot);
    std::string base;
    // Only an absolute folder is taken: a relative one would put the settings
    // under whatever folder the program happened to be started from.
    if (auto appData = NonEmptyVariable(env, "APPDATA"); appData && appData->front() == '/') {
        base = *appData;
    } else if (auto xdg = NonEmptyVariable(env, "XDG_CONFIG_HOME"); xdg && xdg->front() == '/') {
        base = *xdg;
    } else {
        base = WithSlash(HomeFolder(env)) + ".config";
    }
    return WithSlash(base) + name + "/";
}

bool IsInstalledProgram(const std::string& programPath) { return programPath.starts_with(kInstalledProgramsFolder); }

std::string GetWritableIniFileName(const std::string& path, const std::string& programPath, const EnvLookup& env)
{
    // An installed program's folder is the package's: even where it could
    // be written (by root), a file there would belong to no package and
    // outlive it, so neither is one made there nor one found there taken.
    const bool besideInstalledProgram =
        IsInstalledProgram(programPath) && FolderWithSlash(path) == FolderWithSlash(programPath);
    // A file in a folder with the sticky bit that another user owns cannot
    // be replaced there (the rename is refused), and a settings file is
    // never rewritten in place, which a crash could leave half written.
    if (!besideInstalledProgram && CanCreateTempFile(FolderWithSlash(path)) && CanReplaceFile(path)) return path;

    const std::string folder = FallbackSettingsFolder(programPath, env);
    if (!DirectoryExists(folder) && !ForceDirectories(folder)) throw SettingsLocationError("Cannot create : " + folder);
    const std::string newPath = folder + FileNameOf(path);
    if (!besideInstalledProgram && FileExists(path) && GetFileNewestTime(path) > GetFileNewestTime(newPath) &&
        !CopyFile(path, newPath))
        throw SettingsLocationError("Cannot Copy : " + newPath);
    return newPath;
}

std::string GetIniFileName(const std::string& programPath, const std::vector<std::string>& args, const EnvLookup& env)
{
    return GetWritableIniFileName(SettingsCandidatePath(programPath, args), programPath, env);
}

}  // namespace vorkelan
