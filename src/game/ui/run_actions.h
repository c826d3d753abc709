// RunActions: what the in-level screens ask of the run: who may choose for the team, a restart,
// a continue and the way back to the main menu. Never instanced.
#pragma once

#include "engine/scene/scene_fwd.h"

namespace tarvik {

class RunActions {
public:
    RunActions() = delete;

    /// Whether this world's player chooses for the team (continue, next mission, retry): the
    /// player of slot 0, which is every player alone.
    static bool is_host(const Node* context);
    /// A fresh run on the current scene; false (and nothing changes) while a scene change is
    /// already under way, so a second press cannot reset the run of the scene being loaded.
    static bool restart(const Node* context);
    /// Every slot for -1; on the authority at once, on an online client asked of the room.
    static void request_continue(const Node* context, int slot);
    /// The main menu, leaving the room first when online; false while a scene change is
    /// already under way.
    static bool quit_to_menu(const Node* context);
};

}  // namespace tarvik
