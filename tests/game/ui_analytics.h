// The analytics events that the game sends while one of these lives: it loads the analytics plug-in
// (which writes one JSON line per event into the user data folder) and unloads it again at the end.
#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "app/ZAnalytics.h"
#include "engine/FileUtils.h"

namespace ui_test {

class AnalyticsLog {
public:
    AnalyticsLog() { ZAnalytics::loadAnalyticsPlugin(); }
    ~AnalyticsLog() { ZAnalytics::unloadAnalyticsPlugin(); }
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;

    bool available() const { return ZAnalytics::isAvailable(); }

    // The parameters, as JSON text, of each event named `name`, in the order sent.
    std::vector<std::string> events(const std::string& name) const {
        std::vector<std::string> found;
        std::ifstream file(eng::FileUtils::userDataDirectory() + "analytics.jsonl");
        const std::string marker = "\"kind\":\"event\",\"name\":\"" + name + "\",\"parameters\":";
        for (std::string line; std::getline(file, line);) {
            const size_t at = line.find(marker);
            if (at == std::string::npos) {
                continue;
            }
            const size_t begin = at + marker.size();
            const size_t end = line.find('}', begin);
            found.push_back(line.substr(begin, end + 1 - begin));
        }
        return found;
    }
};

}  // namespace ui_test
