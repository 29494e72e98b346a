// Figures over a run's samples that the benchmarks report beside Google Benchmark's own timings.
#pragma once

#include <time.h>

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

// The CPU time the calling thread spends on `work`, in microseconds: unlike the wall clock, what other
// programs do on a busy machine does not change it.
inline double cpuMicrosecondsOf(const std::function<void()>& work) {
    timespec start{};
    timespec stop{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &start);
    work();
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &stop);
    return double(stop.tv_sec - start.tv_sec) * 1e6 + double(stop.tv_nsec - start.tv_nsec) / 1e3;
}

}  // namespace bench
