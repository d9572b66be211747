// Checked floating-point operations: each result is inspected instead of relying on traps or
// status flags, which the compiler is free to move or fold away.
#include "runtime/checkedarithmetic.h"

#include "runtime/exceptions.h"

#include <cmath>
#include <limits>

namespace {

// A NaN out of non-NaN operands is an invalid operation; an infinity out of finite ones is
// an overflow.
Extended checked(const Extended &a, const Extended &b, const ExtendedFloat &result)
{
    // A NaN operand gives its NaN, sign and all.
    if (isNan(a.value()))
        return a;
    if (isNan(b.value()))
        return b;
    if (isNan(result))
        throw EInvalidOp();
    if (isInf(result) && isFinite(a.value()) && isFinite(b.value()))
        throw EOverflow();
    return result;
}

void requireOrdered(const Extended &a, const Extended &b)
{
    if (isNan(a.value()) || isNan(b.value()))
        throw EInvalidOp();
}

} // namespace

Double::Double(Extended value) : value_(toDouble(value.value()))
{
    if (std::isnan(value_))
        value_ = std::copysign(value_, value.negativeNan() ? -1.0 : 1.0);
    if (std::isinf(value_) && !isInf(value.value()))
        throw EOverflow();
}

Extended operator+(Extended a, Extended b)
{
    return checked(a, b, ExtendedFloat(a.value() + b.value()));
}

Extended operator-(Extended a, Extended b)
{
    return checked(a, b, ExtendedFloat(a.value() - b.value()));
}

Extended operator*(Extended a, Extended b)
{
    return checked(a, b, ExtendedFloat(a.value() * b.value()));
}

Extended operator/(Extended a, Extended b)
{
    const ExtendedFloat &x = a.value();
    const ExtendedFloat &y = b.value();
    // An infinity or a NaN divided by zero gives its infinity or NaN without a fault.
    if (y == 0 && isFinite(x)) {
        if (x == 0)
            throw EInvalidOp();
        throw EZeroDivide();
    }
    return checked(a, b, ExtendedFloat(x / y));
}

Extended operator-(Extended a)
{
    // Negation turns a NaN's sign, as the x87's FCHS does.
    if (isNan(a.value()))
        return Extended(a.negativeNan() ? std::numeric_limits<long double>::quiet_NaN()
                                        : -std::numeric_limits<long double>::quiet_NaN());
    return ExtendedFloat(-a.value());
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
