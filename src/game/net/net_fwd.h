// The classes of game/net that other headers name only by pointer or reference, declared
// once here instead of in each of them.
#pragma once

namespace tarvik {

class NetClient;
class NetRegistry;
class NetServer;
class NetSession;

}  // namespace tarvik
