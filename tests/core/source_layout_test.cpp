// The layer map of the README's "Source layout" section, held against the
// source: every `#include "…"` under src/ must be an edge the map allows, only
// the window layer may include Qt, and the map itself must name every folder
// and form layers (no cycle). The map is read from the README, so the two
// cannot drift apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace vorkelan {
namespace {

namespace fs = std::filesystem;

const fs::path kSourceDir = VORKELAN_SOURCE_DIR;

// Folder under src/ -> the other folders it may include.
using LayerMap = std::map<std::string, std::set<std::string>>;

// The rows of the README's table: "| `src/calc` | role | `geodesy`, `text` |";
// "nothing else" in the last column allows no other folder.
LayerMap ReadLayerMap()
{
    std::ifstream readme(kSourceDir / "README.md");
    std::string line;
    bool inSection = false;
    LayerMap map;
    const std::regex row(R"(^\|\s*`src/([a-z_]+)`\s*\|.*\|(.*)\|\s*$)");
    const std::regex folder("`([a-z_]+)`");
    while (std::getline(readme, line)) {
        if (line.starts_with("## ")) inSection = line == "## Source layout";
        std::smatch m;
        if (!inSection || !std::regex_match(line, m, row)) continue;
        std::set<std::string>& allowed = map[m[1]];
        const std::string mayInclude = m[2];
        for (std::sregex_iterator it(mayInclude.begin(), mayInclude.end(), folder), end; it != end; ++it)
            allowed.insert((*it)[1]);
    }
    return map;
}

const LayerMap& Map()
{
    static const LayerMap map = ReadLayerMap();
    return map;
}

struct Include {
    fs::path file;  // relative to the source tree
    int line;
    std::string target;
    bool quoted;  // "…", else <…>
};

std::vector<Include> IncludesUnderSrc()
{
    std::vector<Include> out;
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(kSourceDir / "src")) {
        if (!e.is_regular_file()) continue;
        std::ifstream in(e.path());
        std::string text;
        for (int n = 1; std::getline(in, text); ++n) {
            std::smatch m;
            if (std::regex_search(text, m, include))
                out.push_back({fs::relative(e.path(), kSourceDir), n, m[2], m[1] == "\""});
        }
    }
    return out;
}

// The folder under src/ a file belongs to: "calc" for src/calc/x.cpp and
// "app" for src/app/clipboard_helper/main.cpp.
std::string LayerOf(const fs::path& file) { return std::next(file.begin())->string(); }

TEST(SourceLayout, MapNamesEveryFolderUnderSrc)
{
    ASSERT_GE(Map().size(), 8u) << "no layer table under \"## Source layout\" in README.md";
    for (const fs::directory_entry& e : fs::directory_iterator(kSourceDir / "src")) {
        if (e.is_directory()) {
            EXPECT_TRUE(Map().contains(e.path().filename().string())) << e.path();
        }
    }
    for (const auto& [layer, allowed] : Map())
        for (const std::string& other : allowed) EXPECT_TRUE(Map().contains(other)) << layer << " -> " << other;
}

TEST(SourceLayout, LayersHaveNoCycle)
{
    std::map<std::string, int> state;  // 1 on the current path, 2 done
    std::vector<std::string> path;
    const std::function<void(const std::string&)> visit = [&](const std::string& layer) {
        state[layer] = 1;
        path.push_back(layer);
        for (const std::string& next : Map().at(layer)) {
            if (state[next] == 1) {
                std::string cycle;
                for (auto p = std::find(path.begin(), path.end(), next); p != path.end(); ++p) cycle += *p + " -> ";
                ADD_FAILURE() << "cycle: " << cycle << next;
            } else if (state[next] == 0 && Map().contains(next)) {
                visit(next);
            }
        }
        path.pop_back();
        state[layer] = 2;
    };
    for (const auto& [layer, allowed] : Map())
        if (state[layer] == 0) visit(layer);
}

TEST(SourceLayout, EveryIncludeFollowsTheMap)
{
    std::size_t checked = 0;
    for (const Include& inc : IncludesUnderSrc()) {
        if (!inc.quoted) continue;
        const std::string from = LayerOf(inc.file);
        const std::string where =
            inc.file.string() + ":" + std::to_string(inc.line) + " includes \"" + inc.target + "\"";
        EXPECT_EQ(inc.target.find(".."), std::string::npos) << where << ": name the folder, not a relative path";
        const std::size_t slash = inc.target.find('/');
        // A bare name is a file beside the includer or a generated one
        // (version_config.h, a moc file).
        if (slash == std::string::npos) continue;
        const std::string to = inc.target.substr(0, slash);
        ++checked;
        if (to == from) continue;
        const auto layer = Map().find(from);
        ASSERT_NE(layer, Map().end()) << where << ": src/" << from << " is not in the map";
        if (layer->second.contains(to)) continue;
        std::string allowed;
        for (const std::string& a : layer->second) allowed += (allowed.empty() ? "" : ", ") + a;
        ADD_FAILURE() << where << ": " << from << " may include only " << (allowed.empty() ? "itself" : allowed);
    }
    EXPECT_GT(checked, 100u) << "the includes under src/ were not found";
}

TEST(SourceLayout, OnlyTheWindowsIncludeQt)
{
    for (const Include& inc : IncludesUnderSrc()) {
        if (inc.quoted || LayerOf(inc.file) == "app") continue;
        EXPECT_FALSE(inc.target.starts_with("Q"))
            << inc.file.string() << ":" << inc.line << " includes <" << inc.target << ">";
    }
}

}  // namespace
}  // namespace vorkelan
