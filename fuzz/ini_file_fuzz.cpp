// Fuzzes the INI file: the input becomes a settings file (raw, UTF-8 with a
// byte-order mark, or UTF-16 in either byte order) in a private folder, then
// a short series of reads, writes and deletes runs on it.
//
// Checked after every step:
//  - a write that answers false leaves the file byte for byte as it was;
//  - a write that answers true keeps every line of the file but the one of
//    its key, in order, and the file's encoding, and every other key reads
//    as before: nothing is truncated or lost;
//  - a value written reads back exactly as written when the names and the
//    value are valid UTF-8 without blanks (or, for the value, double quotes)
//    at their ends and the value fits the 2047 UTF-16 units a read returns;
//  - an integer written reads back, and ParseProfileInt reads the decimal
//    text of every 32-bit integer;
//  - no temporary file is left beside the settings file.

#include <fuzzer/FuzzedDataProvider.h>

#include <dirent.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "platform/ini_file.h"
#include "platform/utf.h"

namespace {

using namespace std::string_view_literals;
using vorkelan::ReadProfileInt;
using vorkelan::ReadProfileString;
using vorkelan::WriteProfileInt;
using vorkelan::WriteProfileString;

// Names the settings use, names differing only in letter case or blanks,
// and names that look like other kinds of line.
constexpr std::string_view kNames[] = {
    "Settings", "settings", "Font", "Form", "Deg_Char", "Top", "Left", "a", "A", "b", " a", "a ", "\ta",
    "x y", "[a]", "a]", "[", ";c", "#c", "=", "a=b", "\"q\"", "\xC3\xA9t\xC3\xA9", "\xE6\x97\xA5\xE6\x9C\xAC",
    "\xFF", "\v", "", " [a]", "\t;a", "[Font]", "a\x0c",
};

constexpr std::string_view kValues[] = {
    "", "0", "1", "-1", "0x40", "$10", "meter", "dd mm ss.ssss", "MS Gothic", " padded ", "\"quoted\"", "\"",
    "a=b", "[x]", ";not a comment", "\xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x9F\x98\x80", "\xFF\xFE", "tab\there",
    "line\nbreak", "nul\0inside"sv,
};

const std::string& folder()
{
    static const std::string path = [] {
        // A RAM disk where there is one: every write is flushed to disk.
        std::string base = "/tmp";
        if (const char* t = std::getenv("TMPDIR"); t != nullptr && *t != 0) base = t;
        if (::access("/dev/shm", W_OK) == 0) base = "/dev/shm";
        std::string pattern = base + "/vorkelan-ini-fuzz.XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return pattern;
    }();
    return path;
}

std::string settingsPath() { return folder() + "/vorkelan.ini"; }

// The folder goes when the run ends (libFuzzer ends a timed run with exit).
void removeFolder()
{
    ::unlink(settingsPath().c_str());
    ::rmdir(folder().c_str());
}

std::optional<std::string> fileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void putFile(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

std::size_t entriesInFolder()
{
    DIR* dir = ::opendir(folder().c_str());
    if (dir == nullptr) std::abort();
    std::size_t n = 0;
    while (const dirent* e = ::readdir(dir)) {
        const std::string_view name = e->d_name;
        if (name != "." && name != "..") ++n;
    }
    ::closedir(dir);
    return n;
}

// The lines of a settings file as sequences of code units (bytes, or UTF-16
// units as pairs of bytes), line ends and a dangling odd byte of UTF-16
// removed, so two versions of a file can be compared line by line.
std::vector<std::string> linesOf(std::string_view bytes)
{
    std::size_t unit = 1;
    bool littleEndian = true;
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        unit = 2;
        littleEndian = bytes[0] == '\xFF';
        bytes.remove_prefix(2);
        bytes.remove_suffix(bytes.size() % 2);
    } else if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    }
    const auto isUnit = [&](std::size_t i, char c) {
        if (unit == 1) return bytes[i] == c;
        return littleEndian ? bytes[i] == c && bytes[i + 1] == 0 : bytes[i] == 0 && bytes[i + 1] == c;
    };
    std::vector<std::string> lines;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < bytes.size(); i += unit) {
        if (!isUnit(i, '\n')) continue;
        std::size_t end = i;
        if (end >= begin + unit && isUnit(end - unit, '\r')) end -= unit;
        lines.emplace_back(bytes.substr(begin, end - begin));
        begin = i + unit;
    }
    if (begin < bytes.size()) lines.emplace_back(bytes.substr(begin));
    return lines;
}

std::string_view encodingMark(std::string_view bytes)
{
    if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return bytes.substr(0, 2);
    if (bytes.starts_with("\xEF\xBB\xBF")) return bytes.substr(0, 3);
    return {};
}

