// LevelCompleteScreen: the results of a finished level, revealed a moment after the end: the
// score counting up, hostages, accuracy, time, kills, the rank with its stars and a new record,
// then the next mission, a retry or the way out.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/math_types.h"
#include "engine/core/variant.h"
#include "engine/object/object.h"
#include "engine/ui/button.h"
#include "engine/ui/grid_container.h"
#include "engine/ui/h_box_container.h"
#include "engine/ui/label.h"
#include "game/data/data_fwd.h"
#include "game/ui/overlay_screen.h"

namespace tarvik {

class LevelCompleteScreen : public OverlayScreen {
    TARVIK_CLASS(LevelCompleteScreen, OverlayScreen)

public:
    LevelCompleteScreen();
    static void bind(ClassBuilder<LevelCompleteScreen>& b);

    std::string music_key = "level_complete";
    double reveal_delay = 1.2;
    double score_count_time = 1.0;

    /// The best score stored before this level could write a new one.
    void set_previous_best(int best) { _previous_best = best; }
    /// Keeps the level's statistics and reveals them after `reveal_delay` of real time.
    void show_results(const Dictionary& stats);

    /// The colour of a rank letter; white for an unknown one.
    static Color rank_color(const std::string& rank);

    Label* value(const char* row_key) const;
    Button* next_button() const { return _next.get(); }
    Button* retry_button() const { return _retry.get(); }
    Button* quit_button() const { return _quit.get(); }
    GridContainer* players() const { return _players.get(); }
    HBoxContainer* stars() const { return _stars.get(); }
    Label* record_label() const { return _record.get(); }
    Label* waiting_label() const { return _waiting.get(); }
    bool is_new_record() const { return _new_record; }

protected:
    void _build() override;

private:
    void _reveal();
    void _fill();
    void _fill_players(const Array& per_player);
    void _animate();
    void _next_pressed();
    void _retry_pressed();

    Dictionary _stats;
    int _previous_best = 0;
    bool _new_record = false;
    std::shared_ptr<LevelData> _next_level;
    std::map<std::string, Ref<Label>> _values;
    Ref<GridContainer> _players;
    Ref<HBoxContainer> _stars;
    Ref<Label> _record;
    Ref<Label> _waiting;
    Ref<Button> _next;
    Ref<Button> _retry;
    Ref<Button> _quit;
};

}  // namespace tarvik
