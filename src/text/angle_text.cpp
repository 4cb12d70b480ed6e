#include "text/angle_text.h"

#include <limits>

namespace vorkelan {

double ParseAngleText(std::string_view) { return std::numeric_limits<double>::quiet_NaN(); }
double ParseNumberText(std::string_view) { return 0; }

}  // namespace vorkelan
