// The exception family that reaches the user: conversion errors and floating-point faults.
#pragma once

#include <exception>
#include <string>

class Exception : public std::exception
{
public:
    explicit Exception(std::string message);
    const std::string &message() const noexcept { return message_; }
    const char *what() const noexcept override { return message_.c_str(); }

private:
    std::string message_;
};

class EConvertError : public Exception
{
public:
    using Exception::Exception;
};

class EZeroDivide : public Exception
{
public:
    EZeroDivide();
};

class EOverflow : public Exception
{
public:
    EOverflow();
};

class EInvalidOp : public Exception
{
public:
    EInvalidOp();
};

// The text of the default error box: the message, with "." appended when its last
// character sorts after ".".
std::string defaultErrorText(const Exception &error);