// True when `before` without at most one of its lines is a subsequence of
// `after`: nothing but the line of the key written was changed or lost.
bool keepsOtherLines(const std::string& before, const std::string& after)
{
    const std::vector<std::string> a = linesOf(before);
    const std::vector<std::string> b = linesOf(after);
    const std::size_t n = a.size();
    if (n == 0) return true;
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    // head[i]: where in b the greedy match of a[0, i) ends (kNone: no match).
    std::vector<std::size_t> head(n + 1, kNone);
    head[0] = 0;
    for (std::size_t i = 0, j = 0; i < n; ++i) {
        while (j < b.size() && b[j] != a[i]) ++j;
        if (j == b.size()) break;
        head[i + 1] = ++j;
    }
    // tail[i]: where in b the greedy match of a[i, n) from the back starts.
    std::vector<std::size_t> tail(n + 1, kNone);
    tail[n] = b.size();
    for (std::size_t i = n, j = b.size(); i > 0; --i) {
        while (j > 0 && b[j - 1] != a[i - 1]) --j;
        if (j == 0) break;
        tail[i - 1] = --j;
    }
    for (std::size_t m = 0; m < n; ++m)
        if (head[m] != kNone && tail[m + 1] != kNone && head[m] <= tail[m + 1]) return true;
    return false;
}

