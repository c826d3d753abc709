// What the pooled blasts that hurt through a circle of their own (the weapons' blast, the
// barrel's) share: the circle they hurt with, the announcement they send as they go off and
// the placeholder discs they draw in scenes without art. Who they hurt and what they restore
// when given back stays with each of them.
#pragma once

#include "engine/core/math_types.h"
#include "engine/physics/physics_fwd.h"
#include "engine/render/render_fwd.h"
#include "engine/scene/scene_fwd.h"
#include "game/fx/blast_announcement.h"

namespace tarvik {

/// The blast's own circle: its first Collider child, or a new circle of `radius` named "Shape"
/// for a scene without one.
Collider* blast_circle(Node& blast, double radius);

/// How the placeholder discs grow and shrink over the blast's life.
struct BlastDiscs {
    /// The outer disc's radius, as shares of the blast's, at the start and added by the end.
    double grow_from = 0.5;
    double grow_by = 0.5;
    /// The core disc's radius at the start, as a share of the blast's.
    double core_share = 0.5;
    /// Share of the lifetime after which the core disc has shrunk away.
    double core_end = 0.6;
};

/// The fading outer disc and the shrinking core at `t` (0 to 1 of the lifetime).
void draw_blast_discs(Canvas& canvas, const BlastDiscs& discs, double radius, double t,
                      Color outer_color, Color core_color);

/// The announcement of a blast with the usual fields (radius, team, shake, hit-stop, sound),
/// at its global position.
template <class Blast>
void announce_area_blast(const Blast& blast) {
    announce_blast(blast, {.at = blast.global_position(),
                           .radius = blast.radius,
                           .team = blast.team,
                           .shake_intensity = blast.shake_intensity,
                           .shake_duration = blast.shake_duration,
                           .hit_stop_duration = blast.hit_stop_duration,
                           .sound_key = blast.sound_key});
}

}  // namespace tarvik
