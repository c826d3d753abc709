/*
 * Keeps the numbers of a run and reports gameplay changes to them on the event bus. start()
 * subscribes to kills and option changes and ends in new_game(), which builds the player records.
 * start_level() then resets the per-level counters, and build_level_stats() turns them into
 * results. Changes to one slot are checked through _record(), which logs a slot without a record
 * and makes the caller give up. Pausing takes one of two forms, a flag online or a stopped scene
 * graph alone, and the choice is made anew at each call.
 */
#include "game/services/game_state.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/resource/translation_server.h"
#include "engine/scene/scene_graph.h"
#include "game/core/role.h"
#include "game/data/level_data.h"
#include "game/services/events.h"
#include "game/services/net_service.h"
#include "game/services/save_manager.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

// Best rank first. compute_rank() pairs entry i with rank_thresholds[i], so this order has to
// match the order of the thresholds in the level data.
constexpr const char* RANKS[] = {"S", "A", "B", "C"};
// Caps how many thresholds compute_rank() reads, so that a longer list in the level data cannot
// index past the end of RANKS.
constexpr size_t RANKED_THRESHOLDS = std::size(RANKS);
constexpr const char* NO_RANK = "D";
constexpr const char* LOCALE_OPTION = "locale";

/// Emits on the bus when it is running (tests may build GameState without it).
template <class... A, class... V>
void emit(const Node& from, Signal<A...> Events::*signal, V&&... values) {
    if (Events* events = Services::of(from).events()) {
        (events->*signal).emit(std::forward<V>(values)...);
    }
}

// Without a Net service the process plays alone.
int net_slot_count(const Node& from) {
    const NetService* net = Services::of(from).net();
    return net ? net->slot_count() : 1;
}
bool net_is_online(const Node& from) {
    return Role::of(&from).is_online();
}

}  // namespace

GameState::GameState() = default;
GameState::~GameState() = default;

void GameState::bind(ClassBuilder<GameState>& b) {
    b.property("start_lives", &GameState::start_lives)
        .property("start_grenades", &GameState::start_grenades)
        .read_only("paused", &GameState::paused);
}

void GameState::_enter_tree() {
    Services::of(*graph()).attach(this);
}

void GameState::_exit_tree() {
    Services::of(*graph()).detach(this);
}

void GameState::start(const CommandLine& /*args*/) {
    // ALWAYS keeps _process() running in a paused graph, which is why that method tests
    // is_paused() itself before it adds time.
    set_process_mode(ProcessMode::ALWAYS);
    set_process(true);
    _load_translations();
    _apply_locale();
    if (Events* events = Services::of(this).events()) {
        events->enemy_killed.connect(
            [this](Node*, const std::string&, int, int) { _on_enemy_killed(); }, this);
        events->options_changed.connect(
            [this](const std::string& key, const Variant&) { _on_option_changed(key); }, this);
    }
    // Comes last, so the translations, the locale and both handlers are in place before the first
    // signals of the run go out.
    new_game();
}

// --- the run ------------------------------------------------------------------------------------

void GameState::new_game() {
    // Discards the old records, so pointers taken earlier from run_state() no longer hold. With 2
    // slots and the default settings the signals are score 0, lives 3, grenades 10 for slot 0, the
    // same for slot 1, then one team score of 0. The list is still growing while they go out: a
    // listener to slot 0's signals finds no record for slot 1 yet.
    players.clear();
    const int slots = net_slot_count(*this);
    for (int slot = 0; slot < slots; ++slot) {
        PlayerRunState record;
        // The records are added in slot order, so a record's index equals its slot. run_state()
        // looks records up by index and depends on this.
        record.slot = slot;
        record.lives = start_lives;
        record.grenades = start_grenades;
        players.push_back(record);
        emit(*this, &Events::score_changed, slot, 0);
        emit(*this, &Events::lives_changed, slot, record.lives);
        emit(*this, &Events::grenades_changed, slot, record.grenades);
    }
    emit(*this, &Events::team_score_changed, team_score());
}

