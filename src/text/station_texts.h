// The six texts that give two stations, as a user types them into the
// window's boxes, as the settings file keeps them and as a CSV record of the
// command line holds them: latitude, longitude and ellipsoidal height of the
// first station, then of the second. UTF-8.
#pragma once

#include <array>
#include <string>

namespace vorkelan {

struct StationTexts {
    std::string Lat1, Lon1, Alt1;
    std::string Lat2, Lon2, Alt2;

    bool operator==(const StationTexts&) const = default;
};

// The six members in their order, for code that goes through all of them.
inline constexpr std::array<std::string StationTexts::*, 6> kStationTextMembers = {
    &StationTexts::Lat1, &StationTexts::Lon1, &StationTexts::Alt1,
    &StationTexts::Lat2, &StationTexts::Lon2, &StationTexts::Alt2,
};

}  // namespace vorkelan
