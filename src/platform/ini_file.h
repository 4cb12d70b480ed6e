// The private-profile INI file: read or write one key of one section, each
// call going to the file (nothing is cached between calls).
//
// File format. "[Name]" opens section Name; "key=value" lines follow it. A
// line whose first non-blank character is ";" is a comment. Section and key
// names match regardless of ASCII letter case; blanks (space, tab, CR, VT,
// FF) around names and values are ignored; a value enclosed in a pair of
// double quotes is read without them. Of duplicates the first section and,
// in it, the first key count. Lines end in LF or CR LF.
//
// Encodings, chosen by the start of the file:
//  - FF FE (UTF-16LE byte-order mark): read and written as UTF-16LE;
//    FE FF likewise as UTF-16BE;
//  - EF BB BF (UTF-8 mark): UTF-8;
//  - anything else (an empty file too): UTF-8, where a line that is not
//    valid UTF-8 is read as Latin-1 (one character per byte).
// Texts in this interface are UTF-8.
//
// Writing changes only what it must and keeps every other line byte for
// byte, comments included: a key's line is rewritten in place (the text up
// to its "=" kept), a new key goes after the last key of its section (right
// after the section line when there is none), a new section goes at the end
// of the file. Lines written end in CR LF. A missing file is created (UTF-8
// without a mark), whole in one step. Each write replaces the whole file
// atomically (see ReplaceFile) under an exclusive lock on the file (where
// the file system can lock), so concurrent writers from several processes
// follow one another and no key is lost; a file that cannot be written is
// left untouched and the write answers false. Readers take no lock: they see
// the old or the new file. A writer that holds the lock of the folder
// removes the temp files that writers killed during a write left there.
//
// Locks held by others. A write waits for the locks of the folder and of the
// file for kProfileLockWaitMs at most, in all: another program may hold one
// for ever. Without the folder's lock it goes on (the file's lock still
// keeps our writers apart); without the file's it gives up, writing
// nothing, and says who holds it (see ProfileWriteFailure).
//
// Limits. A file larger than kMaxProfileFileBytes is not a settings file we
// handle: every read gives the default and every write answers false,
// leaving it untouched (no hang, no memory blow-up). A value read back holds
// at most 2047 UTF-16 code units (the tail is cut, never inside a surrogate
// pair). Files that are empty, binary, cut in the middle of a UTF-16 code
// unit (the dangling byte is dropped by the next write) or hold very long
// lines are read as far as they make sense.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorkelan {

inline constexpr std::uint64_t kMaxProfileFileBytes = 16 * 1024 * 1024;
inline constexpr std::size_t kMaxProfileValueUnits = 2047;
// How long a write waits for the locks that other programs hold.
inline constexpr int kProfileLockWaitMs = 2000;

// The value of key in section, or defaultValue when the file, the section or
// the key is missing or the file cannot be read.
std::string ReadProfileString(const std::string& fileName, std::string_view section, std::string_view key,
                              std::string_view defaultValue);

// Sets key in section to value; std::nullopt deletes the key (deleting a
// missing key succeeds and changes nothing). A write that would not change
// the file's contents does not touch it. False when the file cannot be
// written, or when a name or value cannot be stored in a line: an empty
// name, a line break or NUL anywhere, "]" in a section name, "=" in a key,
// a key starting with "[" or ";", or a name with blanks at either end.
bool WriteProfileString(const std::string& fileName, std::string_view section, std::string_view key,
                        std::optional<std::string_view> value);

// One key to set in a section, or, with no value, to delete.
struct ProfileWrite {
    std::string_view section;
    std::string_view key;
    std::optional<std::string_view> value;
};

// Why a write answered false.
struct ProfileWriteFailure {
    // The errno of the step that failed: EWOULDBLOCK when another program
    // held the file's lock throughout kProfileLockWaitMs, EINVAL for a name
    // or value that cannot be stored in a line (or a path that is no
    // regular file), EFBIG for a file beyond kMaxProfileFileBytes, EPERM
    // where a folder with the sticky bit keeps another user's file, and the
    // system's own (EACCES, ENOSPC, EISDIR...) for the rest.
    int error = 0;
    // With EWOULDBLOCK, the programs holding the lock where the system
    // tells ("flock (process 1234)", see DescribeLockHolders).
    std::vector<std::string> lockHolders;
};

// The writes in their order, as WriteProfileString one after another would
// make them, but with the file read once and replaced once. A write that
// cannot be stored in a line (see WriteProfileString) ends the batch: the
// writes before it are made, and the answer is false. When the answer is
// false and failure is given, it says why.
bool WriteProfileStrings(const std::string& fileName, std::span<const ProfileWrite> writes,
                         ProfileWriteFailure* failure = nullptr);

// The integer value of text, or defaultValue when text is not one of:
// an optional sign "+" or "-" followed by decimal digits, or by "0x"/"0X"
// or "$" and hexadecimal digits ("0x40" is 64, "-$10" is -16). Blanks
// around the text are ignored, nothing else may follow the digits, and the
// value (sign applied) must lie in the 32-bit signed range; anything
// outside gives defaultValue.
int ParseProfileInt(std::string_view text, int defaultValue);

// ParseProfileInt of the key's value; defaultValue when the key is missing.
int ReadProfileInt(const std::string& fileName, std::string_view section, std::string_view key, int defaultValue);

// Writes value in decimal.
bool WriteProfileInt(const std::string& fileName, std::string_view section, std::string_view key, int value);

// When nothing exists at fileName (links followed), or an empty file, makes
// it hold only the UTF-16LE byte-order mark FF FE, so that every key written
// later is stored as UTF-16LE. The file appears with its mark in one step.
// True when a file exists there afterwards.
bool CreateUtf16ProfileIfMissing(const std::string& fileName);

}  // namespace vorkelan