void GameState::start_level(std::shared_ptr<LevelData> level) {
    // A record count that differs from the slot count belongs to another setup, such as 1 record
    // from playing alone when a room has 2 slots, so the run begins again. With equal counts
    // score, lives and grenades carry over from the previous level.
    if (static_cast<int>(players.size()) != net_slot_count(*this)) new_game();
    current_level = std::move(level);
    in_level = true;
    hostages_banked = 0;
    // Below the first valid id, so that set_checkpoint() accepts checkpoint 0.
    checkpoint_id = -1;
    level_time = 0.0;
    enemies_killed = 0;
    for (PlayerRunState& record : players) {
        record.hostages_freed = 0;
        record.shots_fired = 0;
        record.shots_hit = 0;
        emit(*this, &Events::hostages_changed, record.slot, 0);
    }
}

// current_level, the counters and the records stay as they are, so build_level_stats() gives the
// same level's results after this call too.
void GameState::end_level() {
    in_level = false;
    // An online pause is only a flag: left set, it would greet the next level as paused.
    _local_paused = false;
}

PlayerRunState* GameState::run_state(int slot) {
    // With 2 records, slot -1 gives index 0 and slot 2 gives null. The maximum is taken before the
    // cast, because a negative int turned into size_t would become a huge index.
    const size_t index = static_cast<size_t>(std::max(slot, 0));
    return index < players.size() ? &players[index] : nullptr;
}

const PlayerRunState* GameState::run_state(int slot) const {
    // Both overloads share one lookup. The cast relies on the other overload changing nothing
    // itself.
    return const_cast<GameState*>(this)->run_state(slot);
}

// The lookup for operations that expect the slot to exist; `operation` just names the caller in
// the log. Where a slot without a record is a normal answer, run_state() gives the same result
// silently.
PlayerRunState* GameState::_record(int slot, const char* operation) {
    PlayerRunState* record = run_state(slot);
    if (!record) {
        Log::warning("GameState: %s for slot %d, which has no record (%zu slots)", operation, slot,
                     players.size());
    }
    return record;
}

int GameState::team_score() const {
    int total = 0;
    for (const PlayerRunState& record : players) total += record.score;
    return total;
}

bool GameState::is_team_out() const {
    // none_of is true for an empty range, so a team without records counts as out.
    return std::none_of(players.begin(), players.end(),
                        [](const PlayerRunState& r) { return r.lives > 0; });
}

void GameState::add_score(int points, Vector2 world_position, int slot) {
    // Zero points end here, before the slot is looked at, so they cause neither signals nor a
    // warning. Negative points pass and lower the score.
    if (points == 0) return;
    PlayerRunState* record = _record(slot, "add_score");
    if (!record) return;
    record->score += points;
    // The gain goes out first, then the slot's new total, then the team's: 500 points on top of
    // 1200 give score_added with 500 and score_changed with 1700. record->slot is sent instead of
    // `slot`, so a call with -1 is reported as slot 0.
    emit(*this, &Events::score_added, record->slot, points, world_position);
    emit(*this, &Events::score_changed, record->slot, record->score);
    emit(*this, &Events::team_score_changed, team_score());
}

bool GameState::lose_life(int slot) {
    PlayerRunState* record = _record(slot, "lose_life");
    if (!record) return false;
    record->lives = std::max(record->lives - 1, 0);
    emit(*this, &Events::lives_changed, record->slot, record->lives);
    if (record->hostages_freed > 0) {
        // Hostages freed but not yet banked are lost with the life. The signal carries the old
        // count, so it has to go out before the field is cleared.
        emit(*this, &Events::hostages_lost, record->slot, record->hostages_freed);
        record->hostages_freed = 0;
        emit(*this, &Events::hostages_changed, record->slot, 0);
    }
    return record->lives > 0;
}

void GameState::add_life(int amount, int slot) {
    PlayerRunState* record = _record(slot, "add_life");
    if (!record) return;
    record->lives += amount;
    emit(*this, &Events::lives_changed, record->slot, record->lives);
}