bool isIniBlank(char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r'; }

// A name as the file matches it: blanks around it dropped, ASCII letter
// case ignored, and a byte outside valid UTF-8 taken as the Latin-1
// character of its value (so "\xFF" and "\xC3\xBF" name the same key).
std::string matchKey(std::string_view s)
{
    while (!s.empty() && isIniBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && isIniBlank(s.back())) s.remove_suffix(1);
    std::string out = vorkelan::NormalizeUtf8(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool cleanName(std::string_view s)
{
    return !s.empty() && vorkelan::IsValidUtf8(s) && !isIniBlank(s.front()) && !isIniBlank(s.back());
}

bool cleanValue(std::string_view s)
{
    if (!vorkelan::IsValidUtf8(s) || vorkelan::Utf8ToUtf16(s).size() > vorkelan::kMaxProfileValueUnits) return false;
    if (s.empty()) return true;
    return !isIniBlank(s.front()) && !isIniBlank(s.back()) && s.front() != '"' && s.back() != '"';
}

// Section and key names found in the text of a file, so that the reads and
// writes often hit what is there.
void collectNames(std::string_view text, std::vector<std::string>& sections, std::vector<std::string>& keys)
{
    std::istringstream in{std::string(text)};
    std::string line;
    while (std::getline(in, line) && sections.size() + keys.size() < 24) {
        const std::size_t open = line.find('[');
        const std::size_t close = line.find(']');
        if (open != std::string::npos && close != std::string::npos && close > open) {
            sections.push_back(line.substr(open + 1, close - open - 1));
        } else if (const std::size_t eq = line.find('='); eq != std::string::npos) {
            keys.push_back(line.substr(0, eq));
        }
    }
}

struct Session {
    FuzzedDataProvider& in;
    std::string path;
    std::vector<std::string> sections;
    std::vector<std::string> keys;

    std::string pickName(const std::vector<std::string>& found)
    {
        switch (in.ConsumeIntegralInRange<int>(0, 2)) {
        case 0:
            if (!found.empty()) return found[in.ConsumeIntegralInRange<std::size_t>(0, found.size() - 1)];
            [[fallthrough]];
        case 1: return std::string(in.PickValueInArray(kNames));
        default: return in.ConsumeRandomLengthString(16);
        }
    }

    std::string pickValue()
    {
        switch (in.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: return std::string(in.PickValueInArray(kValues));
        case 1: {
            // Around the longest value a read returns, in one- to four-byte
            // characters.
            static constexpr std::string_view kUnits[] = {"v", "\xC3\xA9", "\xE6\x97\xA5", "\xF0\x9F\x98\x80"};
            std::string v;
            const std::string_view u = in.PickValueInArray(kUnits);
            const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(1020, 2050);
            for (std::size_t i = 0; i < n; ++i) v += u;
            return v;
        }
        default: return in.ConsumeRandomLengthString(64);
        }
    }

    // Every pair of names seen so far, read now.
    std::vector<std::pair<std::pair<std::string, std::string>, std::string>> probe()
    {
        // At most a few hundred reads, each of the whole file.
        std::set<std::pair<std::string, std::string>> pairs;
        for (const std::string& s : sections)
            for (const std::string& k : keys)
                if (pairs.size() < 200) pairs.emplace(s, k);
        std::vector<std::pair<std::pair<std::string, std::string>, std::string>> out;
        for (const auto& p : pairs) out.push_back({p, ReadProfileString(path, p.first, p.second, "\x01missing")});
        return out;
    }

    void checkWrite(const std::string& section, const std::string& key, const std::optional<std::string>& value)
    {
        const std::optional<std::string> before = fileBytes(path);
        const auto probesBefore = probe();
        const std::optional<std::string_view> v =
            value ? std::optional<std::string_view>(*value) : std::optional<std::string_view>();
        const bool ok = WriteProfileString(path, section, key, v);
        const std::optional<std::string> after = fileBytes(path);
        FUZZ_CHECK(entriesInFolder() == (after ? 1u : 0u));

        if (!ok) {
            FUZZ_CHECK(before == after);
            return;
        }
        if (!value && !before) {
            FUZZ_CHECK(!after);
            return;
        }
        FUZZ_CHECK(after.has_value());
        if (before && !before->empty() && *before != *after) FUZZ_CHECK(encodingMark(*before) == encodingMark(*after));
        if (before) FUZZ_CHECK(keepsOtherLines(*before, *after));

        if (value && cleanName(section) && cleanName(key) && cleanValue(*value)) {
            const std::string read = ReadProfileString(path, section, key, "\x01missing");
            FUZZ_CHECK_MSG(read == *value, "[%s] %s: wrote \"%s\", read \"%s\"", section.c_str(), key.c_str(),
                           value->c_str(), read.c_str());
        }
        const std::string writtenSection = matchKey(section);
        const std::string writtenKey = matchKey(key);
        for (const auto& [names, was] : probesBefore) {
            if (matchKey(names.first) == writtenSection && matchKey(names.second) == writtenKey) continue;
            const std::string now = ReadProfileString(path, names.first, names.second, "\x01missing");
            FUZZ_CHECK_MSG(now == was, "writing [%s] %s changed [%s] %s from \"%s\" to \"%s\"", section.c_str(),
                           key.c_str(), names.first.c_str(), names.second.c_str(), was.c_str(), now.c_str());
        }
    }

    void step()
    {
        const std::string section = pickName(sections);
        const std::string key = pickName(keys);
        sections.push_back(section);
        keys.push_back(key);
        switch (in.ConsumeIntegralInRange<int>(0, 4)) {
        case 0: {
            const std::string read = ReadProfileString(path, section, key, "default");
            FUZZ_CHECK(vorkelan::Utf8ToUtf16(read).size() <= std::max<std::size_t>(7, vorkelan::kMaxProfileValueUnits));
            break;
        }
        case 1: checkWrite(section, key, pickValue()); break;
        case 2: checkWrite(section, key, std::nullopt); break;
        case 3: {
            const int n = in.ConsumeIntegral<int>();
            FUZZ_CHECK(vorkelan::ParseProfileInt(" " + std::to_string(n) + "\t", n ^ 1) == n);
            const bool ok = WriteProfileInt(path, section, key, n);
            if (ok && cleanName(section) && cleanName(key)) FUZZ_CHECK(ReadProfileInt(path, section, key, n ^ 1) == n);
            break;
        }
        default: (void)vorkelan::CreateUtf16ProfileIfMissing(path); break;
        }
    }
};

std::string widen(std::string_view s, bool littleEndian)
{
    std::string out;
    for (const char c : s) {
        out += littleEndian ? c : '\0';
        out += littleEndian ? '\0' : c;
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider in(data, size);
    // The folder's name is made first, so that it outlives the clean-up.
    static const bool cleanup = (folder(), std::atexit(removeFolder) == 0);
    (void)cleanup;
    Session session{in, settingsPath(), {}, {}};
    ::unlink(session.path.c_str());

    // The file: missing, or its bytes as they come, or its text behind a
    // byte-order mark (UTF-16 with one ASCII character per unit, perhaps cut
    // in the middle of the last unit).
    const int kind = in.ConsumeIntegralInRange<int>(0, 4);
    const std::string body = in.ConsumeRandomLengthString(4096);
    collectNames(body, session.sections, session.keys);
    switch (kind) {
    case 0: break;
    case 1: putFile(session.path, body); break;
    case 2: putFile(session.path, "\xEF\xBB\xBF" + body); break;
    default: {
        const bool le = kind == 3;
        std::string bytes = (le ? "\xFF\xFE" : "\xFE\xFF") + widen(body, le);
        if (in.ConsumeBool()) bytes.pop_back();
        putFile(session.path, bytes);
        break;
    }
    }

    for (int steps = 0; steps < 6 && in.remaining_bytes() > 0; ++steps) session.step();
    ::unlink(session.path.c_str());
    return 0;
}
