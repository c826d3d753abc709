// Plain 2D value types shared by every engine module: vectors, rectangles, colours, transforms.
// Positions are pixels with y growing downward; angles are radians unless a name says otherwise.
#pragma once

#include <cmath>
#include <cstdint>

namespace tarvik {

struct Vector2 {
    float x = 0.0f;
    float y = 0.0f;

    constexpr Vector2() = default;
    constexpr Vector2(float px, float py) : x(px), y(py) {}

    constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator*(Vector2 o) const { return {x * o.x, y * o.y}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    constexpr Vector2 operator/(Vector2 o) const { return {x / o.x, y / o.y}; }
    constexpr Vector2& operator+=(Vector2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    constexpr Vector2& operator-=(Vector2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    constexpr Vector2& operator*=(float s) {
        x *= s;
        y *= s;
        return *this;
    }
    constexpr Vector2& operator/=(float s) {
        x /= s;
        y /= s;
        return *this;
    }
    constexpr bool operator==(const Vector2&) const = default;

    constexpr float dot(Vector2 o) const { return x * o.x + y * o.y; }
    constexpr float cross(Vector2 o) const { return x * o.y - y * o.x; }
    constexpr float length_squared() const { return x * x + y * y; }
    float length() const { return std::sqrt(length_squared()); }
    float distance_to(Vector2 o) const { return (o - *this).length(); }
    float distance_squared_to(Vector2 o) const { return (o - *this).length_squared(); }
    /// Angle of the vector from the +x axis, in radians (positive turns toward +y, i.e. down).
    float angle() const { return std::atan2(y, x); }
    float angle_to_point(Vector2 to) const { return (to - *this).angle(); }
    /// Unit vector in the same direction; the zero vector stays zero.
    Vector2 normalized() const {
        const float len = length();
        return len > 0.0f ? Vector2{x / len, y / len} : Vector2{};
    }
    bool is_normalized() const { return std::fabs(length_squared() - 1.0f) < 1e-4f; }
    Vector2 rotated(float radians) const {
        const float c = std::cos(radians), s = std::sin(radians);
        return {x * c - y * s, x * s + y * c};
    }
    constexpr Vector2 orthogonal() const { return {y, -x}; }
    Vector2 abs() const { return {std::fabs(x), std::fabs(y)}; }
    Vector2 lerp(Vector2 to, float t) const { return *this + (to - *this) * t; }
    /// Moves toward `to` by at most `delta` pixels without overshooting.
    Vector2 move_toward(Vector2 to, float delta) const {
        const Vector2 d = to - *this;
        const float len = d.length();
        return (len <= delta || len < 1e-6f) ? to : *this + d / len * delta;
    }
    /// The component of this vector along the plane with the given unit normal removed.
    constexpr Vector2 slide(Vector2 normal) const { return *this - normal * dot(normal); }
    constexpr Vector2 bounce(Vector2 normal) const { return -reflect(normal); }
    constexpr Vector2 reflect(Vector2 normal) const {
        return normal * (2.0f * dot(normal)) - *this;
    }
    bool is_equal_approx(Vector2 o, float eps = 1e-5f) const {
        return std::fabs(x - o.x) <= eps && std::fabs(y - o.y) <= eps;
    }
    static Vector2 from_angle(float radians) { return {std::cos(radians), std::sin(radians)}; }
};

constexpr Vector2 operator*(float s, Vector2 v) {
    return v * s;
}

/// Axis-aligned rectangle: top-left corner and size (size may be zero, never negative by
/// convention).
struct Rect2 {
    Vector2 position;
    Vector2 size;

    constexpr Rect2() = default;
    constexpr Rect2(Vector2 pos, Vector2 sz) : position(pos), size(sz) {}
    constexpr Rect2(float x, float y, float w, float h) : position(x, y), size(w, h) {}
    constexpr bool operator==(const Rect2&) const = default;

    constexpr Vector2 end() const { return position + size; }
    constexpr Vector2 center() const { return position + size * 0.5f; }
    constexpr float area() const { return size.x * size.y; }
    constexpr bool has_point(Vector2 p) const {
        return p.x >= position.x && p.y >= position.y && p.x < position.x + size.x &&
               p.y < position.y + size.y;
    }
    constexpr bool intersects(const Rect2& o) const {
        return position.x < o.position.x + o.size.x && o.position.x < position.x + size.x &&
               position.y < o.position.y + o.size.y && o.position.y < position.y + size.y;
    }
    constexpr bool encloses(const Rect2& o) const {
        return o.position.x >= position.x && o.position.y >= position.y && o.end().x <= end().x &&
               o.end().y <= end().y;
    }
    constexpr Rect2 grown(float by) const {
        return {position - Vector2{by, by}, size + Vector2{by * 2.0f, by * 2.0f}};
    }
    constexpr Rect2 merged(const Rect2& o) const {
        const Vector2 lo{position.x < o.position.x ? position.x : o.position.x,
                         position.y < o.position.y ? position.y : o.position.y};
        const Vector2 hi{end().x > o.end().x ? end().x : o.end().x,
                         end().y > o.end().y ? end().y : o.end().y};
        return {lo, hi - lo};
    }
    constexpr Rect2 expanded_to(Vector2 p) const { return merged({p, {}}); }
};

/// RGBA colour with float components; components above 1 are allowed (overbright tints).
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float pr, float pg, float pb, float pa = 1.0f) : r(pr), g(pg), b(pb), a(pa) {}
    constexpr bool operator==(const Color&) const = default;

    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr Color lerp(const Color& to, float t) const { return *this + (to - *this) * t; }
    constexpr Color with_alpha(float alpha) const { return {r, g, b, alpha}; }
    /// From 8-bit components, e.g. Color::rgba8(255, 184, 46).
    static constexpr Color rgba8(int pr, int pg, int pb, int pa = 255) {
        return {pr / 255.0f, pg / 255.0f, pb / 255.0f, pa / 255.0f};
    }
    /// Packed 0xRRGGBBAA after clamping each component to 0..1.
    uint32_t to_rgba32() const;
};

/// 2D affine transform: columns x, y (basis) and origin. Applies as p' = x*p.x + y*p.y + origin.
struct Transform2D {
    Vector2 x{1.0f, 0.0f};
    Vector2 y{0.0f, 1.0f};
    Vector2 origin;

