#include "calc/calculation_kind.h"

namespace vorkelan {

std::string InputColumnsText(CalculationKind kind)
{
    std::string text;
    for (const std::string_view column : InputColumnsOf(kind)) {
        if (!text.empty()) text += ',';
        text += column;
    }
    return text;
}

}  // namespace vorkelan
