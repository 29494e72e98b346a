// The server's small rules: names, base64, device tokens, the rate limit and the bounded pool.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "server/Base64.h"
#include "server/DeviceToken.h"
#include "server/PlayerName.h"
#include "server/RateLimiter.h"
#include "server/WorkPool.h"

namespace {

struct NameCase {
    const char* raw;
    const char* listed;  // nullptr: refused
};

TEST(BoardName, FollowsTheNameDialogsRulesAndRefusesWhatTheNetworkCanSendBesides) {
    const NameCase cases[] = {
        {"Alpha", "Alpha"},
        {"  dj mike \t", "dj mike"},             // trimmed, case kept
        {"100%", "100%"},                        // no format characters
        {"123456789012345", "123456789012345"},  // 15 code points
        {"1234567890123456", nullptr},
        {"Zoë Ærøskøbing", "Zoë Ærøskøbing"},  // code points, not bytes
        {"ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ", "ÅÅÅÅÅÅÅÅÅÅÅÅÅÅÅ"},
        {"", nullptr},
        {"   ", nullptr},
        {"a\nb", nullptr},
        {"bell\x07", nullptr},
        {"\xC0\xAF", nullptr},          // overlong '/'
        {"\xED\xA0\x80", nullptr},      // a surrogate
        {"abc\xE2\x82", nullptr},       // cut short
        {"\xF4\x90\x80\x80", nullptr},  // past U+10FFFF
    };
    for (const auto& c : cases) {
        const auto listed = online::boardName(c.raw);
        if (c.listed) {
            ASSERT_TRUE(listed.has_value()) << c.raw;
            EXPECT_EQ(*listed, c.listed);
        } else {
            EXPECT_FALSE(listed.has_value()) << c.raw;
        }
    }
}

TEST(Base64, RoundTripsEveryLengthAndRefusesMalformedText) {
    std::string bytes;
    for (int length = 0; length < 40; ++length) {
        EXPECT_EQ(online::base64Decode(online::base64Encode(bytes)), bytes) << length;
        bytes += static_cast<char>(length * 37 + 200);
    }
    EXPECT_EQ(online::base64Encode("Man"), "TWFu");
    EXPECT_EQ(online::base64Encode("Ma"), "TWE=");
    for (const char* bad : {"TWF", "TW=u", "T*Fu", "====", "TWFu!A=="}) {
        EXPECT_FALSE(online::base64Decode(bad).has_value()) << bad;
    }
}

TEST(DeviceToken, OnlyLongRandomLookingTokensAndTheirDigestIsStable) {
    const std::string token(40, 'a');
    EXPECT_TRUE(online::wellFormedToken(token));
    EXPECT_FALSE(online::wellFormedToken(std::string(31, 'a')));
    EXPECT_FALSE(online::wellFormedToken(std::string(129, 'a')));
    EXPECT_FALSE(online::wellFormedToken(std::string(39, 'a') + "'"));
    EXPECT_EQ(online::tokenDigest("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_NE(online::tokenDigest(token), online::tokenDigest(token + "b"));
}

TEST(RateLimiter, SpendsABurstRefillsWithTimeAndForgetsIdleKeys) {
    online::RateLimiter limiter(3, 1);  // 3 at once, one a second back
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(limiter.allow("a", 100));
    EXPECT_FALSE(limiter.allow("a", 100));
    EXPECT_TRUE(limiter.allow("b", 100)) << "each key has its own bucket";
    EXPECT_FALSE(limiter.allow("a", 100.5));
    EXPECT_TRUE(limiter.allow("a", 101.1));
    EXPECT_FALSE(limiter.allow("a", 101.2));
    EXPECT_TRUE(limiter.allow("c", 200));
    EXPECT_EQ(limiter.trackedKeys(), 1u) << "a and b refilled long ago";
}

TEST(WorkPool, RefusesPastItsBoundAndRunsEveryTaskItTook) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<int> ran{0};
    {
        online::WorkPool pool(1, 2);
        std::promise<void> started;
        ASSERT_TRUE(pool.tryPost([&] {
            started.set_value();
            released.wait();
            ++ran;
        }));
        started.get_future().wait();  // the worker holds the first; two more fill the queue
        EXPECT_TRUE(pool.tryPost([&] { ++ran; }));
        EXPECT_TRUE(pool.tryPost([&] { ++ran; }));
        EXPECT_FALSE(pool.tryPost([&] { ++ran; }));
        EXPECT_EQ(pool.queued(), 2u);
        release.set_value();
    }
    EXPECT_EQ(ran, 3);
}

}  // namespace
