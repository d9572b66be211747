// Checked floating-point operations: each result is inspected instead of relying on traps or
// status flags, which the compiler is free to move or fold away.
#include "runtime/checkedarithmetic.h"

#include "runtime/exceptions.h"

#include <cmath>

namespace {

// A NaN out of non-NaN operands is an invalid operation; an infinity out of finite ones is
// an overflow.
Extended checked(long double a, long double b, long double result)
{
    if (std::isnan(result) && !std::isnan(a) && !std::isnan(b))
        throw EInvalidOp();
    if (std::isinf(result) && std::isfinite(a) && std::isfinite(b))
        throw EOverflow();
    return result;
}

void requireOrdered(Extended a, Extended b)
{
    if (std::isnan(a.value()) || std::isnan(b.value()))
        throw EInvalidOp();
}

} // namespace

Double::Double(Extended value) : value_(static_cast<double>(value.value()))
{
    if (std::isinf(value_) && !std::isinf(value.value()))
        throw EOverflow();
}

Extended operator+(Extended a, Extended b)
{
    return checked(a.value(), b.value(), a.value() + b.value());
}

Extended operator-(Extended a, Extended b)
{
    return checked(a.value(), b.value(), a.value() - b.value());
}

Extended operator*(Extended a, Extended b)
{
    return checked(a.value(), b.value(), a.value() * b.value());
}

Extended operator/(Extended a, Extended b)
{
    const long double x = a.value();
    const long double y = b.value();
    // An infinity or a NaN divided by zero gives its infinity or NaN without a fault.
    if (y == 0 && std::isfinite(x)) {
        if (x == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return checked(x, y, x / y);
}

Extended operator-(Extended a)
{
    return -a.value();
}

bool operator==(Extended a, Extended b)
{
    requireOrdered(a, b);
    return a.value() == b.value();
}

bool operator<(Extended a, Extended b)
{
    requireOrdered(a, b);
    return a.value() < b.value();
}

bool operator>(Extended a, Extended b)
{
    requireOrdered(a, b);
    return a.value() > b.value();
}

bool operator<=(Extended a, Extended b)
{
    requireOrdered(a, b);
    return a.value() <= b.value();
}

bool operator>=(Extended a, Extended b)
{
    requireOrdered(a, b);
    return a.value() >= b.value();
}
