/*
 * Fills ClassDB with the engine's own classes in a single pass. Some modules bring a function that
 * registers their classes as a group, and the remaining classes are registered one by one. Because
 * each of these is an explicit call, registration happens when this function runs and does not
 * depend on the order of static initialisers.
 */
#include "engine/register_engine_classes.h"

#include "engine/audio/audio_classes.h"
#include "engine/object/class_db.h"
#include "engine/physics/collider.h"
#include "engine/physics/kinematic_body.h"
#include "engine/physics/overlap_area.h"
#include "engine/physics/ray_cast.h"
#include "engine/physics/static_body.h"
#include "engine/render/animated_sprite.h"
#include "engine/render/particles.h"
#include "engine/render/render_classes.h"
#include "engine/render/sprite_frames.h"
#include "engine/render/tile_layer.h"
#include "engine/render/tile_set.h"
#include "engine/scene/node.h"
#include "engine/scene/timer.h"
#include "engine/text/font.h"
#include "engine/text/font_format.h"
#include "engine/ui/ui_classes.h"

namespace tarvik {

void register_engine_classes() {
    // Each engine module adds its ClassDB::register_class<T>() calls here.
    ClassDB::register_class<Node>();
    ClassDB::register_class<Timer>();
    register_render_classes();
    ClassDB::register_class<SpriteFrames>();
    ClassDB::register_class<AnimatedSprite>();
    ClassDB::register_class<Particles>();
    ClassDB::register_class<Font>();
    // Not a class registration like its neighbours: it installs the font format, once Font itself
    // is registered.
    FontFormat::install();
    ClassDB::register_class<TileSet>();
    ClassDB::register_class<TileLayer>();
    ClassDB::register_class<PhysicsObject>();
    ClassDB::register_class<StaticBody>();
    ClassDB::register_class<KinematicBody>();
    ClassDB::register_class<OverlapArea>();
    ClassDB::register_class<Collider>();
    ClassDB::register_class<RayCast>();
    register_audio_classes();
    register_ui_classes();
}

}  // namespace tarvik
