// Angles shared by the field's physics and its pictures. Bodies turn counter-clockwise in radians,
// pictures clockwise in degrees.
#pragma once

class ZAngles {
public:
    ZAngles() = delete;

    static constexpr float kPi = 3.1415927f;
    static constexpr float kHalfPi = kPi / 2.f;
    static constexpr float kTwoPi = 2.f * kPi;
    static constexpr float kRadiansToDegrees = 57.29578f;

    // The rotation of a picture that shows a body turned `radians`.
    static constexpr float pictureRotation(float radians) { return -(radians * kRadiansToDegrees); }
};
