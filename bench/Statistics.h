// Figures over a run's samples that the benchmarks report beside Google Benchmark's own timings.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

namespace bench {

// The middle value (the mean of the two middle ones for an even count); 0 without samples.
inline double median(std::vector<double> values) {
    if (values.empty()) {
        return 0.;
    }
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2.;
}

// The largest value; 0 without samples.
inline double worst(const std::vector<double>& values) {
    return values.empty() ? 0. : *std::max_element(values.begin(), values.end());
}

// The wall-clock time `work` takes, in microseconds.
inline double microsecondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
