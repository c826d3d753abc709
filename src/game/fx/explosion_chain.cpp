/*
 * Sets off a timed series of blasts around its position, then returns itself to the pool.
 * Overrides from configure are taken up by the spawn hook and cleared on release.
 */
#include "game/fx/explosion_chain.h"

#include "game/services/pools.h"
#include "game/services/services.h"

namespace tarvik {

ExplosionChain::ExplosionChain() : _rng(instance_id()) {
    set_process(true);
}

void ExplosionChain::bind(ClassBuilder<ExplosionChain>& b) {
    b.property("small_scene", &ExplosionChain::small_scene)
        .property("medium_scene", &ExplosionChain::medium_scene)
        .property("big_scene", &ExplosionChain::big_scene)
        .property("count", &ExplosionChain::count)
        .property("interval", &ExplosionChain::interval)
        .property("area", &ExplosionChain::area)
        .property("medium_every", &ExplosionChain::medium_every)
        .property("final_big", &ExplosionChain::final_big);
}

// Has to come before the spawn hook, which copies the values into the running state.
void ExplosionChain::configure(Vector2 new_area, int new_count, double new_interval) {
    _override_area = new_area;
    _override_count = new_count;
    _override_interval = new_interval;
}

void ExplosionChain::on_pool_spawn() {
    // A count of 0 or less and a zero area fall back to the scene's values, but an interval of 0
    // is a valid override.
    _left = _override_count > 0 ? _override_count : count;
    _interval = _override_interval >= 0.0 ? _override_interval : interval;
    _area = _override_area != Vector2() ? _override_area : area;
    _index = 0;
    _timer = 0.0;
}

void ExplosionChain::on_pool_release() {
    _override_count = -1;
    _override_interval = -1.0;
    _override_area = Vector2();
}

void ExplosionChain::_process(double delta) {
    _timer -= delta;
    // The first blast comes at once, and a long frame catches up: delta 0.25 at interval 0.1 fires
    // three. Even interval 0 ends, since _blast lowers _left.
    while (_timer <= 0.0 && _left > 0) {
        _blast();
        _timer += _interval;
    }
    if (_left <= 0 && Pools::is_active(this)) Pools::give_back(this);
}

void ExplosionChain::_blast() {
    --_left;
    ++_index;
    const bool last = _left == 0;
    const std::string* scene = &small_scene;
    // The big finale wins over the medium turn: with medium_every 3 and six blasts, the third is
    // medium and the sixth big.
    if (last && final_big && !big_scene.empty()) {
        scene = &big_scene;
    } else if (medium_every > 0 && _index % medium_every == 0 && !medium_scene.empty()) {
        scene = &medium_scene;
    }
    if (scene->empty()) return;
    Vector2 at = global_position();
    // The last blast stays at the centre; earlier ones scatter across the area.
    if (!last) {
        at += Vector2(_rng.randf_range(-0.5f, 0.5f) * _area.x,
                      _rng.randf_range(-0.5f, 0.5f) * _area.y);
    }
    if (Pools* pools = Services::of(this).pools()) pools->spawn(*scene, at);
}

}  // namespace tarvik
