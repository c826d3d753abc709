// BogCrawlerCharge: the crawler backs off behind steam, dashes left to just short of the screen's
// left edge, stands stunned and walks home; its contact hitboxes run over anyone in the way.
#pragma once

#include "game/bosses/bog_crawler_state.h"

namespace tarvik {

class BogCrawlerCharge : public BogCrawlerState {
    TARVIK_CLASS(BogCrawlerCharge, BogCrawlerState)

public:
    enum class Step { WINDUP, DASH, STUNNED, RETURN };
    /// s added to the warning: the windup is the longest tell.
    static constexpr double EXTRA_WARNING = 0.15;
    /// px/s of the backing off.
    static constexpr double BACKUP_SPEED = 40.0;

    BogCrawlerCharge() = default;
    static void bind(ClassBuilder<BogCrawlerCharge>& b);

    double backup_distance = 18.0;
    double stunned_time = 0.5;

    Step step() const { return _step; }
    double stop_x() const { return _stop_x; }

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

private:
    Step _step = Step::WINDUP;
    double _stop_x = 0.0;
};

}  // namespace tarvik
