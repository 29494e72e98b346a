// Text helpers without state: race times as "mm:ss.cc".
#pragma once

#include <sys/time.h>

#include <string>

class ZStringUtils {
public:
    ZStringUtils() = delete;

    // Minutes, seconds (0-59) and truncated hundredths of a duration, "%02d:%02d.%02d". A negative
    // duration (a starfish bonus just after the start) gets a leading minus: -00:02.50.
    static std::string timeAsStringMMSScc(timeval time);
};