void GameState::use_continue(int slot) {
    // A negative slot means the whole team here, not slot 0 as in _record(), so it is sorted out
    // before the lookup.
    if (slot >= 0 && !_record(slot, "use_continue")) return;
    for (PlayerRunState& record : players) {
        if (slot >= 0 && record.slot != slot) continue;
        // Score, lives and grenades start over. Freed hostages and the shot counts stay, so
        // accuracy() still covers the time before the continue.
        record.score = 0;
        record.lives = start_lives;
        record.grenades = start_grenades;
        emit(*this, &Events::score_changed, record.slot, record.score);
        emit(*this, &Events::lives_changed, record.slot, record.lives);
        emit(*this, &Events::grenades_changed, record.slot, record.grenades);
    }
    emit(*this, &Events::team_score_changed, team_score());
    // Sends `slot` as it was given, so listeners can tell a continue for the whole team (negative)
    // from one for a single slot.
    emit(*this, &Events::continue_used, slot);
}

bool GameState::use_grenade(int slot) {
    PlayerRunState* record = _record(slot, "use_grenade");
    // A slot without a record has been logged by _record(); an empty supply is ordinary play and
    // logs nothing.
    if (!record || record->grenades <= 0) return false;
    record->grenades -= 1;
    emit(*this, &Events::grenades_changed, record->slot, record->grenades);
    return true;
}

void GameState::add_grenades(int amount, int slot) {
    PlayerRunState* record = _record(slot, "add_grenades");
    if (!record) return;
    record->grenades += amount;
    emit(*this, &Events::grenades_changed, record->slot, record->grenades);
}

void GameState::free_hostage(int slot) {
    PlayerRunState* record = _record(slot, "free_hostage");
    if (!record) return;
    record->hostages_freed += 1;
    emit(*this, &Events::hostages_changed, record->slot, record->hostages_freed);
}

// Moves the hostages instead of copying them: with 4 banked and slots holding 2 and 1, the bank
// becomes 7 and both slots 0. A second call therefore adds nothing, though it emits
// hostages_changed again for each slot.
void GameState::bank_hostages() {
    for (PlayerRunState& record : players) {
        hostages_banked += record.hostages_freed;
        record.hostages_freed = 0;
        emit(*this, &Events::hostages_changed, record.slot, 0);
    }
}

void GameState::set_checkpoint(int id, Vector2 world_position) {
    // Checkpoints only move forward. After id 2, reaching 1 or 2 again changes neither the id nor
    // the stored position.
    if (id <= checkpoint_id) return;
    checkpoint_id = id;
    checkpoint_position = world_position;
    emit(*this, &Events::checkpoint_reached, id, world_position);
}

void GameState::register_shot(int slot) {
    if (PlayerRunState* record = _record(slot, "register_shot")) record->shots_fired += 1;
}

void GameState::register_hit(int slot) {
    if (PlayerRunState* record = _record(slot, "register_hit")) record->shots_hit += 1;
}

// Sums shots and hits before dividing, so slots weigh by how much they fired: 5 of 10 and 30 of 90
// give 35/100 = 0.35, not the mean of the two ratios.
double GameState::accuracy() const {
    int64_t shots = 0;
    int64_t hits = 0;
    for (const PlayerRunState& record : players) {
        shots += record.shots_fired;
        hits += record.shots_hit;
    }
    if (shots <= 0) return 0.0;
    // Hits are counted apart from shots and can exceed them; 1 shot with 2 registered hits would
    // give 2.0 and is held at 1.0.
    return std::clamp(static_cast<double>(hits) / static_cast<double>(shots), 0.0, 1.0);
}

// --- results ------------------------------------------------------------------------------------

