#include "platform/ini_file.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/file_locks.h"
#include "platform/file_system.h"
#include "platform/utf.h"

namespace vorkelan {

namespace {

enum class Encoding { Utf8, Utf16Le, Utf16Be };

// One line of the file: its bytes (terminator included) and its text.
struct Line {
    std::size_t begin = 0;
    std::size_t end = 0;
    bool terminated = false;
    std::string text;  // UTF-8, without the line terminator
};

struct Document {
    std::string bytes;
    Encoding encoding = Encoding::Utf8;
    std::size_t bodyBegin = 0;  // after the byte-order mark
    std::size_t bodyEnd = 0;    // before a dangling half UTF-16 code unit
    std::vector<Line> lines;
};

// The file's bytes; std::nullopt with errno set when it cannot be read
// (EISDIR, EINVAL: a folder or something else that is not a regular file;
// EFBIG: beyond kMaxProfileFileBytes).
std::optional<std::string> ReadWholeFile(int fd)
{
    const auto refused = [](int error) {
        errno = error;
        return std::nullopt;
    };
    struct stat st;
    if (::fstat(fd, &st) != 0) return std::nullopt;
    if (!S_ISREG(st.st_mode)) return refused(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
    if (static_cast<std::uint64_t>(st.st_size) > kMaxProfileFileBytes) return refused(EFBIG);
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);
    std::size_t got = 0;
    // Read up to one byte past the limit to notice a file that grew meanwhile.
    for (;;) {
        if (got == bytes.size()) {
            if (bytes.size() > kMaxProfileFileBytes) return refused(EFBIG);
            bytes.resize(std::min<std::size_t>(bytes.size() * 2, kMaxProfileFileBytes + 1));
        }
        const ssize_t n = ::pread(fd, bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > kMaxProfileFileBytes) return refused(EFBIG);
    bytes.resize(got);
    return bytes;
}

std::optional<std::string> ReadFile(const std::string& fileName)
{
    // Non-blocking, so that a FIFO at the path cannot stall us.
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::optional<std::string> bytes = ReadWholeFile(fd);
    ::close(fd);
    return bytes;
}

char16_t UnitAt(const std::string& bytes, std::size_t i, Encoding encoding)
{
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    return encoding == Encoding::Utf16Le ? static_cast<char16_t>(b0 | (b1 << 8))
                                         : static_cast<char16_t>((b0 << 8) | b1);
}

void SplitUtf16(Document& doc)
{
    doc.bodyEnd = doc.bodyBegin + ((doc.bytes.size() - doc.bodyBegin) / 2) * 2;
    std::u16string units;
    Line line;
    line.begin = doc.bodyBegin;
    for (std::size_t i = doc.bodyBegin; i < doc.bodyEnd; i += 2) {
        const char16_t u = UnitAt(doc.bytes, i, doc.encoding);
        if (u != u'\n') {
            units += u;
            continue;
        }
        if (!units.empty() && units.back() == u'\r') units.pop_back();
        line.end = i + 2;
        line.terminated = true;
        line.text = Utf16ToUtf8(units);
        doc.lines.push_back(std::move(line));
        line = Line{};
        line.begin = i + 2;
        units.clear();
    }
    if (line.begin < doc.bodyEnd) {
        line.end = doc.bodyEnd;
        line.text = Utf16ToUtf8(units);
        doc.lines.push_back(std::move(line));
    }
}

// A line that is valid UTF-8 is read as such; any other as Latin-1, so
// files saved in a legacy 8-bit encoding still read sensibly.
std::string DecodeUtf8Line(std::string_view raw)
{
    return IsValidUtf8(raw) ? std::string(raw) : Latin1ToUtf8(raw);
}

void SplitUtf8(Document& doc)
{
    doc.bodyEnd = doc.bytes.size();
    std::size_t begin = doc.bodyBegin;
    while (begin < doc.bodyEnd) {
        const std::size_t lf = doc.bytes.find('\n', begin);
        Line line;
        line.begin = begin;
        line.terminated = lf != std::string::npos;
        line.end = line.terminated ? lf + 1 : doc.bodyEnd;
        std::size_t textEnd = line.terminated ? lf : doc.bodyEnd;
        if (line.terminated && textEnd > begin && doc.bytes[textEnd - 1] == '\r') --textEnd;
        line.text = DecodeUtf8Line(std::string_view(doc.bytes).substr(begin, textEnd - begin));
        doc.lines.push_back(std::move(line));
        begin = doc.lines.back().end;
    }
}

Document ParseDocument(std::string bytes)
{
    Document doc;
    doc.bytes = std::move(bytes);
    const std::string_view b = doc.bytes;
    if (b.starts_with(kUtf16LittleEndianMark)) {
        doc.encoding = Encoding::Utf16Le;
        doc.bodyBegin = kUtf16LittleEndianMark.size();
    } else if (b.starts_with(kUtf16BigEndianMark)) {
        doc.encoding = Encoding::Utf16Be;
        doc.bodyBegin = kUtf16BigEndianMark.size();
    } else if (b.starts_with(kUtf8ByteOrderMark)) {
        doc.bodyBegin = kUtf8ByteOrderMark.size();
    }
    if (doc.encoding == Encoding::Utf8)
        SplitUtf8(doc);
    else
        SplitUtf16(doc);
    return doc;
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r';
}

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// What a line means: a section header, a key with its value, or anything
// else (blank, comment, text without "=").
struct LineMeaning {
    enum class Kind { Other, Section, Key } kind = Kind::Other;
    std::string_view name;
    std::string_view value;
    std::size_t prefixLength = 0;  // text up to and including "="
};

LineMeaning Classify(std::string_view text)
{
    LineMeaning m;
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (i == text.size() || text[i] == ';') return m;
    if (text[i] == '[') {
        const std::size_t close = text.find(']', i + 1);
        if (close == std::string_view::npos) return m;
        m.kind = LineMeaning::Kind::Section;
        m.name = Trim(text.substr(i + 1, close - i - 1));
        return m;
    }
    const std::size_t eq = text.find('=', i);
    if (eq == std::string_view::npos) return m;
    m.kind = LineMeaning::Kind::Key;
    m.name = Trim(text.substr(i, eq - i));
    m.value = Trim(text.substr(eq + 1));
    m.prefixLength = eq + 1;
    return m;
}

// Where a key lies in the document. Only the first section of the name
// counts, and in it the first line of the key.
struct KeyPosition {
    std::optional<std::size_t> sectionLine;
    std::optional<std::size_t> keyLine;
    std::optional<std::size_t> lastKeyLine;  // in that section
};

KeyPosition Locate(const Document& doc, std::string_view section, std::string_view key)
{
    KeyPosition pos;
    for (std::size_t i = 0; i < doc.lines.size(); ++i) {
        const LineMeaning m = Classify(doc.lines[i].text);
        if (m.kind == LineMeaning::Kind::Section) {
            if (pos.sectionLine) break;
            if (EqualsIgnoreCase(m.name, section)) pos.sectionLine = i;
        } else if (m.kind == LineMeaning::Kind::Key && pos.sectionLine) {
            pos.lastKeyLine = i;
            if (!pos.keyLine && EqualsIgnoreCase(m.name, key)) pos.keyLine = i;
        }
    }
    return pos;
}

// The value as read: without a pair of enclosing double quotes, at most
// kMaxProfileValueUnits UTF-16 code units.
std::string FinishValue(std::string_view value)
{
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    std::size_t units = 0;
    std::size_t i = 0;
    while (i < value.size()) {
        const auto lead = static_cast<unsigned char>(value[i]);
        const std::size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::size_t need = len == 4 ? 2 : 1;  // a surrogate pair beyond U+FFFF
        if (units + need > kMaxProfileValueUnits) break;
        units += need;
        i += len;
    }
    return std::string(value.substr(0, i));
}

// text as a line of the document's encoding, with CR LF.
std::string EncodeLine(const Document& doc, std::string_view text)
{
    if (doc.encoding == Encoding::Utf8) return NormalizeUtf8(text) + "\r\n";
    std::u16string units = Utf8ToUtf16(text);
    units += u"\r\n";
    std::string out;
    out.reserve(units.size() * 2);
    for (const char16_t u : units) {
        const char lo = static_cast<char>(u & 0xFF);
        const char hi = static_cast<char>(u >> 8);
        if (doc.encoding == Encoding::Utf16Le) {
            out += lo;
            out += hi;
        } else {
            out += hi;
            out += lo;
        }
    }
    return out;
}

std::string LineBreak(const Document& doc)
{
    return EncodeLine(doc, "");
}

// The document with bytes [from, to) replaced by insert; a dangling half
// UTF-16 code unit at the end is dropped.
std::string Spliced(const Document& doc, std::size_t from, std::size_t to, std::string_view insert)
{
    std::string out;
    out.reserve(doc.bodyEnd + insert.size());
    out.append(doc.bytes, 0, from);
    out.append(insert);
    out.append(doc.bytes, to, doc.bodyEnd - to);
    return out;
}

// The new file contents after setting (or, without a value, deleting) key.
std::string ApplyWrite(const Document& doc, std::string_view section, std::string_view key,
                       std::optional<std::string_view> value)
{
    const KeyPosition pos = Locate(doc, section, key);
    if (!value) {
        if (!pos.keyLine) return doc.bytes;
        const Line& line = doc.lines[*pos.keyLine];
        return Spliced(doc, line.begin, line.end, "");
    }
    if (pos.keyLine) {
        const Line& line = doc.lines[*pos.keyLine];
        const LineMeaning m = Classify(line.text);
        std::string text = line.text.substr(0, m.prefixLength);
        text += *value;
        return Spliced(doc, line.begin, line.end, EncodeLine(doc, text));
    }
    std::string keyLine = std::string(key) + "=" + std::string(*value);
    if (pos.sectionLine) {
        const Line& anchor = doc.lines[pos.lastKeyLine ? *pos.lastKeyLine : *pos.sectionLine];
        std::string insert = anchor.terminated ? "" : LineBreak(doc);
        insert += EncodeLine(doc, keyLine);
        return Spliced(doc, anchor.end, anchor.end, insert);
    }
    std::string insert = !doc.lines.empty() && !doc.lines.back().terminated ? LineBreak(doc) : "";
    insert += EncodeLine(doc, "[" + std::string(section) + "]");
    insert += EncodeLine(doc, keyLine);
    return Spliced(doc, doc.bodyEnd, doc.bodyEnd, insert);
}

bool Storable(std::string_view section, std::string_view key, std::optional<std::string_view> value)
{
    const auto hasBreak = [](std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos; };
    if (section.empty() || key.empty() || hasBreak(section) || hasBreak(key)) return false;
    if (section.find(']') != section.npos || key.find('=') != key.npos) return false;
    if (key.front() == '[' || key.front() == ';') return false;
    // Names are read with the blanks around them dropped, so a name with
    // blanks at an end would never be found again; " [x]" as a key would
    // even read as a section line and hide the real section [x] after it.
    const auto blankAtEnd = [](std::string_view s) { return IsBlank(s.front()) || IsBlank(s.back()); };
    if (blankAtEnd(section) || blankAtEnd(key)) return false;
    return !value || !hasBreak(*value);
}

}  // namespace

std::string ReadProfileString(const std::string& fileName, std::string_view section, std::string_view key,
                              std::string_view defaultValue)
{
    std::optional<std::string> bytes = ReadFile(fileName);
    if (!bytes) return std::string(defaultValue);
    const Document doc = ParseDocument(std::move(*bytes));
    const KeyPosition pos = Locate(doc, section, key);
    if (!pos.keyLine) return std::string(defaultValue);
    return FinishValue(Classify(doc.lines[*pos.keyLine].text).value);
}

namespace {

using Clock = std::chrono::steady_clock;

// Takes an exclusive flock on fd, waiting for other holders until deadline
// (one try at least). 0 when taken; EWOULDBLOCK when still held by another
// at the deadline; another errno where the file system cannot lock.
// The lock is tried again every few milliseconds rather than waited for in
// the kernel, which would not give up: another program may hold it for ever
// (flock -s FILE sleep 60), and a save on closing must not hang.
int LockUntil(int fd, Clock::time_point deadline)
{
    auto pause = std::chrono::milliseconds(1);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (errno == EINTR) continue;
        if (errno != EWOULDBLOCK) return errno;
        const Clock::time_point now = Clock::now();
        if (now >= deadline) return EWOULDBLOCK;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(16));
    }
}

// An exclusive advisory lock on the folder that holds a file, held for the
// lifetime of the object; no lock at all where the folder cannot be opened
// or locked, or stays locked by another until deadline.
class FolderLock {
public:
    FolderLock(const std::string& fileName, Clock::time_point deadline)
    {
        fd_ = ::open(FolderOf(fileName).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd_ < 0) return;
        held_ = LockUntil(fd_, deadline) == 0;
    }
    ~FolderLock()
    {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    bool Held() const { return held_; }

private:
    int fd_ = -1;
    bool held_ = false;
};

// The new contents of a file from its current ones (nullptr: no file yet);
// std::nullopt leaves the file as it is, or missing.
using FileChange = std::function<std::optional<std::string>(const std::string* current)>;

// Applies change to the file under the writers' locks, and writes the result
// as one atomic replacement. A missing file is created whole in one step:
// it never shows empty or half written. 0 when done, else the errno of the
// step that failed (EWOULDBLOCK: another program held the file's lock
// throughout kProfileLockWaitMs; EFBIG: the file is beyond the size limit).
int UpdateFile(const std::string& fileName, const FileChange& change)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(kProfileLockWaitMs);
    // Writers serialise first on an exclusive lock of the folder, which stays
    // the same object while the file is replaced: without it, a writer that
    // keeps losing the race for the newest file could starve. Where the
    // folder cannot be opened or locked (another program holds its lock
    // until the deadline), the lock of the file below still serialises
    // writers.
    const FolderLock folderLock(fileName, deadline);
    // No other writer is in the middle of a write now: temp files left
    // beside the file are those of writers killed during a write.
    if (folderLock.Held()) SweepStaleTempFiles(fileName);
    // Then on an exclusive lock of the file. A writer replaces the file by
    // renaming a new one over it, so a writer that waited for the lock of the
    // old file sees another file at the path and starts again with that one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(fileName.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            if (errno != ENOENT) return errno;
            const std::optional<std::string> created = change(nullptr);
            if (!created) return 0;
            const CreateResult result = CreateFileWhole(fileName, *created);
            if (result == CreateResult::Exists) continue;  // another writer made it first
            return result == CreateResult::Created ? 0 : errno;
        }
        struct Closer {
            int fd;
            ~Closer() { ::close(fd); }
        } closer{fd};

