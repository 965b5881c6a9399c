#pragma once
// The errors the platform raises to its callers.

#include <stdexcept>

// Raised when a dynamic array is given a length below zero.
class ERangeError : public std::range_error {
public:
    ERangeError() : std::range_error("Range check error") {}
};
