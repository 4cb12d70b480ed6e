/*
 * Matches each list text case-insensitively against its table, falling back to the first entry for
 * an unknown text, and writes the matched entry's own text back.
 */
#include "text/units.h"

#include <cstddef>

#include "text/ascii.h"

namespace vorkelan {
namespace {

// Index of the entry that equals text ignoring letter case; 0 (the first
// entry) when none does.
template <typename Entries, typename TextOf>
std::size_t Settle(std::string_view text, const Entries& entries, TextOf textOf)
{
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (EqualIgnoringCase(text, textOf(entries[i]))) return i;
    return 0;
}

}  // namespace

UnitSettlement SettleUnits(std::string_view comboBoxDegText, std::string_view comboBoxUnitText)
{
    const std::size_t format = Settle(comboBoxDegText, kAngleFormatTexts, [](std::string_view t) { return t; });
    const std::size_t unit = Settle(comboBoxUnitText, kLengthUnits, [](const LengthUnitInfo& u) { return u.listText; });
    UnitSettlement out;
    out.ComboBoxDegText = std::string(kAngleFormatTexts[format]);
    out.ComboBoxUnitText = std::string(kLengthUnits[unit].listText);
    // The casts rely on the tables listing entries in enum order, so an index found is always a
    // valid enumerator.
    out.units = UnitStateFor(static_cast<TAngleFormat>(format), static_cast<TLengthUnit>(unit));
    return out;
}

}  // namespace vorkelan
