/*
 * Holds the player's progress and options in one Dictionary, `data`, and keeps it as a JSON file
 * in the user's data folder. Loading starts from the defaults and copies in only known keys, each
 * turned into the type of its default, after migrate has upgraded an older file. Writing goes to a
 * temporary file first, which then replaces the save by a rename. The two halves share
 * _keep_aside_pending: loading sets it when the file on disk could not be read or comes from a
 * newer version, and the next save then moves that file aside before it takes the name.
 */
#include "game/services/save_manager.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/core/variant_json.h"
#include "engine/platform/file_system.h"
#include "engine/platform/platform.h"
#include "game/services/events.h"
#include "game/services/services.h"

namespace tarvik {

namespace {

constexpr const char* VERSION_KEY = "version";
constexpr const char* UNLOCKED_KEY = "unlocked_levels";
constexpr const char* LEVELS_KEY = "levels";
constexpr const char* OPTIONS_KEY = "options";
/// Largest save file read; a real one is a few kilobytes.
constexpr size_t MAX_SAVE_BYTES = size_t{4} << 20;
/// Reals beyond this have no 64-bit integer to cut to.
constexpr double INT64_LIMIT = 9.2e18;

std::string in_user_dir(const char* name) {
    return Platform::user_data_dir() + "/" + name;
}

/// The number a text holds, when all of it is one number.
bool parse_number(const std::string& text, double& out) {
    if (text.empty()) return false;
    // strtod reports overflow through errno but does not clear it on success, so a value left by
    // an earlier call would look like a failure.
    errno = 0;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The end pointer must reach the end of the text, so "12abc" is refused. "1e999" fails through
    // errno, and "inf" and "nan", which strtod accepts, fail the isfinite test.
    if (errno != 0 || end != text.c_str() + text.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

/// A value turned into the type of `fallback`; what cannot stand for that type (nil, a list,
/// an object, a text that holds no number) keeps the default.
Variant coerce(const Variant& value, const Variant& fallback) {
    // The type of `fallback` picks the rule. With an integer default, 12.7 and the text "12.7"
    // both give 12, -3.9 gives -3 and true gives 1, while "abc" gives the default.
    double number = 0.0;
    const bool numeric = value.is_number() || value.is(VariantType::BOOL) ||
                         (value.is(VariantType::STRING) && parse_number(value.as_string(), number));
    if (value.is_number() || value.is(VariantType::BOOL)) number = value.to_float();
    switch (fallback.type()) {
        case VariantType::INT:
            // Tested before the cast below, because converting a real that is out of the integer's
            // range is undefined behaviour in C++.
            if (!numeric || std::fabs(number) >= INT64_LIMIT) return fallback;
            // Returned as it is, since a trip through double would round integers above 2^53.
            if (value.is(VariantType::INT)) return value;
            return static_cast<int64_t>(std::trunc(number));
        case VariantType::FLOAT:
            if (!numeric || !std::isfinite(number)) return fallback;
            return number;
        case VariantType::BOOL:
            if (value.is(VariantType::BOOL) || value.is_number()) return value.to_bool();
            // A text counts as true when it has any characters; its wording is not read.
            if (value.is(VariantType::STRING)) return !value.as_string().empty();
            return fallback;
        case VariantType::STRING:
            if (value.is(VariantType::STRING)) return value;
            if (value.is_number() || value.is(VariantType::BOOL)) return value.to_string();
            return fallback;
        default:
            // For a default of another type there is no rule, so the value passes through
            // unchanged.
            return value;
    }
}

// Walks the keys of the default record, not those of the given one: missing fields are filled in,
// unknown ones are dropped. A best_score stored as the text "250" comes out as the integer 250.
Dictionary normalise_record(const Dictionary& given) {
    Dictionary record = SaveManager::default_record();
    for (const auto& [key, fallback] : SaveManager::default_record()) {
        if (const Variant* value = given.find(key)) record.set(key, coerce(*value, fallback));
    }
    return record;
}

/// Upgrades an older file in place; returns the version the file claims.
int64_t migrate(Dictionary& loaded) {
    // A missing version, or one that is not a number, counts as 0 and so takes the upgrade path.
    const int64_t version = coerce(loaded.get(VERSION_KEY), Variant(int64_t{0})).to_int();
    if (version > SaveManager::SAVE_VERSION) {
        Log::warning("SaveManager: save from a newer version (%lld)",
                     static_cast<long long>(version));
        // A newer file is left unchanged here; the caller sees the higher number and arranges for
        // the file to be kept.
        return version;
    }
    if (version == SaveManager::SAVE_VERSION) return version;
    if (Variant* options = loaded.find(OPTIONS_KEY);
        options && options->is(VariantType::DICTIONARY)) {
        Dictionary& opts = options->as_dictionary();
        // The older on/off switch becomes the integer option: true gives haptics 1, false gives 0.
        // The old key is erased so that only one of the two remains.
        if (const Variant* vibration = opts.find("vibration")) {
            const bool on = coerce(*vibration, Variant(false)).to_bool();
            opts.set("haptics", on ? 1 : 0);
            opts.erase("vibration");
        }
    }
    if (Variant* levels = loaded.find(LEVELS_KEY); levels && levels->is(VariantType::DICTIONARY)) {
        for (const Variant& id : levels->as_dictionary().keys()) {
            Variant& record = levels->as_dictionary()[id];
            // A record that already says whether the level was completed keeps its own answer; the
            // score is consulted only when the field is absent.
            if (!record.is(VariantType::DICTIONARY) || record.as_dictionary().has("completed")) {
                continue;
            }
            const Variant best = record.as_dictionary().get("best_score", 0);
            // Derived from the score: a best_score of 1200 marks the level completed, while 0 or a
            // missing score does not.
            record.as_dictionary().set("completed", coerce(best, Variant(0)).to_int() > 0);
        }
    }
    return version;
}

}  // namespace

// --- defaults -----------------------------------------------------------------------------------

const Dictionary& SaveManager::default_options() {
    // This table is also the list of options that survive a load, and the type of each value
    // decides how a stored one is converted. A new option has to be added here with a default of
    // the right type: 1.0 for a real, 1 for an integer.
    static const Dictionary options = {
        {"music_volume", 0.8},
        {"sfx_volume", 1.0},
        {"voice_volume", 1.0},
        {"haptics", 1},
        {"reduce_effects", false},
        {"touch_scale", 1.0},
        {"touch_opacity", 0.45},
        {"auto_fire", false},
        {"swap_hands", false},
        {"joystick_dead_zone", 0.25},
        {"show_touch_on_desktop", false},
        {"screen_bomb_on_respawn", false},
        {"locale", ""},
    };
    return options;
}

const Dictionary& SaveManager::default_record() {
    // A best_time of -1.0 means that no time has been recorded, so the first valid time beats it.
    // As with the options, these keys and types decide what is kept from a file.
    static const Dictionary record = {
        {"best_score", 0},    {"best_rank", ""},      {"best_time", -1.0},
        {"best_hostages", 0}, {"best_accuracy", 0.0}, {"completed", false},
    };
    return record;
}

const Array& SaveManager::rank_order() {
    // Best rank first; is_better_rank compares positions in this list, so the order matters.
    static const Array ranks = {"S", "A", "B", "C", "D"};
    return ranks;
}

// The unlocked value is a count, not an index: 1 opens only the level with index 0.
Dictionary SaveManager::default_data() {
    return Dictionary{
        {VERSION_KEY, SAVE_VERSION},
        {UNLOCKED_KEY, 1},
        {LEVELS_KEY, Dictionary()},
        {OPTIONS_KEY, default_options()},
    };
}

std::string SaveManager::save_file_path() {
    return in_user_dir(SAVE_PATH);
}

std::string SaveManager::temp_file_path() {
    return in_user_dir(TEMP_PATH);
}

// The first name has no number: n = 1 gives the plain path, and n = 2 gives the same path with
// ".2" added.
std::string SaveManager::kept_aside_file_path(int n) {
    const std::string first = in_user_dir(KEPT_ASIDE_PATH);
    return n <= 1 ? first : first + "." + std::to_string(n);
}

// --- service ------------------------------------------------------------------------------------

void SaveManager::_enter_tree() {
    Services::of(*graph()).attach(this);
}

void SaveManager::_exit_tree() {
    Services::of(*graph()).detach(this);
}

void SaveManager::start(const CommandLine& /*args*/) {
    load_game();
}

// --- loading ------------------------------------------------------------------------------------

void SaveManager::load_game() {
    // Set before anything can fail, so every early return below leaves a complete set of defaults
    // in memory.
    data = default_data();
    // Cleared for each load, so that the flag speaks only of the file read now.
    _keep_aside_pending = false;
    const std::string save = save_file_path();
    const std::string temp = temp_file_path();
    // A write cut short after the old file was removed leaves only the temporary file.
    if (!FileSystem::exists(save) && FileSystem::kind_of(temp) != EntryKind::NONE) {
        _take_temp_file_if_whole();
    }
    if (!FileSystem::exists(save)) return;
    // Opening a pipe would wait for a writer for ever, and a folder or device holds no save.
    if (!FileSystem::is_regular_file(save)) {
        Log::warning("SaveManager: %s is not a regular file, using defaults", save.c_str());
        // The next save_game will move whatever is there to another name instead of replacing it.
        _keep_aside_pending = true;
        return;
    }

    const FileResult<std::string> text = FileSystem::read_text(save, MAX_SAVE_BYTES);
    Variant parsed;
    std::string error;
    // Valid JSON is not enough: a list or a bare number at the top level is handled as unreadable
    // too.
    if (!text || !parse_json(text.value, parsed, &error) || !parsed.is(VariantType::DICTIONARY)) {
        Log::warning("SaveManager: unreadable save, using defaults");
        _keep_aside_pending = true;
        return;
    }
    _load_parsed(std::move(parsed.as_dictionary()));
}

// Gives the temporary file the save's name when it parses completely to an object; load_game then
// reads it like any other save. In other cases both names stay as they were and load_game goes on
// with the defaults.
void SaveManager::_take_temp_file_if_whole() {
    const std::string temp = temp_file_path();
    // A full disk or a cut can leave a part of a save, even an empty file, under the temporary
    // name; and the writer never makes a link. Only what reads as a whole save is taken.
    bool whole = false;
    if (FileSystem::kind_of(temp) == EntryKind::REGULAR_FILE) {
        const FileResult<std::string> text = FileSystem::read_text(temp, MAX_SAVE_BYTES);
        Variant parsed;
        whole = text && parse_json(text.value, parsed) && parsed.is(VariantType::DICTIONARY);
    }
    if (!whole) {
        Log::warning("SaveManager: left %s alone: it does not hold a whole save", temp.c_str());
        return;
    }
    FileSystem::rename(temp, save_file_path());
}

// Takes its own Dictionary because migrate edits it in place. Each section is rebuilt from
// defaults and then set in `data`, so a damaged section costs only that section and not the
// others.
void SaveManager::_load_parsed(Dictionary loaded) {
    // A newer save is still read as far as its keys are known here, but what this version does not
    // know would be lost on writing, so the file itself is marked to be kept.
    if (migrate(loaded) > SAVE_VERSION) _keep_aside_pending = true;

    const int64_t unlocked = coerce(loaded.get(UNLOCKED_KEY, 1), Variant(int64_t{1})).to_int();
    // Never below 1, so the first level stays open even if the file holds 0 or a negative count.
    data.set(UNLOCKED_KEY, std::max<int64_t>(unlocked, 1));

    Dictionary levels;
    if (const Variant* given = loaded.find(LEVELS_KEY);
        given && given->is(VariantType::DICTIONARY)) {
        for (const auto& [id, record] : given->as_dictionary()) {
            // An entry that is not an object is dropped, and that level then counts as unplayed.
            if (record.is(VariantType::DICTIONARY)) {
                levels.set(id.to_string(), normalise_record(record.as_dictionary()));
            }
        }
    }
    data.set(LEVELS_KEY, std::move(levels));

    Dictionary options = default_options();
    if (const Variant* given = loaded.find(OPTIONS_KEY);
        given && given->is(VariantType::DICTIONARY)) {
        for (const auto& [key, fallback] : default_options()) {
            if (const Variant* value = given->as_dictionary().find(key)) {
                options.set(key, coerce(*value, fallback));
            }
        }
    }
    data.set(OPTIONS_KEY, std::move(options));
}

// --- writing ------------------------------------------------------------------------------------

void SaveManager::save_game() {
    // The order below protects the old save: the new text is complete under the temporary name
    // before the old file is touched, and a failure in either of the first two steps returns with
    // the old file still in place.
    data.set(VERSION_KEY, SAVE_VERSION);
    if (!_write_temp_file()) return;
    if (!_keep_aside_if_pending()) {
        // The unreadable file stays the save; the next write tries again.
        FileSystem::remove(temp_file_path());
        return;
    }
    _replace_save_file();
    Platform::user_data_written();
}

bool SaveManager::_write_temp_file() {
    const std::string temp = temp_file_path();
    // A leftover under the temporary name is removed as a name: a link goes, its target stays.
    // Anything else there (a pipe, a folder) is not ours to remove.
    const EntryKind leftover = FileSystem::kind_of(temp);
    if (leftover != EntryKind::NONE && leftover != EntryKind::REGULAR_FILE &&
        leftover != EntryKind::SYMLINK) {
        Log::warning("SaveManager: cannot write %s (not a regular file)", temp.c_str());
        return false;
    }
    if (leftover != EntryKind::NONE) FileSystem::remove(temp);
    JsonStyle style;
    style.indent = "\t";
    // Sorted keys make the text independent of the order in which entries were added.
    style.sort_keys = true;
    // A fresh file, so that nothing put under the name since can be written into; on the disk
    // before the rename, so a power cut cannot leave an empty save behind.
    const FileStatus written =
        FileSystem::write_new_text(temp, to_json(data, style), Flush::TO_DISK);
    if (!written) {
        Log::warning("SaveManager: cannot write %s (%s)", temp.c_str(), written.error.c_str());
        return false;
    }
    return true;
}

// Returns true when the save's name may be taken: nothing was pending, the file is gone, or it has
// been moved. On false the caller must not replace the save.
bool SaveManager::_keep_aside_if_pending() {
    if (!_keep_aside_pending) return true;
    const std::string save = save_file_path();
    if (!FileSystem::exists(save)) {
        _keep_aside_pending = false;
        return true;
    }
    // A fresh name each time: an earlier kept file holds progress of its own.
    for (int n = 1; n <= MAX_KEPT_ASIDE; ++n) {
        const std::string aside = kept_aside_file_path(n);
        // With the plain name and ".2" taken, the file goes to ".3". The search stops at
        // MAX_KEPT_ASIDE, and saving is then refused rather than an earlier kept file overwritten.
        if (FileSystem::exists(aside)) continue;
        const FileStatus moved = FileSystem::rename(save, aside);
        if (!moved) {
            Log::error("SaveManager: not saving, cannot keep %s aside as %s (%s)", save.c_str(),
                       aside.c_str(), moved.error.c_str());
            return false;
        }
        // Cleared only once the move has succeeded; after a failure the flag stays set, so a later
        // save tries again.
        _keep_aside_pending = false;
        Log::warning("SaveManager: kept the save this version could not load as %s", aside.c_str());
        return true;
    }
    Log::error("SaveManager: not saving, every name for keeping %s aside is taken (up to %s)",
               save.c_str(), kept_aside_file_path(MAX_KEPT_ASIDE).c_str());
    return false;
}

// Renames over the old save where the system allows it. If that fails while the old file exists,
// the old one is removed and the rename repeated. A stop between those two steps leaves just the
// temporary file, which load_game picks up at the next start.
void SaveManager::_replace_save_file() {
    const std::string save = save_file_path();
    const std::string temp = temp_file_path();
    FileStatus renamed = FileSystem::rename(temp, save);
    if (!renamed && FileSystem::exists(save)) {
        FileSystem::remove(save);
        renamed = FileSystem::rename(temp, save);
    }
    if (!renamed) {
        Log::warning("SaveManager: cannot replace %s (%s)", save.c_str(), renamed.error.c_str());
    }
}

// --- options ------------------------------------------------------------------------------------

Variant SaveManager::get_option(const std::string& key) const {
    // Falls back to the default both when the section is not an object and when the single key is
    // missing from it.
    const Variant options = data.get(OPTIONS_KEY);
    if (options.is(VariantType::DICTIONARY)) {
        if (const Variant* value = options.as_dictionary().find(key)) return *value;
    }
    return default_options().get(key);
}

// Stores the value as given, without converting it to the default's type; that happens at the next
// load. With `persist` false the change stays in memory until some later save_game writes it.
void SaveManager::set_option(const std::string& key, const Variant& value, bool persist) {
    Variant* options = data.find(OPTIONS_KEY);
    if (!options || !options->is(VariantType::DICTIONARY)) {
        data.set(OPTIONS_KEY, default_options());
        options = data.find(OPTIONS_KEY);
    }
    options->as_dictionary().set(key, value);
    // Emitted after the value is stored, so a listener that calls get_option already gets the new
    // one.
    if (Events* events = Services::of(this).events()) events->options_changed.emit(key, value);
    if (persist) save_game();
}

// --- progress -----------------------------------------------------------------------------------

bool SaveManager::is_level_unlocked(int index) const {
    // Indexes start at 0 and the stored value is a count: with 3 unlocked, indexes 0, 1 and 2 are
    // open and 3 is not.
    return index < data.get(UNLOCKED_KEY, 1).to_int();
}

// Only ever raises the count: index 4 makes it 5, which opens the levels below as well, and a
// later call with index 2 changes nothing and writes no file. The index is widened before 1 is
// added, so the largest int cannot overflow.
void SaveManager::unlock_level(int index) {
    if (static_cast<int64_t>(index) + 1 <= data.get(UNLOCKED_KEY, 1).to_int()) return;
    data.set(UNLOCKED_KEY, static_cast<int64_t>(index) + 1);
    save_game();
}

// A level with no record gets the default one, so callers find every field present whether or not
// the level has been played.
Dictionary SaveManager::get_level_record(const std::string& level_id) const {
    const Variant levels = data.get(LEVELS_KEY);
    if (levels.is(VariantType::DICTIONARY)) {
        const Variant* record = levels.as_dictionary().find(level_id);
        if (record && record->is(VariantType::DICTIONARY)) {
            return normalise_record(record->as_dictionary());
        }
    }
    return default_record();
}

// Merges one finished run into the level's record and saves it. Each best is judged separately, so
// a slow run with a high score improves the score alone. The result tells which of the four
// numeric bests were beaten; a better rank is stored but not reported.
Dictionary SaveManager::record_level_stats(const Dictionary& stats) {
    const std::string level_id = coerce(stats.get("level_id", ""), Variant("")).to_string();
    Dictionary record = get_level_record(level_id);
    const int64_t score = coerce(stats.get("score", 0), Variant(0)).to_int();
    const double time = coerce(stats.get("time", -1.0), Variant(-1.0)).to_float();
    const int64_t hostages = coerce(stats.get("hostages", 0), Variant(0)).to_int();
    const double accuracy = coerce(stats.get("accuracy", 0.0), Variant(0.0)).to_float();

    const double best_time = record.get("best_time").to_float();
    const bool beat_score = score > record.get("best_score").to_int();
    // A negative time means none was given and never wins. From a best of -1, a time of 95.2 is
    // taken, then 90 beats it, and 93 does not.
    const bool beat_time = time >= 0.0 && (best_time < 0.0 || time < best_time);
    // Strictly greater, here and for score and accuracy: equalling a best is not reported as
    // beating it, and a first run with 0 does not beat the default 0.
    const bool beat_hostages = hostages > record.get("best_hostages").to_int();
    const bool beat_accuracy = accuracy > record.get("best_accuracy").to_float();
    if (beat_score) record.set("best_score", score);
    if (beat_time) record.set("best_time", time);
    if (beat_hostages) record.set("best_hostages", hostages);
    if (beat_accuracy) record.set("best_accuracy", accuracy);

    const Variant rank = stats.get("rank", "");
    const std::string rank_text = rank.is(VariantType::STRING) ? rank.as_string() : "";
    if (is_better_rank(rank_text, record.get("best_rank").to_string())) {
        record.set("best_rank", rank_text);
    }
    // Set on every call, whatever the score, so the method must be called only for a level that
    // was finished.
    record.set("completed", true);

    Variant* levels = data.find(LEVELS_KEY);
    if (!levels || !levels->is(VariantType::DICTIONARY)) {
        data.set(LEVELS_KEY, Dictionary());
        levels = data.find(LEVELS_KEY);
    }
    levels->as_dictionary().set(level_id, std::move(record));
    save_game();
    return Dictionary{{"best_score", beat_score},
                      {"best_time", beat_time},
                      {"best_hostages", beat_hostages},
                      {"best_accuracy", beat_accuracy}};
}

// A lower position is better: "A" (1) beats "B" (2), and equal ranks do not beat each other. A
// text outside the list never wins, while a listed rank beats an unlisted one, such as the empty
// rank of a new record.
bool SaveManager::is_better_rank(const std::string& rank, const std::string& than) {
    const Array& order = rank_order();
    const auto position = [&order](const std::string& r) {
        for (size_t i = 0; i < order.size(); ++i) {
            if (order[i].as_string() == r) return static_cast<int>(i);
        }
        return -1;
    };
    const int mine = position(rank);
    if (mine < 0) return false;
    const int theirs = position(than);
    return theirs < 0 || mine < theirs;
}

// Clears the unlocked count and the level records but carries the options over; they are read out
// before `data` is replaced. The result is saved at once.
void SaveManager::reset_progress() {
    const Variant options = data.get(OPTIONS_KEY, default_options());
    data = default_data();
    data.set(OPTIONS_KEY, options);
    save_game();
}

}  // namespace tarvik
