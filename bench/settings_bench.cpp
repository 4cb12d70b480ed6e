// Cost of saving the window's settings when it closes: all fourteen keys
// written into a UTF-16 settings file in a scratch folder under TMPDIR (or
// /tmp), so the figure includes the flushes to disk of that file system.
//  - FirstSave: the file holds only its byte-order mark, so every key is new;
//  - NewStations: an earlier save is there; the six inputs and the window
//    position changed since (eight of the fourteen values).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/ini_file.h"
#include "settings/settings_store.h"

namespace {

using namespace vorkelan;

SavedSettings typicalSettings()
{
    SavedSettings s;
    s.Version = "Ver 1.00";
    s.Lat1 = "35 39 31.04";
    s.Lon1 = "139 44 43.6";
    s.Alt1 = "0";
    s.Lat2 = "35.71006 N";
    s.Lon2 = "139.810697 E";
    s.Alt2 = "0";
    s.AzFormat = "dd mm ss.ssss";
    s.LengthUnit = "meter";
    s.Char_set = 0;
    s.Font_Name = "Tahoma";
    s.Font_Size = 9;
    s.MainTop = 379;
    s.MainLeft = 377;
    return s;
}

// A scratch folder that is removed with its contents.
class ScratchFolder {
public:
    ScratchFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "vorkelan-bench-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~ScratchFolder()
    {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::string file(const char* name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

void writeMarkOnly(const std::string& path)
{
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "\xFF\xFE";
}

void BM_SaveSettings_FirstSave(benchmark::State& state)
{
    const ScratchFolder folder;
    const std::string path = folder.file("vorkelan.ini");
    const SavedSettings settings = typicalSettings();
    for (auto _ : state) {
        state.PauseTiming();
        writeMarkOnly(path);
        state.ResumeTiming();
        if (!SaveSettingsToFile(path, settings)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveSettings_FirstSave)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SaveSettings_NewStations(benchmark::State& state)
{
    const ScratchFolder folder;
    const std::string path = folder.file("vorkelan.ini");
    writeMarkOnly(path);
    SavedSettings settings = typicalSettings();
    if (!SaveSettingsToFile(path, settings)) state.SkipWithError("save failed");
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const std::string tag = std::to_string(++n % 10);
        for (std::string* input : {&settings.Lat1, &settings.Lon1, &settings.Alt1, &settings.Lat2, &settings.Lon2,
                                   &settings.Alt2})
            input->back() = tag[0];
        ++settings.MainTop;
        ++settings.MainLeft;
        state.ResumeTiming();
        if (!SaveSettingsToFile(path, settings)) state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_SaveSettings_NewStations)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
