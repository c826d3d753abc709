// Activatable: a node that sleeps until something wakes it, as a boss waits for its arena. The
// arena calls activate() only on a node that implements this.
#pragma once

namespace tarvik {

class Activatable {
public:
    virtual ~Activatable() = default;
    /// Does nothing when already awake or done.
    virtual void activate() = 0;
};

}  // namespace tarvik
