// Double arithmetic that fails the way a processor does when its
// invalid-operation, division-by-zero and overflow exceptions are unmasked.
//
// The geodetic routines were designed for such trapping arithmetic: a
// not-a-number coordinate, an overflowing intermediate or a division by zero
// stops the computation at that operation instead of running on with NaN or
// infinity. Our build does not trap, so every operation done on a TrapDouble
// checks its own result and throws ComputationFailure where the trap would
// fire. The check follows the IEEE 754 exceptions exactly:
//   + − × ÷   invalid when a NaN comes from non-NaN operands (∞ − ∞, 0·∞,
//             0/0, ∞/∞); division by zero or overflow when an infinity comes
//             from finite operands. A quiet NaN or an infinity passed in as
//             an operand propagates silently.
//   √         invalid for a negative operand.
//   sin cos tan   invalid for an infinite operand, and, as on the platform the
//             routines were written for, for a NaN operand as well.
//   < <= > >= invalid when either side is NaN (ordered comparisons);
//             == and != never fail.
// Underflow, denormals and inexact results pass silently.
//
// Each operation is exactly one double operation, so an expression written
// with TrapDouble rounds exactly as the same expression written with double
// (the build keeps a*b+c unfused).
#pragma once

#include <cmath>

namespace vorkelan {

// Throws ComputationFailure naming the floating-point fault.
[[noreturn]] void RaiseFloatingPointFault(const char* what);

// True when the operation a op b, which gave r, would have trapped.
// Only meaningful for + − × ÷.
inline bool WouldTrap(double r, double a, double b)
{
    if (std::isfinite(r)) return false;
    if (std::isnan(r)) return !std::isnan(a) && !std::isnan(b);
    return std::isfinite(a) && std::isfinite(b);
}

class TrapDouble {
public:
    constexpr TrapDouble() = default;
    // Implicit, so that literals and plain doubles mix with TrapDouble.
    constexpr TrapDouble(double v) : v_(v) {}

    constexpr double value() const { return v_; }

private:
    double v_ = 0;
};

namespace trapping_detail {

inline TrapDouble Checked(double r, double a, double b, const char* infiniteFault)
{
    if (!std::isfinite(r)) [[unlikely]] {
        if (WouldTrap(r, a, b)) RaiseFloatingPointFault(std::isnan(r) ? "invalid operation" : infiniteFault);
    }
    return r;
}

inline void CheckOrdered(TrapDouble a, TrapDouble b)
{
    if (std::isnan(a.value()) || std::isnan(b.value())) [[unlikely]]
        RaiseFloatingPointFault("invalid operation (ordered comparison with NaN)");
}

inline TrapDouble CheckedFunction(double x, double r)
{
    if (!std::isfinite(x)) [[unlikely]] RaiseFloatingPointFault("invalid operation (trigonometric function of NaN or infinity)");
    return r;
}

}  // namespace trapping_detail

inline TrapDouble operator+(TrapDouble a, TrapDouble b)
{
    return trapping_detail::Checked(a.value() + b.value(), a.value(), b.value(), "overflow");
}

inline TrapDouble operator-(TrapDouble a, TrapDouble b)
{
    return trapping_detail::Checked(a.value() - b.value(), a.value(), b.value(), "overflow");
}

inline TrapDouble operator*(TrapDouble a, TrapDouble b)
{
    return trapping_detail::Checked(a.value() * b.value(), a.value(), b.value(), "overflow");
}

inline TrapDouble operator/(TrapDouble a, TrapDouble b)
{
    return trapping_detail::Checked(a.value() / b.value(), a.value(), b.value(),
                                    b.value() == 0 ? "division by zero" : "overflow");
}

inline TrapDouble operator-(TrapDouble a) { return -a.value(); }

inline bool operator<(TrapDouble a, TrapDouble b)
{
    trapping_detail::CheckOrdered(a, b);
    return a.value() < b.value();
}

inline bool operator>(TrapDouble a, TrapDouble b)
{
    trapping_detail::CheckOrdered(a, b);
    return a.value() > b.value();
}

inline bool operator<=(TrapDouble a, TrapDouble b)
{
    trapping_detail::CheckOrdered(a, b);
    return a.value() <= b.value();
}

inline bool operator>=(TrapDouble a, TrapDouble b)
{
    trapping_detail::CheckOrdered(a, b);
    return a.value() >= b.value();
}

inline bool operator==(TrapDouble a, TrapDouble b) { return a.value() == b.value(); }
inline bool operator!=(TrapDouble a, TrapDouble b) { return a.value() != b.value(); }

inline TrapDouble sin(TrapDouble x) { return trapping_detail::CheckedFunction(x.value(), std::sin(x.value())); }
inline TrapDouble cos(TrapDouble x) { return trapping_detail::CheckedFunction(x.value(), std::cos(x.value())); }
inline TrapDouble tan(TrapDouble x) { return trapping_detail::CheckedFunction(x.value(), std::tan(x.value())); }

inline TrapDouble sqrt(TrapDouble x)
{
    if (x.value() < 0) [[unlikely]] RaiseFloatingPointFault("invalid operation (square root of a negative number)");
    return std::sqrt(x.value());
}

inline TrapDouble abs(TrapDouble x) { return std::fabs(x.value()); }
inline TrapDouble atan(TrapDouble x) { return std::atan(x.value()); }
inline TrapDouble atan2(TrapDouble y, TrapDouble x) { return std::atan2(y.value(), x.value()); }

// Arc sine through the two-argument arc tangent, atan2(x, √((1 + x)·(1 − x))):
// the platform the routines were written for has no arc sine of its own, and
// the last bit of the result follows this form. |x| > 1 fails in the root.
inline TrapDouble ArcSin(TrapDouble x) { return atan2(x, sqrt((1 + x) * (1 - x))); }

}  // namespace vorkelan
