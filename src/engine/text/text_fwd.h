// The classes of engine/text that other headers name only by pointer or reference, declared
// once here instead of in each of them.
#pragma once

namespace tarvik {

class Font;

}  // namespace tarvik
