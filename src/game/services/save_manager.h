// SaveManager: the one reader and writer of the save file "save.json" in the user data folder:
// the options, the number of unlocked levels and the best results per level. Loaded once at
// start (older versions migrated, every value coerced to its default's type) and written whole
// through "save.json.tmp", flushed to disk and renamed into place, whenever something changes.
//
// A file that cannot be read, or that a newer version wrote, is moved aside to "save.json.bad"
// (or "save.json.bad.2", ".3", ... when earlier ones are kept) just before the first write would
// replace it, so its progress is not lost; when it cannot be moved, nothing is written. Only a
// regular file is read: anything else in the save's place (a pipe, a folder) counts as
// unreadable. The temporary file is always made afresh, never written through a link, and a lone
// one left at start is taken as the save only when it reads as a whole save.
#pragma once

#include <string>

#include "engine/core/variant.h"
#include "game/services/service.h"

namespace tarvik {

class SaveManager : public Service {
    TARVIK_CLASS(SaveManager, Service)

public:
    static constexpr const char* SAVE_PATH = "save.json";
    static constexpr const char* TEMP_PATH = "save.json.tmp";
    static constexpr const char* KEPT_ASIDE_PATH = "save.json.bad";
    static constexpr int SAVE_VERSION = 2;
    /// Names tried for a kept file before writing gives up (the user has that many to look at).
    static constexpr int MAX_KEPT_ASIDE = 100;

    SaveManager() = default;

    /// Loads the save file.
    void start(const CommandLine& args) override;

    /// Everything that is saved; empty before load_game.
    Dictionary data;

    void load_game();
    void save_game();

    /// Version 2, one unlocked level, no records, the default options.
    static Dictionary default_data();
    /// The thirteen options with their defaults, in their fixed order.
    static const Dictionary& default_options();
    static const Dictionary& default_record();
    /// "S", "A", "B", "C", "D", best first.
    static const Array& rank_order();

    /// The stored option, else its default; nil for a key that is neither.
    Variant get_option(const std::string& key) const;
    /// Stores the value as given (any key), tells options_changed, and saves when `persist`.
    void set_option(const std::string& key, const Variant& value, bool persist = true);

    bool is_level_unlocked(int index) const;
    /// Raises the unlocked count to index + 1 (never lowers it) and saves when it changed.
    void unlock_level(int index);
    /// A normalised copy of the level's record, or the default record.
    Dictionary get_level_record(const std::string& level_id) const;
    /// Merges level statistics into the level's record, saves, and returns which bests fell.
    Dictionary record_level_stats(const Dictionary& stats);
    /// True when `rank` is a rank and `than` is none, or `rank` comes before it.
    static bool is_better_rank(const std::string& rank, const std::string& than);
    /// Keeps the options, resets the rest and saves.
    void reset_progress();

    /// Full paths in the user data folder (read anew, so tests may move it).
    static std::string save_file_path();
    static std::string temp_file_path();
    /// The n-th name for a kept file: "save.json.bad" for 1, "save.json.bad.<n>" after it.
    static std::string kept_aside_file_path(int n = 1);

protected:
    void _enter_tree() override;
    void _exit_tree() override;

private:
    void _take_temp_file_if_whole();
    void _load_parsed(Dictionary loaded);
    bool _write_temp_file();
    void _replace_save_file();
    bool _keep_aside_if_pending();

    /// The file on disk holds progress this version could not load: move it aside first.
    bool _keep_aside_pending = false;
};

}  // namespace tarvik
