// HBoxContainer: a BoxContainer that lines its children up left to right.
#pragma once

#include "engine/ui/box_container.h"

namespace tarvik {

class HBoxContainer : public BoxContainer {
    TARVIK_CLASS(HBoxContainer, BoxContainer)

public:
    HBoxContainer() : BoxContainer(false) {}
};

}  // namespace tarvik
