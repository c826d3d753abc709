#include "game/ui/run_actions.h"

#include "engine/core/log.h"
#include "game/core/role.h"
#include "game/services/game_state.h"
#include "game/services/net_service.h"
#include "game/services/scene_loader.h"
#include "game/services/services.h"
#include "game/ui/menu_paths.h"

namespace tarvik {

bool RunActions::is_host(const Node* context) {
    return Role::of(context).local_slot == 0;
}

bool RunActions::restart(const Node* context) {
    SceneLoader* loader = Services::of(context).scene_loader();
    if (loader == nullptr) {
        Log::error("RunActions: no scene loader to restart the level");
        return false;
    }
    if (loader->is_busy()) return false;
    if (GameState* state = Services::of(context).game_state()) state->new_game();
    loader->reload_current_scene();
    return true;
}

void RunActions::request_continue(const Node* context, int slot) {
    if (Role::of(context).is_authority()) {
        if (GameState* state = Services::of(context).game_state()) state->use_continue(slot);
        return;
    }
    // An online client asks the room server, which alone grants continues.
    if (NetService* net = Services::of(context).net()) net->request_continue(slot);
}

bool RunActions::quit_to_menu(const Node* context) {
    SceneLoader* loader = Services::of(context).scene_loader();
    if (loader == nullptr || loader->is_busy()) return false;
    // Still in the room, the menu would run as a client of a level no longer shown.
    if (Role::of(context).is_online()) {
        if (NetService* net = Services::of(context).net()) net->leave_room();
    }
    loader->change_scene(MenuPaths::MAIN_MENU);
    return true;
}

}  // namespace tarvik
