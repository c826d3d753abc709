// BogCrawlerStomp: the hull rises behind steam for the warning time, slams down and sends
// shockwaves along the ground, once or twice by phase.
#pragma once

#include "game/bosses/bog_crawler_state.h"

namespace tarvik {

class BogCrawlerStomp : public BogCrawlerState {
    TARVIK_CLASS(BogCrawlerStomp, BogCrawlerState)

public:
    BogCrawlerStomp() = default;
    static void bind(ClassBuilder<BogCrawlerStomp>& b);

    double raise_height = 8.0;
    double recover_time = 0.6;

    bool is_raising() const { return _raising; }
    int stomps_left() const { return _stomps_left; }

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

private:
    void _begin_raise();
    void _stomp();

    int _stomps_left = 0;
    bool _raising = false;
};

}  // namespace tarvik
