// VBoxContainer: a BoxContainer that stacks its children top to bottom.
#pragma once

#include "engine/ui/box_container.h"

namespace tarvik {

class VBoxContainer : public BoxContainer {
    TARVIK_CLASS(VBoxContainer, BoxContainer)

public:
    VBoxContainer() : BoxContainer(true) {}
};

}  // namespace tarvik
