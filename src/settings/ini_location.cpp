#include "settings/ini_location.h"

#include <filesystem>
#include <pwd.h>
#include <unistd.h>

#include "platform/file_system.h"
#include "platform/file_time.h"

namespace vorkelan {

namespace {

// Folder part of a path including its final "/"; "" when there is none.
std::string folderWithSlash(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string fileNamePart(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Position of the extension's "." in path (the last "." of the file-name
// part), or npos when the file name has none.
std::size_t extensionDot(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string::npos;
    return dot;
}

bool hasIniExtension(const std::string& arg)
{
    const std::size_t dot = extensionDot(arg);
    if (dot == std::string::npos) return false;
    std::string ext = arg.substr(dot);
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext == ".ini";
}

std::string absoluteFromCurrentDirectory(const std::string& arg)
{
    std::error_code ec;
    const std::filesystem::path full = std::filesystem::absolute(arg, ec);
    if (ec) return arg;
    return full.lexically_normal().string();
}

std::string homeFolder(const EnvLookup& env)
{
    if (auto home = nonEmptyVariable(env, "HOME")) return *home;
    struct passwd pw;
    struct passwd* found = nullptr;
    char buffer[4096];
    if (::getpwuid_r(::getuid(), &pw, buffer, sizeof buffer, &found) == 0 && found != nullptr && pw.pw_dir != nullptr)
        return pw.pw_dir;
    return {};
}

std::string withSlash(std::string folder)
{
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace

std::string settingsCandidatePath(const std::string& programPath, const std::vector<std::string>& args)
{
    for (const std::string& arg : args) {
        if (!hasIniExtension(arg)) continue;
        if (arg.find('/') != std::string::npos) return absoluteFromCurrentDirectory(arg);
        return folderWithSlash(programPath) + arg;
    }
    const std::size_t dot = extensionDot(programPath);
    return (dot == std::string::npos ? programPath : programPath.substr(0, dot)) + ".ini";
}

std::string fallbackSettingsFolder(const std::string& programPath, const EnvLookup& env)
{
    std::string name = fileNamePart(programPath);
    const std::size_t dot = extensionDot(name);
    if (dot != std::string::npos) name.erase(dot);
    std::string base;
    // Only an absolute folder is taken: a relative one would put the settings
    // under whatever folder the program happened to be started from.
    if (auto appData = nonEmptyVariable(env, "APPDATA"); appData && appData->front() == '/') {
        base = *appData;
    } else if (auto xdg = nonEmptyVariable(env, "XDG_CONFIG_HOME"); xdg && xdg->front() == '/') {
        base = *xdg;
    } else {
        base = withSlash(homeFolder(env)) + ".config";
    }
    return withSlash(base) + name + "/";
}

bool IsInstalledProgram(const std::string& programPath) { return programPath.starts_with(kInstalledProgramsFolder); }

std::string GetWritableIniFileName(const std::string& path, const std::string& programPath, const EnvLookup& env)
{
    // An installed program's folder is the package's: even where it could
    // be written (by root), a file there would belong to no package and
    // outlive it, so neither is one made there nor one found there taken.
    const bool besideInstalledProgram =
        IsInstalledProgram(programPath) && folderWithSlash(path) == folderWithSlash(programPath);
    // A file in a folder with the sticky bit that another user owns could
    // only be rewritten in place, which a crash could leave half written.
    if (!besideInstalledProgram && canCreateTempFile(folderWithSlash(path)) && CanReplaceFile(path)) return path;

    const std::string folder = fallbackSettingsFolder(programPath, env);
    if (!directoryExists(folder) && !forceDirectories(folder)) throw SettingsLocationError("Cannot create : " + folder);
    const std::string newPath = folder + fileNamePart(path);
    if (!besideInstalledProgram && fileExists(path) && GetFileNewestTime(path) > GetFileNewestTime(newPath) &&
        !copyFile(path, newPath))
        throw SettingsLocationError("Cannot Copy : " + newPath);
    return newPath;
}

std::string GetIniFileName(const std::string& programPath, const std::vector<std::string>& args, const EnvLookup& env)
{
    return GetWritableIniFileName(settingsCandidatePath(programPath, args), programPath, env);
}

}  // namespace vorkelan
