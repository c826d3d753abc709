// The classes of engine/render that other headers name only by pointer or reference, declared
// once here instead of in each of them.
#pragma once

namespace tarvik {

class AnimatedSprite;
class Camera;
class Canvas;
class ColorRect;
class Drawable;
class Image;
class Line;
class ScreenLayer;
class SpriteFrames;
class Texture;
class TileLayer;
class TileSet;
class Transformable;

}  // namespace tarvik
