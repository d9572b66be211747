// pow, log10, sqrt and atan2 that report a bad argument to a sink and return a substitute.
#pragma once

#include "runtime/checkedarithmetic.h"

#include <string>

enum class MathErrorKind { Domain, Sing, Overflow };

struct MathError
{
    std::string function;
    MathErrorKind kind;

    // "log10: SING error" and the like.
    std::string text() const;
};

class MathErrorSink
{
public:
    virtual ~MathErrorSink() = default;
    virtual void mathError(const MathError &error) = 0;
};

// Arguments are stored into doubles as they are passed, so an argument beyond the double
// range raises EOverflow. None of the functions raises a fault for a bad argument.
class MathLibrary
{
public:
    explicit MathLibrary(MathErrorSink &sink) : sink_(sink) {}

    Double pow(Double x, Double y) const;
    Double log10(Double x) const;
    Double sqrt(Double x) const;
    Double atan2(Double y, Double x) const;

private:
    Double report(const char *function, MathErrorKind kind, double substitute) const;

    MathErrorSink &sink_;
};
