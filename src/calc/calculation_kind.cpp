/*
 * Joins a calculation kind's input column names, in record order, with commas into one header
 * fragment.
 */
#include "calc/calculation_kind.h"

namespace vorkelan {

std::string InputColumnsText(CalculationKind kind, projection::AxisOrder axes)
{
    std::string text;
    for (const std::string_view column : InputColumnsOf(kind, axes)) {
        if (!text.empty()) text += ',';
        text += column;
    }
    return text;
}

}  // namespace vorkelan
