#include "geodesy/get_length2.h"

#include <limits>

namespace vorkelan {

double GetLength2(double, double, double, double, double, double, TCalcState&)
{
    return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace vorkelan
