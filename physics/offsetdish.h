// An offset dish: the paraboloid its elliptic rim is cut from, found from three tape
// measurements, where its feed goes and where it looks.
#pragma once

#include <vector>

struct OffsetDish
{
    double widthMm = 0;        // W, the rim's short axis, across: the projected aperture's diameter
    double heightMm = 0;       // H, the long axis, top to bottom
    double depthMm = 0;        // d, from a straight edge along H, square to it
    double focusMm = 0;        // of the parent paraboloid, W³/(16·d·H)
    double offsetMm = 0;       // y_c, the projected aperture's centre off the axis
    double bottomMm = 0;       // y₁ = y_c − W/2, the rim's point nearest the axis
    double topMm = 0;          // y₂ = y_c + W/2
    double offsetAngleDeg = 0; // between the axis and the rim plane's normal, acos(W/H)
    double feedToBottomMm = 0; // f + y₁²/(4f)
    double feedToTopMm = 0;    // f + y₂²/(4f)
    double bottomAngleDeg = 0; // θ₁ = 2·atan(y₁/(2f)), off the axis seen from the focus
    double topAngleDeg = 0;    // θ₂
    double feedAimDeg = 0;     // (θ₁ + θ₂)/2 off the axis
    double halfAngleDeg = 0;   // (θ₂ − θ₁)/2, what the dish subtends at the feed
    double equivalentFd = 0;   // of a centred dish that subtends the same: 1/(4·tan((θ₂ − θ₁)/4))
};

// The dish; the caller has checked 0 < W ≤ H and d > 0.
OffsetDish offsetDish(double widthMm, double heightMm, double depthMm);

// The depth from the straight edge laid along H, square to it, every `stepMm` from the bottom
// rim point to the top one (and at the top).
struct EdgeDepth
{
    double alongMm = 0;
    double depthMm = 0;
};
std::vector<EdgeDepth> offsetDepthProfile(const OffsetDish &dish, double stepMm);
