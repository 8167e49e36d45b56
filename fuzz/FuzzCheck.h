#pragma once

#include <cstdio>
#include <cstdlib>

// Stops the fuzzer with a finding when a property of the reader does not
// hold for the input at hand; libFuzzer keeps that input.
inline void FuzzCheck(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "Property broken: %s\n", property);
    std::abort();
}
