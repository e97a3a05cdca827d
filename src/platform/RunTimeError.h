#pragma once

#include <stdexcept>
#include <string>

// A failure that a handler further up shows to the user by its description.
// Number keeps the classic codes some callers test for (32755: a file dialog was cancelled).
class RunTimeError : public std::runtime_error {
public:
    static constexpr int CANCELLED = 32755;
    static constexpr int OVERFLOW_ERROR = 6;
    static constexpr int OUT_OF_MEMORY = 7;
    static constexpr int SUBSCRIPT_OUT_OF_RANGE = 9;
    static constexpr int FILE_NOT_FOUND = 53;
    static constexpr int PATH_NOT_FOUND = 76;
    static constexpr int FILE_ERROR = 75;
    static constexpr int DISK_FULL = 61;
    static constexpr int FILE_ALREADY_EXISTS = 58;

    RunTimeError(int number, const std::string& description)
        : std::runtime_error(description), Number(number) {}

    int Number;
    std::string Description() const { return what(); }
};

// What a handler shows for any exception it catches.
std::string DescribeError(const std::exception& error);
