/*
 * Splits a simple outline into convex pieces of at most maxVertices points, provided that limit is
 * 3 or more. The outline is tidied and turned counter-clockwise, cut into triangles by ear
 * clipping, and neighbouring triangles are then joined greedily while the result stays convex. All
 * steps work on indices into one point list, so shared edges can be matched exactly, and the
 * counter-clockwise order must hold throughout. An outline without usable area gives an empty
 * result.
 */
#include "engine/physics/ConvexDecomposition.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Twice the signed area of the triangle, positive for a left turn: (0,0), (1,0), (0,1) gives 1.
// Widening to double before subtracting limits rounding.
double Cross(Vector2 o, Vector2 a, Vector2 b) {
    return (double(a.x) - o.x) * (double(b.y) - o.y) - (double(a.y) - o.y) * (double(b.x) - o.x);
}

// Expects a counter-clockwise triangle; points on its border count as inside and so block an ear.
bool InTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}

bool IsConvex(const std::vector<int>& poly, const std::vector<Vector2>& pts) {
    size_t n = poly.size();
    for (size_t i = 0; i < n; ++i)
        if (Cross(pts[poly[i]], pts[poly[(i + 1) % n]], pts[poly[(i + 2) % n]]) < -1e-12) return false;
    return true;
}

// Merges b into a across their shared edge; empty when they share none.
std::vector<int> Merge(const std::vector<int>& a, const std::vector<int>& b) {
    size_t na = a.size(), nb = b.size();
    for (size_t i = 0; i < na; ++i) {
        int u = a[i], v = a[(i + 1) % na];
        for (size_t j = 0; j < nb; ++j) {
            if (b[j] != v || b[(j + 1) % nb] != u) continue;
            // Both pieces run counter-clockwise, so a shared edge appears in opposite directions.
            // {0,1,2} and {0,2,3} meet at 2-0 and give {0,1,2,3}.
            std::vector<int> merged;
            for (size_t k = 0; k < na; ++k) merged.push_back(a[(i + 1 + k) % na]); // v ... u
            for (size_t k = 2; k < nb; ++k) merged.push_back(b[(j + k) % nb]);     // after u in b, before v
            return merged;
        }
    }
    return {};
}

} // namespace

double SignedArea(const std::vector<Vector2>& p) {
    double a = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2& u = p[i];
        const Vector2& v = p[(i + 1) % p.size()];
        // The unit square, counter-clockwise, sums to 2 and so has area 1; clockwise it gives -1.
        a += double(u.x) * v.y - double(v.x) * u.y;
    }
    return a * 0.5;
}

std::vector<std::vector<Vector2>> DecomposeConvex(const std::vector<Vector2>& polygon, int maxVertices) {
    // Distinct, finite points in counter-clockwise order.
    std::vector<Vector2> pts;
    for (Vector2 p : polygon) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        if (!pts.empty() && (pts.back() - p).sqrMagnitude() < 1e-10f) continue;
        pts.push_back(p);
    }
    while (pts.size() > 1 && (pts.front() - pts.back()).sqrMagnitude() < 1e-10f) pts.pop_back();
    if (pts.size() < 3 || std::fabs(SignedArea(pts)) < 1e-9) return {};
    // The turn tests below take a positive Cross as a convex corner, which holds only in this
    // order.
    if (SignedArea(pts) < 0) std::reverse(pts.begin(), pts.end());

    // Ear clipping.
    std::vector<int> ring(pts.size());
    for (size_t i = 0; i < ring.size(); ++i) ring[i] = static_cast<int>(i);
    std::vector<std::vector<int>> pieces;
    size_t guard = 0;
    while (ring.size() > 3 && guard < 4 * pts.size() * pts.size()) {
        ++guard;
        size_t n = ring.size();
        bool clipped = false;
        for (size_t i = 0; i < n; ++i) {
            int a = ring[(i + n - 1) % n], b = ring[i], c = ring[(i + 1) % n];
            double turn = Cross(pts[a], pts[b], pts[c]);
            if (turn <= 0) {
                if (std::fabs(turn) < 1e-12) { // collinear vertex: drop it
                    ring.erase(ring.begin() + static_cast<long>(i));
                    clipped = true;
                    break;
                }
                continue;
            }
            bool blocked = false;
            for (int k : ring) {
                if (k == a || k == b || k == c) continue;
                if (InTriangle(pts[k], pts[a], pts[b], pts[c])) {
                    blocked = true;
                    break;
                }
            }
            if (blocked) continue;
            pieces.push_back({a, b, c});
            ring.erase(ring.begin() + static_cast<long>(i));
            clipped = true;
            // Removing a corner changes its neighbours' angles, so the search starts over on the
            // smaller ring.
            break;
        }
        if (!clipped) break; // self-intersecting outline: keep what was clipped
    }
    if (ring.size() == 3 && Cross(pts[ring[0]], pts[ring[1]], pts[ring[2]]) > 1e-12) pieces.push_back(ring);

    // Merge neighbours while convex and small enough.
    bool merged = true;
    while (merged) {
        merged = false;
        for (size_t i = 0; i < pieces.size() && !merged; ++i) {
            for (size_t j = i + 1; j < pieces.size() && !merged; ++j) {
                // The two ends of the shared edge are counted in both pieces: two triangles make 3
                // + 3 - 2 = 4 points.
                if (pieces[i].size() + pieces[j].size() - 2 > static_cast<size_t>(maxVertices)) continue;
                std::vector<int> m = Merge(pieces[i], pieces[j]);
                if (m.empty() || !IsConvex(m, pts)) continue;
                pieces[i] = std::move(m);
                // j is above i, so erasing it leaves the merged piece in place; the search then
                // restarts, as the larger piece may fit others.
                pieces.erase(pieces.begin() + static_cast<long>(j));
                merged = true;
            }
        }
    }

    std::vector<std::vector<Vector2>> out;
    for (const auto& piece : pieces) {
        std::vector<Vector2> poly;
        for (int k : piece) poly.push_back(pts[k]);
        out.push_back(std::move(poly));
    }
    return out;
}

} // namespace engine
