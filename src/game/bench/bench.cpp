/*
 * A level for trying things out: it fits its width to the view, keeps the local player supplied
 * and lets settings be switched while it runs. Some settings act at once in their setter, while
 * others are only stored and applied by the next _process() or _physics_process(). Ammunition and
 * grenades are topped up from change signals instead. Setters emit settings_changed last, so
 * listeners find the new state in place. The player, services and child nodes may be absent, and
 * the methods test for that before using them.
 */
#include "game/bench/bench.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/shape_def.h"
#include "engine/physics/static_body.h"
#include "engine/render/camera.h"
#include "engine/render/drawable.h"
#include "engine/render/screen_layer.h"
#include "engine/render/tile_layer.h"
#include "engine/render/viewport.h"
#include "engine/scene/scene_graph.h"
#include "engine/ui/label.h"
#include "game/bench/bench_catalog.h"
#include "game/bench/bench_decor.h"
#include "game/components/health_component.h"
#include "game/core/activatable.h"
#include "game/core/camera_frame.h"
#include "game/core/role.h"
#include "game/data/level_data.h"
#include "game/data/weapon_data.h"
#include "game/player/player.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/player_run_state.h"
#include "game/services/services.h"
#include "game/weapons/weapon_handler.h"

namespace tarvik {

namespace {

// A floor for the bench's width: a view 400 wide still gives 480, and one 640 wide gives 640.
constexpr double MIN_WIDTH = 480.0;
constexpr float WALL_WIDTH = 32.0f;
constexpr float WALL_HEIGHT = 1200.0f;
constexpr int NOTICE_LAYER = 90;

}  // namespace

Bench::Bench() = default;
Bench::~Bench() = default;

void Bench::bind(ClassBuilder<Bench>& b) {
    b.property("spawn_margin", &Bench::spawn_margin)
        .property("group_size", &Bench::group_size)
        .property("group_spacing", &Bench::group_spacing)
        .property("enemy_awareness_range", &Bench::enemy_awareness_range)
        .property("boss_activation_delay", &Bench::boss_activation_delay)
        .property("slow_motion_scale", &Bench::slow_motion_scale)
        .property("bench_lives", &Bench::bench_lives)
        .property("start_decor", &Bench::start_decor)
        .property("max_spawns", &Bench::max_spawns)
        .property("notice_seconds", &Bench::notice_seconds);
}

Player* Bench::get_player_node() const {
    const int slot = Role::of(this).local_slot;
    // A slot outside `players` gives null instead of indexing past the end, so callers have to
    // check the result.
    if (slot < 0 || slot >= static_cast<int>(players.size())) return nullptr;
    return players[static_cast<size_t>(slot)].get();
}

void Bench::_prepare() {
    if (is_inside_tree()) {
        const Vector2 view = graph()->extension<Viewport>().view_size();
        // Everything below is placed from this width, so it has to be settled first. Outside the
        // tree there is no view to ask and `width` keeps its earlier value.
        width = std::max(MIN_WIDTH, static_cast<double>(view.x));
    }
    if (auto* spawn = get_node_as<Transformable>("PlayerSpawn")) {
        spawn->set_position({static_cast<float>(std::round(width / 2.0)), GROUND_Y});
    }
    if (auto* camera = get_node_as<Camera>("ForwardCamera")) {
        camera->limit_left = 0;
        camera->limit_right = static_cast<int>(std::round(width));
        // Copied only after both limits are set, so that the frame gets the new ones.
        if (CameraFrame* frame = camera_frame()) frame->copy_limits(*camera);
    }
    if (auto* walls = get_node_as<StaticBody>("Walls")) {
        // The walls are centred half their thickness beyond each edge: at a width of 480 they sit
        // at x = -16 and x = 496. Each call adds two colliders, so a second call would stack
        // another pair.
        for (float x : {-WALL_WIDTH / 2.0f, static_cast<float>(width) + WALL_WIDTH / 2.0f}) {
            auto* wall =
                walls->add_new_child<Collider>(ShapeDef::rectangle({WALL_WIDTH, WALL_HEIGHT}));
            wall->set_position({x, 0.0f});
        }
    }
}

void Bench::_ready() {
    set_process(true);
    set_physics_process(true);
    Level::_ready();
    const Services& services = Services::of(this);
    const int slot = Role::of(this).local_slot;
    if (GameState* state = services.game_state()) {
        // Directly, without a notice: the HUD keeps what it read until the next change.
        if (PlayerRunState* run = state->run_state(slot)) run->lives = bench_lives;
    }
    if (Events* events = services.events()) {
        events->grenades_changed.connect([this](int s, int c) { _on_grenades_changed(s, c); },
                                         this);
        events->player_respawned.connect([this](Node* p) { _on_player_respawned(p); }, this);
    }
    graph()->node_added.connect([this](Node* node) { _on_node_added(node); }, this);
    if (Player* player = get_player_node()) {
        if (player->weapon_handler) {
            player->weapon_handler->ammo_changed.connect(
                [this](int ammo) { _on_ammo_changed(ammo); }, this);
            // The bench starts from the weapon the player already has as default, which gives
            // equip_weapon() something to put back after a respawn.
            weapon = player->weapon_handler->default_weapon;
        }
    }
    auto notice_layer = std::make_unique<ScreenLayer>();
    notice_layer->set_name("Notice");
    notice_layer->layer = NOTICE_LAYER;
    auto* label = notice_layer->add_new_child<Label>("");
    label->set_position({8.0f, 44.0f});  // below the HUD's top row
    // The pointer is taken while the layer is still held here; add_child() then takes ownership of
    // the layer together with its label.
    _notice_label = label;
    add_child(std::move(notice_layer));

    // set_decor() returns silently on an unknown id, so the id is checked first and the
    // catalogue's first decor is the fallback. An empty catalogue leaves the decor unset.
    if (BenchCatalog::find_decor(start_decor)) {
        set_decor(start_decor);
    } else {
        const auto all = BenchCatalog::decors();
        if (!all.empty()) set_decor(all.front()->id);
    }
}

void Bench::_exit_tree() {
    // The next scene starts at normal speed whatever slow motion or a hit-stop left behind.
    if (SceneGraph* tree = graph()) tree->set_time_scale(1.0);
    Level::_exit_tree();
}

void Bench::_process(double) {
    SceneGraph* tree = graph();
    if (!tree) return;
    // The scale is changed only from 1.0 to the slow value or back. If something else has set 0.05
    // while slow motion is 0.25, neither branch runs; once the scale is back at 1.0, the next
    // frame sets 0.25.
    if (slow_motion && tree->time_scale() == 1.0) {
        tree->set_time_scale(slow_motion_scale);
    } else if (!slow_motion && tree->time_scale() == slow_motion_scale) {
        tree->set_time_scale(1.0);
    }
    GameState* state = Services::of(this).game_state();
    const int slot = Role::of(this).local_slot;
    if (const PlayerRunState* run = state ? state->run_state(slot) : nullptr) {
        // Tops up and does not take away: with bench_lives at 5, a player on 3 gets 2, and one on
        // 7 keeps 7.
        if (run->lives < bench_lives) state->add_life(bench_lives - run->lives, slot);
    }
}

// Invincibility is written again on every tick, so a vehicle or player that appears later is
// covered too. It also writes false, which overrides a value set elsewhere.
void Bench::_physics_process(double delta) {
    if (Player* player = get_player_node()) {
        if (player->health) player->health->invincible = invincible;
    }
    for (Node* vehicle : graph()->nodes_in_group("vehicle")) {
        if (auto* health = vehicle->get_node_as<HealthComponent>("HealthComponent")) {
            health->invincible = invincible;
        }
    }
    if (_boss_activation.advance(delta)) {
        // dynamic_cast on a null pointer gives null, so an empty reference is dropped quietly, as
        // is a node that is not Activatable.
        if (auto* boss = dynamic_cast<Activatable*>(_pending_boss.get())) boss->activate();
        _pending_boss = nullptr;
    }
    if (_board_pending) {
        // Cleared before the call, so a request made during board_tank() would survive to the next
        // tick.
        _board_pending = false;
        board_tank();
    }
    if (_notice_timer.advance(delta)) _show_notice("");
}

void Bench::_show_notice(const std::string& text) {
    _notice_text = text;
    if (Label* label = _notice_label.get()) label->set_text(text);
    // Empty text only clears the label. A new notice starts the timer again and so gets its full
    // time, even when it replaces another.
    if (!text.empty()) _notice_timer.start(notice_seconds);
}

// A null `data` keeps the earlier choice and equips it again. The choice is remembered even when
// there is no player to carry it. Callers also pass `weapon` itself, in which case the assignment
// changes nothing.
void Bench::equip_weapon(const std::shared_ptr<WeaponData>& data) {
    if (data) weapon = data;
    Player* player = get_player_node();
    if (player && player->weapon_handler && weapon) player->weapon_handler->equip(weapon);
}

void Bench::refill_grenades() {
    GameState* state = Services::of(this).game_state();
    const int slot = Role::of(this).local_slot;
    const PlayerRunState* run = state ? state->run_state(slot) : nullptr;
    if (!run) return;
    // Only the shortfall is added: with a start count of 3, a player holding 1 gets 2, and one
    // holding 5 gets 0 and keeps the surplus.
    state->add_grenades(std::max(state->start_grenades - run->grenades, 0), slot);
}

void Bench::_on_player_respawned(Node* player) {
    // The signal may concern another player, whose weapon is not the bench's to choose.
    if (player != get_player_node()) return;
    // A respawn hands the soldier the default weapon: equip the bench's after it.
    graph()->call_deferred([this] { equip_weapon(weapon); }, this);
}

void Bench::_on_grenades_changed(int slot, int count) {
    GameState* state = Services::of(this).game_state();
    if (!infinite_ammo || !state || slot != Role::of(this).local_slot) return;
    // Deferred, so the count is not changed while its own signal is still being handled. The
    // shortfall is worked out when the refill runs, so two queued refills do not add the same
    // grenades twice.
    if (count < state->start_grenades) graph()->call_deferred([this] { refill_grenades(); }, this);
}

void Bench::_on_ammo_changed(int ammo) {
    Player* player = get_player_node();
    WeaponHandler* handler = player ? player->weapon_handler : nullptr;
    if (!infinite_ammo || !handler || !handler->weapon()) return;
    const WeaponData& held = *handler->weapon();
    // Set directly, inside the signal's handler. The `ammo < max_ammo` test ends the cycle: at 29
    // of 30 the handler sets 30, and a further signal with 30 does nothing.
    if (!held.is_infinite() && ammo < held.max_ammo) handler->set_ammo(held.max_ammo);
}

void Bench::set_decor(const std::string& id) {
    auto data = BenchCatalog::find_decor(id);
    // An unknown id leaves everything as it was and emits no signal.
    if (!data) return;
    decor_id = id;
    if (auto* decor = get_node_as<BenchDecor>("Decor")) {
        decor->apply(data, get_node_as<TileLayer>("Tiles"), get_node("Props"), width,
                     props_enabled);
    }
    if (AudioManager* audio = Services::of(this).audio_manager()) {
        // A decor without a music key lets the current music play on.
        if (!data->music_key.empty()) audio->play_music(data->music_key);
    }
    settings_changed.emit();
}

void Bench::set_props_enabled(bool value) {
    props_enabled = value;
    if (auto* decor = get_node_as<BenchDecor>("Decor")) {
        // Only the props are placed anew; the rest of the decor stays as apply() left it.
        decor->place_props(get_node("Props"), width, value);
    }
    settings_changed.emit();
}

void Bench::set_invincible(bool value) {
    // Only stored here; the next physics tick passes it on to the player and the vehicles.
    invincible = value;
    settings_changed.emit();
}

void Bench::set_slow_motion(bool value) {
    slow_motion = value;
    SceneGraph* tree = graph();
    // Switching off takes effect at once, but only if the current scale is the slow one, so a
    // scale set elsewhere is left alone. Switching on waits for _process().
    if (!value && tree && tree->time_scale() == slow_motion_scale) tree->set_time_scale(1.0);
    settings_changed.emit();
}

void Bench::set_show_hitboxes(bool value) {
    show_hitboxes = value;
    if (auto* overlay = get_node_as<Drawable>("HitboxOverlay")) overlay->set_visible(value);
    settings_changed.emit();
}

void Bench::set_infinite_ammo(bool value) {
    infinite_ammo = value;
    if (value) {
        // The signal handlers act only on the next change, so a stock that is already low is
        // filled here. Switching off takes nothing back.
        refill_grenades();
        equip_weapon(weapon);
    }
    settings_changed.emit();
}

// Clears the spawns and restores props, lives, grenades and player, but leaves the switches and
// the chosen decor and weapon alone.
void Bench::reset() {
    clear_spawns();
    if (auto* decor = get_node_as<BenchDecor>("Decor")) {
        decor->place_props(get_node("Props"), width, props_enabled);
    }
    GameState* state = Services::of(this).game_state();
    if (PlayerRunState* run = state ? state->run_state(Role::of(this).local_slot) : nullptr) {
        // Sets the exact number, so a surplus is removed as well, which _process() does not do.
        run->lives = bench_lives;
    }
    refill_grenades();
    if (Player* player = get_player_node()) {
        const auto* spawn = get_node_as<Transformable>("PlayerSpawn");
        // Without a "PlayerSpawn" node the player returns to the bench's own position.
        player->respawn(spawn ? spawn->global_position() : global_position());
    }
    // Comes after the respawn, so that the frame snaps with the player already in the new place.
    if (CameraFrame* frame = camera_frame()) frame->snap();
}

}  // namespace tarvik
