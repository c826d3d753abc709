// CoopLobby: the main menu's co-op page. It creates a room or joins one by its code, then shows
// the code to share, both player slots and the mission the host picks, with the host's Start.
// One of four views shows at a time, chosen by the lobby phase that the network service
// reports (home, connecting, room, error); the page reaches the service only through CoopLink.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math_types.h"
#include "engine/object/object.h"
#include "engine/signal/signal.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/line_edit.h"
#include "engine/ui/v_box_container.h"
#include "game/data/data_fwd.h"
#include "game/ui/menu_page.h"
#include "game/ui/menu_ui.h"

namespace tarvik {

class CoopLobby : public MenuPage {
    TARVIK_CLASS(CoopLobby, MenuPage)

public:
    CoopLobby();
    static void bind(ClassBuilder<CoopLobby>& b);

    float code_field_width = 70.0f;
    float button_width = 150.0f;
    /// A connected slot.
    Color ok_color{0.45f, 0.85f, 0.3f};
    /// An empty slot.
    Color waiting_color = MenuUi::DIM_COLOR;

    enum View { HOME, CONNECTING, ROOM, ERROR, VIEW_COUNT };
    VBoxContainer* view(View which) const { return _views[which].get(); }
    /// The view shown, or VIEW_COUNT when none is.
    View shown_view() const;

    LineEdit* code_field() const { return _code.get(); }
    Button* create_button() const { return _create.get(); }
    Button* join_button() const { return _join.get(); }
    Button* cancel_button() const { return _cancel.get(); }
    Button* previous_button() const { return _previous.get(); }
    Button* next_button() const { return _next.get(); }
    Button* start_button() const { return _start.get(); }
    Button* leave_button() const { return _leave.get(); }
    Button* retry_button() const { return _retry.get(); }
    Label* unavailable_label() const { return _unavailable.get(); }
    Label* room_code_label() const { return _room_code.get(); }
    Label* slot_label(int slot) const;
    Label* mission_label() const { return _mission.get(); }
    Label* share_label() const { return _share.get(); }
    Label* host_chooses_label() const { return _host_chooses.get(); }
    Label* error_label() const { return _error.get(); }
    Label* status_label() const { return _status.get(); }

    int mission_count() const { return static_cast<int>(_missions.size()); }
    int selected_mission() const { return _selected; }
    /// "-" without a level, "TEST" for the test level, else its number and translated name.
    static std::string mission_name(const LevelData* level);

    /// Reads the lobby state and shows its view; nothing while the page is hidden.
    void refresh();

protected:
    void _build() override;
    void _on_open() override;
    void _on_close() override;
    void _translation_changed() override;

private:
    VBoxContainer* _add_view(VBoxContainer* stack, const char* name, View which);
    void _build_home(VBoxContainer* home);
    void _build_room(VBoxContainer* room);
    std::unique_ptr<Button> _button(const std::string& key, void (CoopLobby::*action)(),
                                    float width, const char* icon, bool primary = false);
    void _fill_room(const Dictionary& state, bool loading);
    bool _host() const;
    const LevelData* _selected_level() const;
    void _code_changed(const std::string& text);
    void _update_join();
    void _step_mission(int step);
    void _create_pressed();
    void _join_pressed();
    void _start_pressed();
    void _leave_pressed();
    void _on_net_status(const std::string& text);
    void _set_status(const std::string& key);

    std::vector<std::shared_ptr<LevelData>> _missions;
    int _selected = 0;
    std::string _shown_phase;
    ConnectionId _lobby_connection = 0;

    Ref<VBoxContainer> _views[VIEW_COUNT];
    Ref<Button> _create;
    Ref<LineEdit> _code;
    Ref<Button> _join;
    Ref<Label> _unavailable;
    Ref<Button> _cancel;
    Ref<Label> _room_code;
    Ref<Label> _share;
    Ref<VBoxContainer> _slots;
    Ref<Button> _previous;
    Ref<Label> _mission;
    Ref<Button> _next;
    Ref<Label> _host_chooses;
    Ref<Button> _start;
    Ref<Button> _leave;
    Ref<Label> _error;
    Ref<Button> _retry;
    Ref<Label> _status;
};

}  // namespace tarvik
