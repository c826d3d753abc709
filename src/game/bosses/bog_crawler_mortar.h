// BogCrawlerMortar: the mortar loads behind its warning light, then lobs a salvo of shells on
// the ground around the player; the state waits it out and recovers.
#pragma once

#include "game/bosses/bog_crawler_state.h"

namespace tarvik {

class BogCrawlerMortar : public BogCrawlerState {
    TARVIK_CLASS(BogCrawlerMortar, BogCrawlerState)

public:
    /// s added to the warning: the mortar takes a moment longer to load than the gun to spin.
    static constexpr double EXTRA_WARNING = 0.1;

    BogCrawlerMortar() = default;
    static void bind(ClassBuilder<BogCrawlerMortar>& b);

    double recover_time = 0.7;

    bool has_fired() const { return _fired; }

    void enter(const Dictionary& msg) override;
    void exit() override;
    void physics_update(double delta) override;

private:
    bool _fired = false;
};

}  // namespace tarvik
