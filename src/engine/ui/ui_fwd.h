// The classes of engine/ui that other headers name only by pointer or reference, declared
// once here instead of in each of them.
#pragma once

namespace tarvik {

class Button;
class ButtonGroup;
class Control;
class Label;
class PictureRect;
class StyleBox;
class Theme;
class VBoxContainer;

}  // namespace tarvik
