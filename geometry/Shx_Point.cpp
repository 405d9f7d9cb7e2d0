/*
 * Arithmetic and polar helpers for points; length, distance and angle give 0 when a point involved
 * is flagged invalid.
 */
#include "Shx_Point.h"

#include <algorithm>
#include <cmath>

Shx_Point Shx_Point::fromPolar(double r, double a)
{
    return {r * std::cos(a), r * std::sin(a), 0.0};
}

Shx_Point Shx_Point::componentMin(const Shx_Point &a, const Shx_Point &b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)};
}

Shx_Point Shx_Point::componentMax(const Shx_Point &a, const Shx_Point &b)
{
    return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)};
}

Shx_Point &Shx_Point::operator+=(const Shx_Point &o)
{
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

Shx_Point &Shx_Point::operator-=(const Shx_Point &o)
{
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
}

double Shx_Point::length() const
{
    if (!valid)
        return 0.0;
    return std::sqrt(x * x + y * y + z * z);
}

double Shx_Point::distanceTo(const Shx_Point &p) const
{
    if (!valid || !p.valid)
        return 0.0;
    return (*this - p).length();
}

double Shx_Point::direction() const
{
    const double len = length();
    // Vectors near zero length give angle 0 rather than dividing by almost nothing.
    if (!(len > 1e-6))
        return 0.0;
    const double c = x / len;
    double a;
    // Clamping keeps acos away from rounding that puts x/len outside [-1, 1].
    if (c >= 1.0)
        a = 0.0;
    else if (c < -1.0)
        a = M_PI;
    else
        a = std::acos(c);
    // The lower half mirrors the acos result: (0, -1) gives pi/2, then 2pi - pi/2 = 3pi/2.
    return y < 0.0 ? 2.0 * M_PI - a : a;
}

double Shx_Point::angleTo(const Shx_Point &p) const
{
    if (!valid || !p.valid)
        return 0.0;
    // Angle of the vector from this point to p.
    return (p - *this).direction();
}
