/*
 * Registers the bench's node types with ClassDB in one call, all of them under ClassKind::GAME;
 * the includes are needed because register_class is instantiated on each type.
 */
#include "engine/object/class_db.h"
#include "game/bench/bench.h"
#include "game/bench/bench_decor.h"
#include "game/bench/bench_hitbox_overlay.h"
#include "game/bench/bench_panel.h"
#include "game/core/area_classes.h"

namespace tarvik {

void register_bench_classes() {
    ClassDB::register_class<Bench>(ClassKind::GAME);
    ClassDB::register_class<BenchDecor>(ClassKind::GAME);
    ClassDB::register_class<BenchHitboxOverlay>(ClassKind::GAME);
    ClassDB::register_class<BenchPanel>(ClassKind::GAME);
}

}  // namespace tarvik
