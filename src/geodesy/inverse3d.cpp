#include "geodesy/inverse3d.h"

namespace vorkelan {

double Inverse3D(double, double, double, double, double, double, TAngleFormat, TCalcState&)
{
    return 0;
}

}  // namespace vorkelan
