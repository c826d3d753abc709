// BogCrawlerIntro: the crawler walks in from the right to its home with heavy steps, then
// roars behind steam; at the roar's end it can be hurt and hurts.
#pragma once

#include "game/bosses/bog_crawler_state.h"

namespace tarvik {

class BogCrawlerIntro : public BogCrawlerState {
    TARVIK_CLASS(BogCrawlerIntro, BogCrawlerState)

public:
    BogCrawlerIntro() = default;
    static void bind(ClassBuilder<BogCrawlerIntro>& b);

    double step_interval = 0.4;
    double roar_time = 1.0;

    bool is_roaring() const { return _roaring; }

    void enter(const Dictionary& msg) override;
    void physics_update(double delta) override;

private:
    double _step_left = 0.0;
    bool _roaring = false;
};

}  // namespace tarvik
