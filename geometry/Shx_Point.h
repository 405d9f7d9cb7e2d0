#pragma once

// A point or vector in millimetres. Plain value type shared with the host:
// the field order is part of the binary contract, so keep it.
struct Shx_Point {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool valid = true;

    Shx_Point() = default;
    Shx_Point(double px, double py, double pz = 0.0) : x(px), y(py), z(pz), valid(true) {}
    // Zero coordinates with the flag as given.
    explicit Shx_Point(bool isValid) : valid(isValid) {}

    static Shx_Point fromPolar(double r, double a);
    static Shx_Point componentMin(const Shx_Point &a, const Shx_Point &b);
    static Shx_Point componentMax(const Shx_Point &a, const Shx_Point &b);

    Shx_Point operator+(const Shx_Point &o) const { return {x + o.x, y + o.y, z + o.z}; }
    Shx_Point operator-(const Shx_Point &o) const { return {x - o.x, y - o.y, z - o.z}; }
    Shx_Point operator-() const { return {-x, -y, -z}; }
    Shx_Point &operator+=(const Shx_Point &o);
    Shx_Point &operator-=(const Shx_Point &o);

    double length() const;
    double distanceTo(const Shx_Point &p) const;
    // Polar angle of the vector in [0, 2*pi); 0 for a vector shorter than 1e-6.
    double direction() const;
    double angleTo(const Shx_Point &p) const;
};
