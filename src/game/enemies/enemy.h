// Enemy: the base of every enemy kind, a kinematic body that stands on floors under gravity,
// takes hits through its "Hurtbox" into its "HealthComponent", flashes its "Visual" when hurt,
// reports hits and its death on Events and is gone at the end of the frame in which it died.
// It is the least the player's arsenal and the tank need; the behaviour of the enemy kinds
// (targets, sight, attacks, states, death animations) comes later, on top of this class.
#pragma once

#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/physics/kinematic_body.h"
#include "game/core/damage.h"
#include "game/core/hit_data.h"
#include "game/core/killable.h"

namespace tarvik {

class HealthComponent;
class HurtboxComponent;
class SceneAsset;
class Transformable;
class WeaponData;

class Enemy : public KinematicBody, public Killable {
    TARVIK_CLASS(Enemy, KinematicBody)

public:
    static constexpr const char* GROUP = "enemy";
    /// Amount of the made-up hit of kill(): more than any health.
    static constexpr int KILL_AMOUNT = 9999;
    /// px/s: the fastest an enemy falls.
    static constexpr double MAX_FALL_SPEED = 500.0;
    /// Vertical scale of the visual after a crush.
    static constexpr float CRUSHED_SCALE_Y = 0.25f;

    Enemy();
    ~Enemy() override;
    static void bind(ClassBuilder<Enemy>& b);

    // --- Settings ---
    /// The kind's id ("soldier", "drone", ...); travels in every kill report.
    std::string enemy_id;
    /// Score for the kill, credited to the killer's slot.
    int points = 100;
    /// The mini tank crushes this enemy on contact.
    bool crushable = false;
    /// -1 or 1; spawners set it by name before the enemy is added.
    int start_facing = -1;
    /// px/s², downward.
    double gravity = 900.0;
    /// Fade time of the hit flash.
    double hit_flash_time = 0.08;

    // --- Children, found when ready (any may be null when the scene lacks it) ---
    Transformable* visual = nullptr;
    HealthComponent* health = nullptr;
    HurtboxComponent* hurtbox = nullptr;

    int facing = 1;

    bool is_alive() const;
    /// Kills at once whatever the health, with a made-up hit of `type` credited to
    /// `owner_slot`; nothing when already dead. A CRUSH kill flattens the visual.
    void kill(Damage::Type type, int owner_slot);
    /// kill credited to nobody (a pit, deep water).
    void kill(Damage::Type type = Damage::Type::FALL) override { kill(type, -1); }
    /// 0 and the present facing are ignored; the visual is mirrored for -1.
    void set_facing(int direction);

    /// Takes `scene` from the pools of the world `context` runs in at `position` and, when it
    /// takes a configuration, gives it radius, damage, team and harmful. Null without a scene
    /// or pools.
    static Node* spawn_explosion(const Node* context, const std::shared_ptr<SceneAsset>& scene,
                                 Vector2 position, double radius, int damage, Damage::Team team,
                                 bool harmful);
    /// Takes the weapon's projectile scene from the pools of the world `context` runs in at
    /// `origin`, launches it along the unit `direction` for team ENEMY when it can be launched,
    /// and plays the fire sound. Null without a weapon, a projectile scene or pools.
    static Node* launch_projectile(const Node* context, const WeaponData* weapon, Vector2 origin,
                                   Vector2 direction);

protected:
    void _ready() override;
    void _physics_process(double delta) override;

private:
    void _find_children();
    void _on_damaged(const HitRef& hit);
    void _on_died(const HitRef& hit);

    bool _dead = false;
};

}  // namespace tarvik