        // Where the file system cannot lock (NFS emulates flock with record
        // locks, which want a descriptor open for writing), go on unlocked:
        // the rename still keeps the file whole, only simultaneous writers
        // may then lose a key to one another. A lock that another program
        // keeps past the deadline ends the write with nothing written.
        if (LockUntil(fd, deadline) == EWOULDBLOCK) return EWOULDBLOCK;
        struct stat locked, current;
        if (::fstat(fd, &locked) != 0) return errno;
        if (::stat(fileName.c_str(), &current) != 0 || current.st_dev != locked.st_dev ||
            current.st_ino != locked.st_ino)
            continue;

        const std::optional<std::string> bytes = ReadWholeFile(fd);
        if (!bytes) return errno;
        const std::optional<std::string> updated = change(&*bytes);
        if (!updated || *updated == *bytes) return 0;
        return ReplaceFileContents(fileName, *updated) ? 0 : errno;
    }
    return EAGAIN;
}

}  // namespace

bool WriteProfileStrings(const std::string& fileName, std::span<const ProfileWrite> writes,
                         ProfileWriteFailure* failure)
{
    // The writes up to the first that cannot be stored are made.
    std::size_t storableCount = 0;
    while (storableCount < writes.size() &&
           Storable(writes[storableCount].section, writes[storableCount].key, writes[storableCount].value))
        ++storableCount;
    const bool complete = storableCount == writes.size();
    const std::span<const ProfileWrite> made = writes.first(storableCount);
    const auto failed = [&](int error) {
        if (failure) {
            failure->error = error;
            failure->lockHolders = error == EWOULDBLOCK ? DescribeLockHolders(fileName) : std::vector<std::string>{};
        }
        return false;
    };
    if (made.empty()) return complete || failed(EINVAL);

    const int error = UpdateFile(fileName, [made](const std::string* current) -> std::optional<std::string> {
        // Deleting keys of a missing file creates nothing.
        const auto deletes = [](const ProfileWrite& w) { return !w.value; };
        if (!current && std::all_of(made.begin(), made.end(), deletes)) return std::nullopt;
        Document doc = ParseDocument(current ? *current : std::string());
        for (const ProfileWrite& w : made) doc = ParseDocument(ApplyWrite(doc, w.section, w.key, w.value));
        return std::move(doc.bytes);
    });
    if (error != 0) return failed(error);
    return complete || failed(EINVAL);
}

