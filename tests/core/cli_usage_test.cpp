// The command line's --help text and its manual page are written by hand, each
// in its own words; they must still name the same options with the same
// values. Each option entry is reduced to its names and the names of its
// values ("-o, --output FILE"), in whichever way the entry is written:
//   --help:  a line "  -o, --output FILE  text..." (indented two spaces)
//   manual:  in OPTIONS, a .TP tag ".BI \-\-output " FILE"", with a .TQ tag
//            after it for each other spelling of the same option
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform_test_support.h"

namespace {

using vorkelan::testing::readBytes;

// An option entry: its names ("-o", "--output") and its values' names
// ("FILE") in one text: "-o, --output FILE".
std::string EntryFromText(std::string_view text)
{
    std::vector<std::string> names, values;
    std::string token;
    const auto take = [&] {
        std::string t = token;
        token.clear();
        t.erase(std::remove_if(t.begin(), t.end(), [](char c) { return c == '[' || c == ']'; }), t.end());
        if (t.size() > 1 && t[0] == '-') {
            if (const auto eq = t.find('='); eq != std::string::npos) {
                values.push_back(t.substr(eq + 1));
                t.erase(eq);
            }
            names.push_back(t);
        } else if (!t.empty() && std::all_of(t.begin(), t.end(), [](char c) {
                       return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
                   })) {
            values.push_back(t);
        }
    };
    for (const char c : text) {
        if (c == ' ' || c == ',' || c == '|') take();
        else token += c;
    }
    take();
    if (names.empty()) return {};
    // Short names first, and each value once: "-o FILE" and "--output FILE"
    // are one entry "-o, --output FILE".
    std::sort(names.begin(), names.end(),
              [](const std::string& a, const std::string& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; });
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    std::string entry;
    for (const std::string& n : names) entry += (entry.empty() ? "" : ", ") + n;
    for (const std::string& v : values) entry += " " + v;
    return entry;
}

// The option entries of a --help text: lines indented by exactly two spaces
// that start with "-"; the entry's head ends at the first two spaces.
std::set<std::string> EntriesOfHelp(const std::string& help)
{
    std::set<std::string> entries;
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("  -", 0) != 0) continue;
        const std::string head = line.substr(2, line.find("  ", 2) - 2);
        if (std::string entry = EntryFromText(head); !entry.empty()) entries.insert(entry);
    }
    return entries;
}

// A roff line as the reader sees it, fonts and escapes removed. The font
// macros join their arguments: .B and .I with blanks, the alternating ones
// (.BI, .BR, .IR, ...) without.
std::string PlainFromRoff(const std::string& line)
{
    std::string text = line;
    if (!text.empty() && text[0] == '.') {
        const std::size_t end = text.find(' ');
        const std::string macro = text.substr(1, end == std::string::npos ? std::string::npos : end - 1);
        const std::string separator = macro.size() == 1 ? " " : "";
        std::vector<std::string> args;
        bool quoted = false, inArg = false;
        for (std::size_t i = end == std::string::npos ? text.size() : end; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '"') {
                if (!inArg) args.emplace_back(), inArg = true;
                quoted = !quoted;
                if (!quoted) inArg = false;
            } else if (c == ' ' && !quoted) {
                inArg = false;
            } else {
                if (!inArg) args.emplace_back(), inArg = true;
                args.back() += c;
            }
        }
        text.clear();
        for (const std::string& a : args) text += (text.empty() ? "" : separator) + a;
    }
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const char next = text[++i];
        if (next == '-' || next == ' ') plain += next;
        else if (next == 'f') ++i;                        // \fB, \fI, \fR, \fP
        else if (next == '(') plain += '?', i += 2;       // \(dq and other glyphs
        // \& and others: nothing
    }
    return plain;
}

