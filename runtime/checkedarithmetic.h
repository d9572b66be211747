// Floating-point values whose operations raise the faults at the operation that causes them.
//
// Extended is a value inside a formula (the 64-bit-significand x87 format, extendedfloat.h);
// Double is a value once stored. Arithmetic is only defined on Extended, so every step of a
// formula is checked, and a Double is formed from an Extended only through the check for a
// value too large for a double. Plain double arithmetic never meets these types by accident:
// neither type converts to a built-in number.
#pragma once

#include "runtime/extendedfloat.h"

#include <cmath>
#include <utility>

class Double;

class Extended
{
public:
    Extended(long double value) : value_(value), negativeNan_(std::isnan(value) && std::signbit(value)) {}
#ifdef ZORVAN_EXTENDED_IN_SOFTWARE
    Extended(ExtendedFloat value) : value_(std::move(value)) {}
#endif
    Extended(Double value);

    const ExtendedFloat &value() const
    {
        return value_;
    }
    // x87 keeps a NaN's sign, which a report prints ("-NAN").
    bool negativeNan() const
    {
        return negativeNan_;
    }

private:
    ExtendedFloat value_;
    bool negativeNan_ = false; // the sign of a NaN, which the software type does not keep
};

class Double
{
public:
    constexpr Double() = default;
    constexpr Double(double value) : value_(value) {}
    // Rounds to the nearest double; EOverflow when the value is beyond the double range.
    Double(Extended value);

    constexpr double value() const { return value_; }

private:
    double value_ = 0.0;
};

inline Extended::Extended(Double value) : Extended(static_cast<long double>(value.value())) {}

// EZeroDivide for a finite non-zero number divided by zero; EInvalidOp for 0 / 0, inf - inf,
// 0 * inf, inf / inf; EOverflow for a result beyond the extended range. NaN operands pass.
Extended operator+(Extended a, Extended b);
Extended operator-(Extended a, Extended b);
Extended operator*(Extended a, Extended b);
Extended operator/(Extended a, Extended b);
Extended operator-(Extended a);

// Every comparison with a NaN raises EInvalidOp, as an ordered compare does.
bool operator==(Extended a, Extended b);
bool operator<(Extended a, Extended b);
bool operator>(Extended a, Extended b);
bool operator<=(Extended a, Extended b);
bool operator>=(Extended a, Extended b);
