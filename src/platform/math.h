#pragma once
// Small value types shared by the engine and the game: vectors, colours and the 2D affine
// transform that composes an object's position, rotation (degrees about the screen axis) and
// scale with its parents'.

#include <cmath>
#include <numbers>

namespace engine {

struct Vec2 {
    float x = 0;
    float y = 0;
    constexpr bool operator==(const Vec2&) const = default;
};

struct Vec3 {
    float x = 0;
    float y = 0;
    float z = 0;

    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}

    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3& operator+=(Vec3 o) { return *this = *this + o; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
};

// Whole-number cell coordinates (grid cells).
struct Vec3i {
    int x = 0;
    int y = 0;
    int z = 0;
    constexpr bool operator==(const Vec3i&) const = default;
};

// Colours are four floats from 0 to 1.
struct Color {
    float r = 1;
    float g = 1;
    float b = 1;
    float a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White(float alpha = 1) { return {1, 1, 1, alpha}; }
};

constexpr float DegToRad(float deg) {
    return deg * std::numbers::pi_v<float> / 180.0f;
}
constexpr float RadToDeg(float rad) {
    return rad * 180.0f / std::numbers::pi_v<float>;
}

// Wraps an angle into (-180, 180].
inline float NormalizeDegrees(float deg) {
    float d = std::fmod(deg, 360.0f);
    if (d <= -180.0f)
        d += 360.0f;
    if (d > 180.0f)
        d -= 360.0f;
    return d;
}

// Column-major 2x3 affine matrix: p' = (a*x + c*y + tx, b*x + d*y + ty).
struct Affine2D {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr bool operator==(const Affine2D&) const = default;

    static Affine2D FromTRS(Vec3 pos, float rotationDeg, Vec3 scale) {
        const float r = DegToRad(rotationDeg);
        const float cs = std::cos(r), sn = std::sin(r);
        return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, pos.x, pos.y};
    }
    Affine2D operator*(const Affine2D& m) const {
        return {a * m.a + c * m.b, b * m.a + d * m.b,        a * m.c + c * m.d,
                b * m.c + d * m.d, a * m.tx + c * m.ty + tx, b * m.tx + d * m.ty + ty};
    }
    Vec2 Apply(float x, float y) const { return {a * x + c * y + tx, b * x + d * y + ty}; }
    Vec2 ApplyVector(float x, float y) const { return {a * x + c * y, b * x + d * y}; }
    float Determinant() const { return a * d - b * c; }
    Affine2D Inverse() const {
        const float det = Determinant();
        if (det == 0)
            return {};
        const float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
};

}  // namespace engine
