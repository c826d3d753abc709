/*
 * Runs a level from scene entry to recorded results. Entering the tree makes the camera frame and
 * ties it to the event signals; _ready then starts the run state, makes the players, adds the
 * interface and only at the end emits level_started. Afterwards the level reacts to signals:
 * complete() emits level_completed, which comes back to _on_level_completed to be saved, while
 * player_out and game_over lead to continues. Role splits the work: the authority changes the run
 * state, and the rendering side adds screens and saves results. Each service may be absent, and
 * its step is then skipped.
 */
#include "game/level/level.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/resource/resource_loader.h"
#include "engine/resource/scene_asset.h"
#include "engine/scene/scene_graph.h"
#include "game/core/camera_frame.h"
#include "game/core/player_input.h"
#include "game/core/role.h"
#include "game/data/level_data.h"
#include "game/level/forward_camera.h"
#include "game/level/level_stats_check.h"
#include "game/player/player.h"
#include "game/services/audio_manager.h"
#include "game/services/events.h"
#include "game/services/game_state.h"
#include "game/services/net_service.h"
#include "game/services/pools.h"
#include "game/services/save_manager.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

constexpr const char* FRAME_NAME = "CameraFrame";
constexpr const char* CAMERA_NAME = "ForwardCamera";
constexpr const char* SPAWN_NAME = "PlayerSpawn";

// Without a net service there is one slot, so _spawn_players makes slot 0 alone.
int slot_count_of(const Node& node) {
    const NetService* net = Services::of(node).net();
    return net ? net->slot_count() : 1;
}

}  // namespace

Level::Level() = default;
Level::~Level() = default;

void Level::bind(ClassBuilder<Level>& b) {
    b.property("level_data", &Level::level_data)
        .property("player_scene", &Level::player_scene)
        .property("ui_scenes", &Level::ui_scenes)
        .property("auto_continue_delay", &Level::auto_continue_delay)
        .property("prewarm_scenes", &Level::prewarm_scenes)
        .property("prewarm_count", &Level::prewarm_count)
        .property("player_spawn_spacing", &Level::player_spawn_spacing);
}

CameraFrame* Level::camera_frame() const {
    return _frame.get();
}

Level* Level::of(Node* node) {
    for (Node* at = node; at != nullptr; at = at->parent()) {
        if (auto* level = dynamic_cast<Level*>(at)) return level;
    }
    return nullptr;
}

void Level::_enter_tree() {
    // Before any child is ready, so every actor that looks for the frame finds it.
    _make_frame();
}

void Level::_make_frame() {
    auto* frame = get_node_as<CameraFrame>(FRAME_NAME);
    if (frame == nullptr) {
        auto made = std::make_unique<CameraFrame>();
        made->set_name(FRAME_NAME);
        // The limits are copied before the frame joins the tree, so it never enters without them.
        // A frame the scene already holds keeps its own.
        if (const auto* camera = get_node_as<Camera>(CAMERA_NAME)) made->copy_limits(*camera);
        frame = add_child(std::move(made));
    }
    _frame = frame;
    // A net service's width replaces whatever the frame had, including one set in the scene.
    if (const NetService* net = Services::of(this).net()) frame->frame_width = net->frame_width();
    Events* events = Services::of(this).events();
    // The level can enter the tree more than once, and connecting again would run each handler
    // twice per signal. The flag is set only when Events exists, so an entry without it leaves the
    // linking to a later one.
    if (!events || _frame_linked) return;
    _frame_linked = true;
    // The frame knows no services: the level hands it the locks and the respawns.
    Ref<CameraFrame> link = frame;
    events->go_zone_locked.connect(
        [link](Node*, float right_limit) {
            if (CameraFrame* f = link.get()) f->set_right_lock(right_limit);
        },
        frame);
    events->go_zone_cleared.connect(
        [link](Node*) {
            if (CameraFrame* f = link.get()) f->clear_right_lock();
        },
        frame);
    events->player_respawned.connect(
        [link](Node* player) {
            if (CameraFrame* f = link.get()) f->on_player_respawned(player);
        },
        frame);
}

// The order matters: _prepare comes first because a subclass may still have to build what the
// later steps look up, such as the spawn point. The run state is started and given its checkpoint
// before the players enter the tree.
void Level::_ready() {
    _prepare();
    const Services& services = Services::of(this);
    GameState* state = services.game_state();
    if (state) {
        state->start_level(level_data);
        const auto* spawn = get_node_as<Transformable>(SPAWN_NAME);
        state->set_checkpoint(0, spawn ? spawn->global_position() : global_position());
    }
    _spawn_players();
    if (Events* events = services.events()) {
        // Before the interface exists: the record is written and the next level unlocked
        // before any screen reacts to the same signal.
        events->level_completed.connect([this](const Dictionary& s) { _on_level_completed(s); },
                                        this);
    }
    if (Role::of(this).renders()) _add_ui_scenes();
    _prewarm();
    if (Events* events = services.events()) {
        events->game_over.connect([this] { _on_game_over(); }, this);
        events->player_out.connect([this](int slot) { _on_player_out(slot); }, this);
    }
    // A level without data still has players and an interface, but it plays no music and emits no
    // level_started.
    if (!level_data) return;
    if (AudioManager* audio = services.audio_manager()) audio->play_music(level_data->music_key);
    if (Events* events = services.events()) events->level_started.emit(level_data.get());
}

