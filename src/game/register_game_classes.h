// Makes the game's own classes creatable by name (scene files, data records, the network).
#pragma once

namespace tarvik {

void register_game_classes();

}  // namespace tarvik
