// Files and folders, as the settings code needs them: existence tests,
// creating a folder with its parents, the "can a new file be created here"
// probe, copying a file, replacing a file's contents without ever leaving it
// half written, and the path of the running program.
//
// Paths are UTF-8 strings with "/" between folders. Links are followed.
// Nothing here throws; failures come back as false or an empty string.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace vorkelan {

// The file-name part of path: what follows its last "/", or all of it.
std::string FileNameOf(const std::string& path);

// The folder part of path: what comes before its last "/" ("/" for a file
// in the root, "." for a bare name).
std::string FolderOf(const std::string& path);

// True when something other than a folder exists at path (links followed).
bool FileExists(const std::string& path);

// True when a folder exists at path (links followed).
bool DirectoryExists(const std::string& path);

// True when both paths name one existing file, whatever the paths: the same
// path, another path through other folders, a symbolic or a hard link.
bool IsSameFile(const std::string& a, const std::string& b);

// Creates folder and every missing folder above it (mode 0777 less the
// umask). True when the folder exists afterwards.
bool ForceDirectories(const std::string& folder);

// The writability probe: creates one new, uniquely named empty file whose
// name starts with "$$$" in folder ("" is the current directory; a trailing
// "/" is allowed) and removes it again at once. True when the file could be
// created. Creates and removes exactly one file, or none.
bool CanCreateTempFile(const std::string& folder);

// Writes the new contents of the regular file at path (created when missing)
// so that readers and a crash see either the old or the new contents, never
// a mix or a truncated file. The contents go to a new file in the same
// folder, are flushed to disk and renamed over path (an existing file keeps
// its permission bits and, where allowed, its owner; a link is followed and
// its target replaced). The new file has no name while it is written
// (O_TMPFILE), so a writer killed meanwhile leaves nothing behind; it gets a
// temp name only for the moment of the rename. Where the file system has no
// unnamed files, it is a temp file ".<name>.<pid>.<n>.tmp" from the start,
// locked by its writer, which a killed writer leaves (see
// SweepStaleTempFiles).
// The file is never rewritten in place: where the folder refuses the new
// file or the rename (a read-only folder; a folder with the sticky bit, such
// as /tmp, and a file of another user), the old file stays untouched and the
// answer is false, as for an existing file that we may not write
// (read-only), a path that is not a regular file (EISDIR, EINVAL) or any
// write error (disk full). errno then says why.
// writeContent gets a file descriptor open for writing at offset 0 and
// writes sizeHint bytes (the size is used to reserve space); false from it
// abandons the replacement.
bool ReplaceFile(const std::string& path, std::uint64_t sizeHint, const std::function<bool(int fd)>& writeContent);

// Creates the regular file path holding bytes in one step: the file appears
// under its name already whole and flushed to disk (mode 0666 less the
// umask), made as ReplaceFile makes its new file. Exists, with nothing
// changed, when something is at path already.
enum class CreateResult { Created, Exists, Failed };
CreateResult CreateFileWhole(const std::string& path, std::string_view bytes);

// Removes the temp files that writers killed in ReplaceFile, CreateFileWhole
// or WriteFileWhole left beside path's file (path's link target): those
// whose writer process no longer runs here and that no writer holds locked
// (a writer on another machine sharing the folder). A temp file that cannot
// be opened is left alone.
void SweepStaleTempFiles(const std::string& path);

// For tests: true makes every new file a named temp file from the start, as
// on a file system without unnamed files (some FUSE and network file
// systems); false (the default) uses unnamed files where there are any.
void UseNamedTempFilesOnly(bool on);

// True when a new file could take path's name in one rename, as far as the
// folder's sticky bit allows: nothing is at path (links followed), or the
// folder has no sticky bit, or the file or the folder is ours, or we are the
// administrator. Whether the folder takes new files at all is the probe's
// business (CanCreateTempFile).
bool CanReplaceFile(const std::string& path);

// ReplaceFile with the given bytes.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);

// Copies the regular file source over destination (replacing it), with the
// safety of ReplaceFile. The copy gets the current time as its times, so it
// is never older than its source. False when source cannot be read or
// destination cannot be written.
bool CopyFile(const std::string& source, const std::string& destination);

// Writes a new file through writeContent and, only when it returns true,
// puts it in path's place in one step, replacing what is there: readers see
// the old file or the whole new one, and a run that fails or is abandoned
// leaves path as it was. A link at path is followed and its target replaced;
// an existing file keeps its permission bits. The new file is made in the
// target's folder without a name (O_TMPFILE) and flushed to disk before it
// takes the name, so nothing is left behind on failure, nor by a killed
// writer; where the file system has no unnamed files it has a temp name
// ".<name>.<pid>.<n>.tmp" meanwhile, removed on failure (a killed writer
// leaves it; each call first sweeps those of dead writers, see
// SweepStaleTempFiles). Never writes in place. An existing file we may not
// write (read-only) is refused.
// writeContent gets a descriptor open for writing at offset 0. Returns 0, or
// the errno of the step that failed: ECANCELED when writeContent returned
// false, EISDIR for a folder at path, EINVAL for something else that is not
// a regular file.
int WriteFileWhole(const std::string& path, const std::function<bool(int fd)>& writeContent);

// Absolute path of the running program file (/proc/self/exe); empty when the
// system does not tell.
std::string GetProgramPath();

// Writes all of bytes to fd, retrying short writes and interrupted ones;
// false on error, with errno set (EIO for a write that takes nothing
// without reporting an error).
bool WriteAll(int fd, std::string_view bytes);

}  // namespace vorkelan