// The option entries of a manual page: the .TP tags in its OPTIONS section,
// each with the .TQ tags after it.
std::set<std::string> EntriesOfManual(const std::string& page)
{
    std::set<std::string> entries;
    std::istringstream lines(page);
    bool inOptions = false;
    std::string tag;       // the entry under way: its tags' plain texts
    bool tagNext = false;  // the line after .TP or .TQ is a tag
    const auto finish = [&] {
        if (std::string entry = EntryFromText(tag); !entry.empty()) entries.insert(entry);
        tag.clear();
    };
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(".\\\"", 0) == 0) continue;  // a comment
        if (line.rfind(".SH", 0) == 0) {
            finish();
            inOptions = PlainFromRoff(line) == "OPTIONS";
            continue;
        }
        if (!inOptions) continue;
        if (line.rfind(".TP", 0) == 0) {
            finish();
            tagNext = true;
        } else if (line.rfind(".TQ", 0) == 0) {
            tagNext = true;
        } else if (tagNext) {
            tag += " " + PlainFromRoff(line);
            tagNext = false;
        }
    }
    finish();
    return entries;
}

std::string Listed(const std::set<std::string>& entries)
{
    std::string text;
    for (const std::string& e : entries) text += "\n  " + e;
    return text.empty() ? "\n  (none)" : text;
}

std::string HelpText()
{
    std::string out;
    if (FILE* pipe = ::popen((std::string("'") + VORKELAN_CLI + "' --help").c_str(), "r")) {
        char buffer[4096];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

// Every spelling an entry may take, in both texts, reduces to the same entry.
TEST(CliUsage, EntriesAreReadInEitherSpelling)
{
    const std::string help =
        "Usage: x [--raw] [--jobs N]\n"
        "  --raw             plain numbers\n"
        "  --jobs N          N at once\n"
        "  --input-encoding E\n"
        "                    -- continued, not an entry\n"
        "  -o, --output FILE  write FILE\n"
        "  --colour[=WHEN]   colours\n";
    const std::string manual =
        ".SH SYNOPSIS\n"
        ".OP \\-\\-ignored X\n"
        ".SH OPTIONS\n"
        ".TP\n"
        ".B \\-\\-raw\n"
        "Plain numbers.\n"
        ".TP\n"
        ".BI \\-\\-jobs \" N\"\n"
        "At once; see\n"
        ".B \\-\\-raw\n"
        ".TP\n"
        "\\fB\\-\\-input\\-encoding\\fP \\fIE\\fP\n"
        ".RS\n"
        ".TP 18\n"
        ".RB \\(dq \"dd mm\" \\(dq \" or \" dms\n"
        ".RE\n"
        ".TP\n"
        ".BI \\-o \" FILE\"\n"
        ".TQ\n"
        ".BI \\-\\-output \" FILE\"\n"
        ".TP\n"
        ".BR \\-\\-colour [= WHEN ]\n"
        ".SH INPUT\n"
        ".TP\n"
        ".B \\-\\-not\\-an\\-option\n";
    const std::set<std::string> expected = {"--raw", "--jobs N", "--input-encoding E", "-o, --output FILE",
                                            "--colour WHEN"};
    EXPECT_EQ(EntriesOfHelp(help), expected) << Listed(EntriesOfHelp(help));
    EXPECT_EQ(EntriesOfManual(manual), expected) << Listed(EntriesOfManual(manual));
}

TEST(CliUsage, HelpAndManualPageNameTheSameOptions)
{
    const std::string page = readBytes(std::string(VORKELAN_TEST_DATA) + "/../../packaging/vorkelan-cli.1");
    ASSERT_FALSE(page.empty());
    const std::set<std::string> help = EntriesOfHelp(HelpText());
    const std::set<std::string> manual = EntriesOfManual(page);
    // Both are read at all: the options every version has are there.
    for (const char* known : {"--help", "--version", "--jobs N"}) {
        EXPECT_TRUE(help.count(known)) << known << " not found in --help:" << Listed(help);
        EXPECT_TRUE(manual.count(known)) << known << " not found in the manual page:" << Listed(manual);
    }
    std::set<std::string> onlyHelp, onlyManual;
    std::set_difference(help.begin(), help.end(), manual.begin(), manual.end(),
                        std::inserter(onlyHelp, onlyHelp.end()));
    std::set_difference(manual.begin(), manual.end(), help.begin(), help.end(),
                        std::inserter(onlyManual, onlyManual.end()));
    EXPECT_TRUE(onlyHelp.empty() && onlyManual.empty())
        << "only in --help (src/cli/main.cpp):" << Listed(onlyHelp)
        << "\nonly in the manual page's OPTIONS (packaging/vorkelan-cli.1):" << Listed(onlyManual);
}

}  // namespace