void Level::_spawn_players() {
    std::shared_ptr<SceneAsset> scene = player_scene;
    if (!scene) scene = ResourceLoader::load_as<SceneAsset>(DEFAULT_PLAYER_SCENE);
    if (!scene) {
        Log::error("Level: no player scene, the level has no players");
        return;
    }
    const auto* spawn = get_node_as<Transformable>(SPAWN_NAME);
    if (!spawn) Log::error("Level: the scene has no \"%s\"", SPAWN_NAME);
    const Vector2 origin = spawn ? spawn->global_position() : global_position();
    const Role role = Role::of(this);
    for (int slot = 0; slot < slot_count_of(*this); ++slot) {
        std::unique_ptr<Node> made = scene->create();
        auto* player = dynamic_cast<Player*>(made.get());
        if (!player) {
            Log::error("Level: the player scene %s makes no Player", scene->path().c_str());
            // Giving up here keeps the players already made. Slots are filled in ascending order,
            // so index and slot still agree in a shorter list.
            return;
        }
        // Slot and input first: the soldier reads its slot as it becomes ready.
        player->slot = slot;
        // Only the local slot of a solo game reads the live controls; the others start on a fixed
        // frame of 0.
        const bool live = role.kind == Role::Kind::SOLO && slot == role.local_slot;
        player->input = live ? PlayerInput::from_input_map(*this) : PlayerInput::from_frame(0);
        // The player becomes a child of the level, so the level's world position is taken off
        // again. With the spawn at x 100, the level at x 20 and a spacing of -24, slot 2 gets 100
        // - 48 - 20 = 32.
        player->set_position(origin +
                             Vector2(static_cast<float>(player_spawn_spacing * slot), 0.0f) -
                             global_position());
        players.emplace_back(player);
        // Ownership passes to the tree here; the list above keeps just a Ref.
        add_child(std::move(made));
    }
}

void Level::_add_ui_scenes() {
    for (const std::string& path : ui_scenes) {
        if (!ResourceLoader::exists(path)) {
            // insert() reports true only for a path not yet in the set. _prewarm shares the set,
            // so a path missing from both lists is logged once, by whichever step meets it first.
            if (_missing_reported.insert(path).second) {
                Log::warning("Level: no interface scene %s, left out", path.c_str());
            }
            continue;
        }
        auto scene = ResourceLoader::load_as<SceneAsset>(path);
        if (!scene) continue;
        if (std::unique_ptr<Node> made = scene->create()) add_child(std::move(made));
    }
}

void Level::_prewarm() {
    Pools* pools = Services::of(this).pools();
    if (!pools) return;
    for (const std::string& path : prewarm_scenes) {
        if (!ResourceLoader::exists(path)) {
            if (_missing_reported.insert(path).second) {
                Log::warning("Level: no pooled scene %s, not prewarmed", path.c_str());
            }
            continue;
        }
        pools->prewarm(path, prewarm_count);
    }
}

// Players without lives are topped up to one before the statistics are built and the level is
// ended, so both steps see the raised counts. A record with 0 lives gains 1; one with 3 is left
// alone.
void Level::complete() {
    if (!Role::of(this).is_authority()) return;
    const Services& services = Services::of(this);
    Dictionary stats;
    if (GameState* state = services.game_state()) {
        for (const PlayerRunState& record : state->players) {
            if (record.lives < 1) state->add_life(1 - record.lives, record.slot);
        }
        stats = state->build_level_stats();
        state->end_level();
    }
    // Without a GameState the signal still goes out, with empty statistics. Those fail the level
    // id check in _on_level_completed, so nothing is saved for them.
    if (Events* events = services.events()) events->level_completed.emit(stats);
}

// The test is for rendering, not authority, so a client that only draws the world records its
// results too.
void Level::_on_level_completed(const Dictionary& stats) {
    if (!level_data || !Role::of(this).renders()) return;
    SaveManager* save = Services::of(this).save_manager();
    if (!save) return;
    if (const std::string problem = LevelStatsCheck::problem(stats); !problem.empty()) {
        Log::warning("Level: results not recorded (%s)", problem.c_str());
        return;
    }
    save->record_level_stats(stats);
    // This runs only after the statistics passed the check, so a refused result unlocks nothing.
    // Finishing index 2 unlocks index 3.
    save->unlock_level(level_data->index + 1);
}

void Level::_on_player_out(int slot) {
    if (!Role::of(this).is_authority()) return;
    GameState* state = Services::of(this).game_state();
    // A single slot continues only while the team is still in play; once everybody is out,
    // _on_game_over takes over.
    if (state && !state->is_team_out()) state->use_continue(slot);
}

void Level::_on_game_over() {
    if (!Role::of(this).is_authority() || auto_continue_delay < 0.0) return;
    SceneGraph* tree = graph();
    if (!tree) return;
    // The one level timer that runs on while paused: the team continues even if nobody is
    // left to unpause the game.
    TimerOptions options;
    options.process_always = true;
    options.process_in_physics = true;
    SceneTimer* timer = tree->create_timer(auto_continue_delay, options, this);
    timer->timeout.connect(
        [this] {
            // The state is looked up when the timer fires, not when it is made, because it may
            // have changed in between. Slot -1 continues the whole team.
            if (GameState* state = Services::of(this).game_state()) state->use_continue(-1);
        },
        this);
}

}  // namespace tarvik
