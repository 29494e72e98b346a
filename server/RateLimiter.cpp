/*
 * Refills a key's bucket by the time since its last call, then spends one token if a whole one is
 * there; one mutex covers the sweep and the spending.
 */
#include "server/RateLimiter.h"

#include <algorithm>

namespace online {

bool RateLimiter::allow(const std::string& key, double nowSeconds) {
    std::lock_guard<std::mutex> lock(m_mutex);
    forgetRefilled(nowSeconds);
    auto [it, added] = m_buckets.try_emplace(key, Bucket{m_burst, nowSeconds});
    Bucket& bucket = it->second;
    if (!added) {
        const double gained = std::max(0.0, nowSeconds - bucket.updated) * m_perSecond;
        bucket.tokens = std::min(m_burst, bucket.tokens + gained);
        bucket.updated = nowSeconds;
    }
    if (bucket.tokens < 1) return false;
    bucket.tokens -= 1;
    return true;
}

size_t RateLimiter::trackedKeys() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_buckets.size();
}

void RateLimiter::forgetRefilled(double nowSeconds) {
    // A bucket untouched this long is full again, just as a new key's is, so dropping it changes
    // nothing: a burst of 5 at 0.2 a second gives 25 s.
    const double refillTime = m_burst / m_perSecond;
    if (nowSeconds - m_lastSweep < refillTime) return;
    m_lastSweep = nowSeconds;
    std::erase_if(m_buckets,
                  [&](const auto& entry) { return nowSeconds - entry.second.updated >= refillTime; });
}

}  // namespace online
