// BogCrawlerIdle: the pause between attacks, walking back home, then the next attack.
#pragma once

#include "game/bosses/bog_crawler_state.h"

namespace tarvik {

class BogCrawlerIdle : public BogCrawlerState {
    TARVIK_CLASS(BogCrawlerIdle, BogCrawlerState)

public:
    /// s: the wait again when no player is alive.
    static constexpr double RETRY_TIME = 0.5;

    BogCrawlerIdle() = default;

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;
};

}  // namespace tarvik
