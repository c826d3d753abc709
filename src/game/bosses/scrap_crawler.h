// ScrapCrawler: the boss at the end of level 2, a tracked scrapyard machine with a crane that
// swings a wrecking ball on a chain. Over the machine-boss framework it draws the chain, puffs
// exhaust smoke that thickens with the phase, enters phase 2 once all its parts are broken,
// and loses its core armour in phase 3. It faces left, toward the players.
#pragma once

#include "engine/object/object.h"
#include "engine/render/render_fwd.h"
#include "game/bosses/machine_boss.h"
#include "game/core/ticks.h"

namespace tarvik {

class ScrapCrawler : public MachineBoss {
    TARVIK_CLASS(ScrapCrawler, MachineBoss)

public:
    /// After the default priority, its own state machine included, so the chain meets the ball
    /// where the slam put it in the same step.
    static constexpr int STEP_PRIORITY = 10;
    static constexpr double EXHAUST_RADIUS = 5.0;
    static constexpr float EXHAUST_SPREAD = 3.0f;
    static constexpr double ARMOR_BLAST_RADIUS = 16.0;
    static constexpr const char* CORE_EXPOSED_KEY = "BOSS_CORE_EXPOSED";

    ScrapCrawler();
    static void bind(ClassBuilder<ScrapCrawler>& b);

    /// s between exhaust puffs in phase 1; divided by the phase.
    double exhaust_interval = 0.35;

    /// At least 2 while no part is alive.
    int compute_phase() const override;

protected:
    void _ready() override;
    void _physics_process(double delta) override;
    void _on_phase_started(int new_phase) override;

private:
    void _draw_chain() const;
    /// The ball and chain hang outside "Visual": they go when the wreck does.
    void _hide_crane_load() const;
    void _puff_exhaust(double delta);

    Countdown _exhaust;
};

}  // namespace tarvik
