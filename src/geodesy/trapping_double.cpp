/*
 * Turns a fault found by TrapDouble arithmetic into a thrown ComputationFailure naming it.
 */
#include "geodesy/trapping_double.h"

#include <string>

#include "geodesy/computation_failure.h"

namespace vorkelan {

void RaiseFloatingPointFault(const char* what)
{
    throw ComputationFailure(std::string("floating-point fault: ") + what);
}

}  // namespace vorkelan
