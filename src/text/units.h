// The angle formats and length units a user can choose, and the small state
// object that says which ones are in force. Nothing here reads settings: the
// window (or the command line) settles the two list texts and passes this down.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace vorkelan {

// Entries of the angle-format list, in list order. The underlying one-byte
// value may hold an index outside the three entries; formatting then writes
// only the sign character.
enum class TAngleFormat : std::uint8_t { DegMinSec = 0, DecimalDegrees = 1, DegDecimalMinutes = 2 };

// Entries of the length-unit list, in list order.
enum class TLengthUnit : std::uint8_t {
    Millimeter = 0, Centimeter, Meter, Kilometer, Feet, Mile, NauticalMile
};

struct LengthUnitInfo {
    std::string_view listText;   // list entry and settings value
    std::string_view suffix;     // appended to the captions, e.g. "(m)"
    double metresPerUnit;
    int decimals;                // decimals of lengths written in this unit
    bool heightsInMetres;        // heights are typed in metres, not in this unit
};

inline constexpr std::array<std::string_view, 3> kAngleFormatTexts = {
    "dd mm ss.ssss", "dd.dddddddd", "ddmm.mmmmmm"};

inline constexpr std::array<LengthUnitInfo, 7> kLengthUnits = {{
    // Heights are typed in metres for the metric units, and in the unit
    // itself for the others.
    {"millimeter", "(mm)", 0.001, 3, true},
    {"centimeter", "(cm)", 0.01, 4, true},
    {"meter", "(m)", 1.0, 4, true},
    {"kilometer", "(km)", 1000.0, 4, true},
    {"feet", "(ft)", 0.3048, 4, false},
    {"mile", "(mi)", 1609.344, 7, false},
    {"nautical mile", "(nm)", 1852.0, 7, false},
}};

// Which format and unit are in force. All zero until the list texts have been
// settled once, as at program start.
struct UnitState {
    TAngleFormat AngleFormatIndex = TAngleFormat::DegMinSec;
    TLengthUnit LengthUnitIndex = TLengthUnit::Millimeter;
    double LengthUnitFactor = 0;      // metres per unit
    std::int32_t LengthUnitDecimals = 0;
    std::string_view unitSuffix;
    bool heightsInMetres = true;      // else heights are in the unit in force

    // A height as typed, in metres; and a height in metres as it is typed.
    double HeightMetres(double typed) const { return heightsInMetres ? typed : typed * LengthUnitFactor; }
    double TypedHeight(double metres) const { return heightsInMetres ? metres : metres / LengthUnitFactor; }
};

// The state for a unit chosen from the list.
inline UnitState UnitStateFor(TAngleFormat format, TLengthUnit unit)
{
    const LengthUnitInfo& info = kLengthUnits[static_cast<std::size_t>(unit)];
    return UnitState{format, unit, info.metresPerUnit, info.decimals, info.suffix, info.heightsInMetres};
}

// What the two lists show before anything was chosen or remembered.
inline constexpr std::string_view kDefaultAngleFormatText = kAngleFormatTexts[0];
inline constexpr std::string_view kDefaultLengthUnitText =
    kLengthUnits[static_cast<std::size_t>(TLengthUnit::Meter)].listText;

// The two list texts after settling, and the format and unit they name.
struct UnitSettlement {
    std::string ComboBoxDegText;
    std::string ComboBoxUnitText;
    UnitState units;
};

// Looks each list text up among its entries (whole text, letter case ignored);
// a text matching none becomes the first entry.
UnitSettlement SettleUnits(std::string_view comboBoxDegText, std::string_view comboBoxUnitText);

}  // namespace vorkelan
