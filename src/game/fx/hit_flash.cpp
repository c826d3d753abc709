/*
 * Flashes a whole drawable subtree through one material on its root: the first apply creates that
 * material and makes the drawables below share it, and later calls find it again through metadata.
 * Each apply sets the flash to full strength at once and starts a tween that fades it, after
 * stopping the previous one. A component instance only adds a target, a colour and a trigger from
 * its health component.
 */
#include "game/fx/hit_flash.h"

#include <algorithm>
#include <memory>

#include "engine/render/drawable.h"
#include "engine/render/material.h"
#include "engine/scene/scene_graph.h"
#include "engine/scene/tween.h"
#include "game/components/health_component.h"
#include "game/services/game_feel.h"

namespace tarvik {

namespace {

// Drawables below that bring no material of their own draw with their parent's, all the way
// down through plain nodes.
void share_parent_material(Node& node) {
    for (const auto& child : node.children()) {
        if (auto* drawable = dynamic_cast<Drawable*>(child.get())) {
            // A drawable with a material of its own keeps it, but the walk still goes on below it.
            if (!drawable->material()) drawable->set_use_parent_material(true);
        }
        share_parent_material(*child);
    }
}

// Unlike share_parent_material this also treats the node itself, which a newly added child needs.
void share_parent_material_from(Node& node) {
    if (auto* drawable = dynamic_cast<Drawable*>(&node)) {
        if (!drawable->material()) drawable->set_use_parent_material(true);
    }
    share_parent_material(node);
}

Material* flash_material_of(Drawable& root) {
    auto* material = dynamic_cast<Material*>(root.get_meta(HitFlash::MATERIAL_META).to_object());
    // Someone may have given the root another material since: then it needs a new flash one.
    return material != nullptr && root.material().get() == material ? material : nullptr;
}

Material& make_flash_material(Drawable& root) {
    auto material = std::make_shared<Material>();
    root.set_material(material);
    root.set_meta(HitFlash::MATERIAL_META, Variant(material.get()));
    // Covers the children that exist now; the connection below takes care of later ones.
    share_parent_material(root);
    // Only direct children added later get the treatment (with their whole subtree).
    root.child_entered_tree.connect([](Node* child) { share_parent_material_from(*child); }, &root);
    return *material;
}

}  // namespace

HitFlash::HitFlash() = default;

void HitFlash::bind(ClassBuilder<HitFlash>& b) {
    b.property("target", &HitFlash::target, &HitFlash::set_target,
               PROPERTY_STORED | PROPERTY_NODE_PATH)
        .property("health_component", &HitFlash::health_component, &HitFlash::set_health_component,
                  PROPERTY_STORED | PROPERTY_NODE_PATH)
        .property("duration", &HitFlash::duration)
        .property("color", &HitFlash::color);
}

Drawable* HitFlash::target() const {
    return _target.get();
}

void HitFlash::set_target(Drawable* target) {
    _target = target;
}

HealthComponent* HitFlash::health_component() const {
    return _health.get();
}

void HitFlash::set_health_component(HealthComponent* health) {
    _health = health;
}

void HitFlash::_ready() {
    if (HealthComponent* health = health_component()) {
        health->damaged.connect([this](const HitRef&) { flash(); }, this);
    }
}

void HitFlash::apply(Drawable* root, double fade_time, Color flash_color) {
    // The tween comes from the root's graph, so a root outside the tree cannot be faded.
    if (root == nullptr || !root->is_inside_tree()) return;
    Material* found = flash_material_of(*root);
    Material& material = found != nullptr ? *found : make_flash_material(*root);

    // At a factor of 0.5 the strength is 0.75; from about 0.67 up it is the full 1, and at 0 no
    // flash shows.
    const float strength =
        static_cast<float>(std::clamp(GameFeel::current_effects_scale(root) * STRENGTH, 0.0, 1.0));
    material.flash_color = flash_color;
    material.flash_amount = strength;

    // Two fades would both write flash_amount, and the older one would pull the new flash down
    // early.
    if (auto* running = dynamic_cast<Tween*>(root->get_meta(TWEEN_META).to_object())) {
        running->kill();
    }
    Tween* fade = root->graph()->create_tween(root);
    fade->set_ignore_time_scale(true);
    fade->tween_interval(HOLD);
    // With the defaults the flash holds for about 0.017 s and fades over 0.08 s, just under 0.1 s
    // in all. MIN_FADE keeps a zero or negative fade_time from reaching the tween.
    fade->tween_property(&material, "flash_amount", 0.0, std::max(fade_time, MIN_FADE))
        .from(strength)
        .set_trans(TransitionType::LINEAR);
    root->set_meta(TWEEN_META, Variant(static_cast<const Object*>(fade)));
}

void HitFlash::flash() {
    if (Drawable* root = target()) apply(root, duration, color);
}

}  // namespace tarvik
