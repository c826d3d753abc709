/*
 * Registers the bench's hitbox overlay with ClassDB by itself, as a GAME class.
 */
#include "engine/object/class_db.h"
#include "game/bench/bench_hitbox_overlay.h"
#include "game/register_game_classes.h"

namespace tarvik {

void register_bench_overlay_classes() {
    ClassDB::register_class<BenchHitboxOverlay>(ClassKind::GAME);
}

}  // namespace tarvik
