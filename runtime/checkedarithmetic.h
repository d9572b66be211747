// Floating-point values whose operations raise the faults at the operation that causes them.
//
// Extended is a value inside a formula (the 64-bit-significand format of long double);
// Double is a value once stored. Arithmetic is only defined on Extended, so every step of a
// formula is checked, and a Double is formed from an Extended only through the check for a
// value too large for a double. Plain double arithmetic never meets these types by accident:
// neither type converts to a built-in number.
#pragma once

class Double;

class Extended
{
public:
    constexpr Extended(long double value) : value_(value) {}
    Extended(Double value);

    constexpr long double value() const { return value_; }

private:
    long double value_;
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

inline Extended::Extended(Double value) : value_(value.value()) {}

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
