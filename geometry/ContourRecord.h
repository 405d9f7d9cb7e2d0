#pragma once

class Shx_Container;

// One contour (or one marking) of a part, built and owned by the host.
// Plain record; its field order is part of the binary contract.
struct ContourRecord {
    Shx_Container *leadIn = nullptr;
    Shx_Container *tail = nullptr;
    Shx_Container *path = nullptr;
    Shx_Container *pathExtra = nullptr;
    bool areaClassed = false;
    bool kerfRight = false; // G42 when set, G41 otherwise
};