bool WriteProfileString(const std::string& fileName, std::string_view section, std::string_view key,
                        std::optional<std::string_view> value)
{
    const ProfileWrite write{section, key, value};
    return WriteProfileStrings(fileName, std::span(&write, 1));
}

int ParseProfileInt(std::string_view text, int defaultValue)
{
    text = Trim(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    int base = 10;
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text.remove_prefix(2);
    } else if (!text.empty() && text.front() == '$') {
        base = 16;
        text.remove_prefix(1);
    }
    // from_chars takes no sign or prefix of its own here: only digits remain.
    if (text.empty() || text.front() == '+' || text.front() == '-') return defaultValue;
    std::uint64_t magnitude = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude, base);
    if (ec != std::errc{} || end != text.data() + text.size()) return defaultValue;
    const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
    if (magnitude > limit) return defaultValue;
    return negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude)) : static_cast<int>(magnitude);
}

int ReadProfileInt(const std::string& fileName, std::string_view section, std::string_view key, int defaultValue)
{
    // A missing key reads as "", which is no number either.
    return ParseProfileInt(ReadProfileString(fileName, section, key, ""), defaultValue);
}

bool WriteProfileInt(const std::string& fileName, std::string_view section, std::string_view key, int value)
{
    return WriteProfileString(fileName, section, key, std::to_string(value));
}

bool CreateUtf16ProfileIfMissing(const std::string& fileName)
{
    // Whatever else is at the path is used as it is; a folder is no file.
    struct stat st;
    if (::stat(fileName.c_str(), &st) == 0 && !(S_ISREG(st.st_mode) && st.st_size == 0)) return !S_ISDIR(st.st_mode);
    // Missing, or empty as a writer killed while creating it in an older
    // version may have left it: the file is made holding the mark in one
    // step, so that it never shows without it.
    const bool made = UpdateFile(fileName, [](const std::string* current) -> std::optional<std::string> {
        if (current && !current->empty()) return std::nullopt;
        return std::string(kUtf16LittleEndianMark);
    }) == 0;
    return made || FileExists(fileName);
}

}  // namespace vorkelan
