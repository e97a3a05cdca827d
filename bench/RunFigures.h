#pragma once

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

// The figure printed after that label in the output of a run, or -1.
inline double Figure(const std::string& output, const std::string& label) {
    const size_t at = output.find(label);
    return at == std::string::npos ? -1 : std::atof(output.c_str() + at + label.size());
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}
