// BogCrawlerGatling: the gun drops to a high or low line and spins up behind its warning light,
// then a burst runs left along that line; the state waits it out and recovers.
#pragma once

#include "game/bosses/bog_crawler_state.h"

namespace tarvik {

class BogCrawlerGatling : public BogCrawlerState {
    TARVIK_CLASS(BogCrawlerGatling, BogCrawlerState)

public:
    BogCrawlerGatling() = default;
    static void bind(ClassBuilder<BogCrawlerGatling>& b);

    double recover_time = 0.5;

    bool is_high() const { return _high; }
    bool has_fired() const { return _fired; }

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

private:
    bool _high = false;
    bool _fired = false;
};

}  // namespace tarvik
