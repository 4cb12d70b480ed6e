#include "text/angle_format.h"

namespace vorkelan {

std::string FormatAngle(double, int, std::string_view, TAngleFormat) { return {}; }

}  // namespace vorkelan
