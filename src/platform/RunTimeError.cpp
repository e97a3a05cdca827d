/*
 * Words a caught exception for display, replacing bad_alloc's implementation-defined text.
 */
#include "platform/RunTimeError.h"

#include <new>

std::string DescribeError(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) return "Out of memory";
    return error.what();
}