Dictionary GameState::build_level_stats() {
    // Has to come before "hostages" is read below, or hostages still held by the slots would be
    // missing from the total. It also means that building the stats changes the records and emits
    // signals.
    bank_hostages();
    const int score = team_score();
    Array per_player;
    for (const PlayerRunState& record : players) {
        Dictionary entry;
        entry.set("slot", record.slot);
        entry.set("score", record.score);
        entry.set("accuracy", record.accuracy());
        per_player.emplace_back(std::move(entry));
    }
    Dictionary stats;
    stats.set("level_id", current_level ? current_level->id : std::string());
    stats.set("score", score);
    stats.set("hostages", hostages_banked);
    stats.set("hostages_total", current_level ? current_level->hostage_count : 0);
    stats.set("accuracy", accuracy());
    stats.set("time", level_time);
    stats.set("enemies_killed", enemies_killed);
    stats.set("per_player", std::move(per_player));
    stats.set("rank", compute_rank(score));
    return stats;
}

std::string GameState::compute_rank(int final_score) const {
    if (!current_level) return NO_RANK;
    const std::vector<int32_t>& thresholds = current_level->rank_thresholds;
    const size_t count = std::min(thresholds.size(), RANKED_THRESHOLDS);
    // The first threshold reached wins, so the list must run from high to low. With 9000, 6000,
    // 3000 a score of 6500 fails the first and meets the second, giving "A". Those three leave "C"
    // without a threshold, so 2000 gets "D".
    for (size_t i = 0; i < count; ++i) {
        if (final_score >= thresholds[i]) return RANKS[i];
    }
    return NO_RANK;
}

// --- pause and level timer ----------------------------------------------------------------------

bool GameState::paused() const {
    // The two pauses are stored separately, so going online or offline changes which one is read
    // here.
    if (net_is_online(*this)) return _local_paused;
    return graph() && graph()->is_paused();
}

void GameState::set_paused(bool value) {
    if (net_is_online(*this)) {
        _local_paused = value;
    } else if (graph()) {
        graph()->set_paused(value);
    }
    // Goes out even when the value was already set; callers that want a single signal test
    // paused() first, as _notification() does.
    emit(*this, &Events::game_paused, value);
}

void GameState::unhandled_input(InputEvent& event) {
    if (event.is_handled() || !in_level) return;
    const Input* input = Input::of(*this);
    if (input == nullptr || !input->is_action_pressed_event(event, PAUSE_ACTION)) return;
    set_paused(!paused());
    event.set_handled();
}

void GameState::_process(double delta) {
    // The online pause is only a flag, so online the timer runs on through it.
    if (in_level && graph() && !graph()->is_paused()) level_time += delta;
}

void GameState::_notification(int what) {
    const bool leaving =
        what == NOTIFICATION_APPLICATION_FOCUS_OUT || what == NOTIFICATION_APPLICATION_PAUSED;
    // The test of paused() keeps a second leaving notification from announcing the pause again.
    // Nothing here resumes the game when the focus returns; that takes another set_paused().
    if (leaving && in_level && !paused()) set_paused(true);
}

// --- kills, options, translations ---------------------------------------------------------------

void GameState::_on_enemy_killed() {
    // An online client is not the authority and gets this count from snapshots, so counting here
    // as well would compete with them.
    if (Role::of(this).is_authority()) enemies_killed += 1;
}

void GameState::_on_option_changed(const std::string& key) {
    if (key == LOCALE_OPTION) _apply_locale();
}

void GameState::_load_translations() {
    // A file that does not load is skipped by the server with its own error line.
    TranslationServer::instance().load_translations();
}

void GameState::_apply_locale() {
    const SaveManager* save = Services::of(this).save_manager();
    const Variant option = save ? save->get_option(LOCALE_OPTION) : Variant();
    // No save service, an option that is not a string and an empty string all end up as "", which
    // selects the system's locale below.
    const std::string wanted = option.is(VariantType::STRING) ? option.as_string() : "";
    TranslationServer& server = TranslationServer::instance();
    server.set_locale(wanted.empty() ? TranslationServer::system_locale() : wanted);
}

}  // namespace tarvik
