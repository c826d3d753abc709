/*
 * Registers the replication settings as named properties, each bound directly to its public field.
 */
#include "game/net/net_entity.h"

namespace tarvik {

void NetEntity::bind(ClassBuilder<NetEntity>& b) {
    b.property("net_paths", &NetEntity::net_paths)
        .property("always_relevant", &NetEntity::always_relevant)
        .property("interpolate", &NetEntity::interpolate);
}

}  // namespace tarvik
