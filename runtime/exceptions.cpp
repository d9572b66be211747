// The exception family and the text of the default error box.
#include "runtime/exceptions.h"

#include <utility>

Exception::Exception(std::string message) : message_(std::move(message)) {}

EZeroDivide::EZeroDivide() : Exception("0 による浮動小数点数除算") {}

EOverflow::EOverflow() : Exception("浮動小数点数のｵｰﾊﾞｰﾌﾛｰ") {}

EInvalidOp::EInvalidOp() : Exception("不正な浮動小数点数演算命令") {}

std::string defaultErrorText(const Exception &error)
{
    std::string text = error.message();
    // Compared as unsigned bytes, so the last byte of any multi-byte character counts as "after".
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return text;
}
