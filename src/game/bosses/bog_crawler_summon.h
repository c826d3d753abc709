// BogCrawlerSummon: a siren and steam for the warning time, then the call for drones, once per
// fight.
#pragma once

#include "game/bosses/bog_crawler_state.h"

namespace tarvik {

class BogCrawlerSummon : public BogCrawlerState {
    TARVIK_CLASS(BogCrawlerSummon, BogCrawlerState)

public:
    static constexpr double EXTRA_WARNING = 0.3;
    static constexpr double AFTER_TIME = 0.6;

    BogCrawlerSummon() = default;

    bool is_done() const { return _done; }

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

private:
    bool _done = false;
};

}  // namespace tarvik