    constexpr Transform2D() = default;
    constexpr Transform2D(Vector2 px, Vector2 py, Vector2 porigin)
        : x(px), y(py), origin(porigin) {}
    /// Scale first, then rotate, then translate: the order nodes compose their local transform in.
    static Transform2D from_parts(Vector2 position, float rotation, Vector2 scale) {
        const float c = std::cos(rotation), s = std::sin(rotation);
        return {{c * scale.x, s * scale.x}, {-s * scale.y, c * scale.y}, position};
    }
    constexpr bool operator==(const Transform2D&) const = default;

    constexpr Vector2 xform(Vector2 p) const { return x * p.x + y * p.y + origin; }
    constexpr Vector2 basis_xform(Vector2 v) const { return x * v.x + y * v.y; }
    constexpr Transform2D operator*(const Transform2D& o) const {
        return {basis_xform(o.x), basis_xform(o.y), xform(o.origin)};
    }
    constexpr float determinant() const { return x.x * y.y - x.y * y.x; }
    Transform2D affine_inverse() const {
        const float det = determinant();
        const float idet = det != 0.0f ? 1.0f / det : 0.0f;
        const Vector2 ix{y.y * idet, -x.y * idet};
        const Vector2 iy{-y.x * idet, x.x * idet};
        const Transform2D inv{ix, iy, {}};
        return {ix, iy, -inv.basis_xform(origin)};
    }
    Vector2 xform_inv(Vector2 p) const { return affine_inverse().xform(p); }
    float rotation() const { return std::atan2(x.y, x.x); }
    /// Scale along the basis; y carries the sign when the basis is mirrored.
    Vector2 scale() const {
        const float sx = x.length();
        const float sy = y.length();
        return {sx, determinant() < 0.0f ? -sy : sy};
    }
};

}  // namespace tarvik
