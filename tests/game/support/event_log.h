// EventLog: records every emission on the Events bus as one line "name(arg, arg)", through the
// bus's own signal table, so a test can compare whole emission orders in one assertion.
#pragma once

#include <string>
#include <vector>

#include "engine/core/variant.h"
#include "game/services/events.h"

namespace tarvik::testing {

class EventLog {
public:
    explicit EventLog(Events& events) {
        for (const SignalInfo& info : events.table().signals()) {
            const std::string name = info.name;
            events.table().connect(name, [this, name](const Array& args) {
                std::string line = name + "(";
                for (size_t i = 0; i < args.size(); ++i) {
                    if (i > 0) line += ", ";
                    line += args[i].to_string();
                }
                lines.push_back(line + ")");
            });
        }
    }

    void clear() { lines.clear(); }

    std::vector<std::string> lines;
};

}  // namespace tarvik::testing
