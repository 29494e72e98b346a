// A token bucket per key (an address or a device token): each key may spend `burst` requests at once
// and gains `perSecond` back. Keys that have refilled are forgotten, so the table stays bounded by the
// keys active in the last burst / perSecond seconds. Safe to call from several threads.
#pragma once

#include <mutex>
#include <string>
#include <unordered_map>

namespace online {

class RateLimiter {
public:
    RateLimiter(double burst, double perSecond) : m_burst(burst), m_perSecond(perSecond) {}

    // Spends one request of `key` at `nowSeconds` (any steady clock); false when its bucket is empty.
    bool allow(const std::string& key, double nowSeconds);

    size_t trackedKeys() const;

private:
    struct Bucket {
        double tokens;
        double updated;
    };
    void forgetRefilled(double nowSeconds);

    double m_burst;
    double m_perSecond;
    double m_lastSweep = 0;
    mutable std::mutex m_mutex;
    std::unordered_map<std::string, Bucket> m_buckets;
};

}  // namespace online
