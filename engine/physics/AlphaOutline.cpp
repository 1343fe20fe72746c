/*
 * Turns an alpha mask into simplified outer polygons. Every side of a solid texel that faces a
 * clear one becomes a directed edge; the edges are then chained into closed loops, reduced to
 * their corners and simplified. Direction carries meaning throughout: solid lies on the left, so
 * outer boundaries have positive area and holes negative, which is how holes are dropped.
 */
#include "engine/physics/AlphaOutline.h"

#include "engine/physics/ConvexDecomposition.h"

#include <cmath>
#include <cstddef>

namespace engine {
namespace {

// A directed boundary edge between two lattice vertex numbers; `used` is set once a loop has taken
// it.
struct Edge {
    int from, to;
    bool used = false;
};

float DistanceToSegment(Vector2 p, Vector2 a, Vector2 b) {
    Vector2 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // Clamping t to 0..1 measures to the nearer end when p projects beyond the segment; a segment
    // of zero length uses t = 0, its start point.
    float t = len2 > 0 ? std::fmax(0.0f, std::fmin(1.0f, Vector2::Dot(p - a, ab) / len2)) : 0.0f;
    return (a + ab * t - p).magnitude();
}

// Marks in `keep` the points strictly between first and last that must stay. The two ends are
// fixed by the caller, and each split point becomes a fixed end of both halves.
void Simplify(const std::vector<Vector2>& pts, size_t first, size_t last, float tolerance, std::vector<bool>& keep) {
    if (last <= first + 1) return;
    float worst = -1;
    size_t at = first;
    for (size_t i = first + 1; i < last; ++i) {
        float d = DistanceToSegment(pts[i], pts[first], pts[last]);
        if (d > worst) {
            worst = d;
            at = i;
        }
    }
    if (worst <= tolerance) return;
    keep[at] = true;
    Simplify(pts, first, at, tolerance, keep);
    Simplify(pts, at, last, tolerance, keep);
}

// Douglas-Peucker on a closed loop, split at the point farthest from the first.
std::vector<Vector2> SimplifyLoop(const std::vector<Vector2>& loop, float tolerance) {
    size_t n = loop.size();
    // A triangle has no corner to spare, and a tolerance of zero or less turns simplification off.
    if (n < 4 || tolerance <= 0) return loop;
    size_t far = 0;
    float best = -1;
    for (size_t i = 1; i < n; ++i) {
        float d = (loop[i] - loop[0]).sqrMagnitude();
        if (d > best) {
            best = d;
            far = i;
        }
    }
    std::vector<Vector2> ring(loop);
    // The first point is repeated at index n so that the second half, from far back to the start,
    // is an ordinary open run; the copy is left out of the result.
    ring.push_back(loop[0]);
    std::vector<bool> keep(ring.size(), false);
    keep[0] = keep[far] = keep[n] = true;
    Simplify(ring, 0, far, tolerance, keep);
    Simplify(ring, far, n, tolerance, keep);
    std::vector<Vector2> out;
    for (size_t i = 0; i < n; ++i)
        if (keep[i]) out.push_back(ring[i]);
    return out;
}

} // namespace

std::vector<std::vector<Vector2>> TraceAlphaOutlines(const std::vector<std::uint8_t>& alpha, int width, int height,
                                                     float tolerance) {
    std::vector<std::vector<Vector2>> out;
    // A buffer shorter than the image gives no outlines. The product is taken in size_t so that
    // large dimensions do not overflow int.
    if (width <= 0 || height <= 0 || alpha.size() < static_cast<size_t>(width) * static_cast<size_t>(height)) return out;
    auto solid = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && alpha[static_cast<size_t>(y) * width + x] > 0;
    };
    // Texel corners form a lattice one wider and one higher than the image. With width 3 the
    // stride is 4, so vertex (2, 1) is 6, and point() turns 6 back into (2, 1).
    const int stride = width + 1;
    auto vertex = [&](int x, int y) { return y * stride + x; };

    // Texel edges between solid and clear, with the solid side on the left.
    std::vector<Edge> edges;
    std::vector<std::vector<int>> outgoing(static_cast<size_t>(stride) * (height + 1));
    auto add = [&](int from, int to) {
        outgoing[static_cast<size_t>(from)].push_back(static_cast<int>(edges.size()));
        edges.push_back(Edge{from, to});
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The four sides run counter-clockwise around the texel. A side shared by two solid
            // texels is added by neither; outside the image counts as clear, so loops also close
            // along the border.
            if (!solid(x, y)) continue;
            if (!solid(x, y - 1)) add(vertex(x, y), vertex(x + 1, y));
            if (!solid(x + 1, y)) add(vertex(x + 1, y), vertex(x + 1, y + 1));
            if (!solid(x, y + 1)) add(vertex(x + 1, y + 1), vertex(x, y + 1));
            if (!solid(x - 1, y)) add(vertex(x, y + 1), vertex(x, y));
        }

    auto point = [&](int v) { return Vector2(static_cast<float>(v % stride), static_cast<float>(v / stride)); };
    for (size_t start = 0; start < edges.size(); ++start) {
        if (edges[start].used) continue;
        std::vector<Vector2> loop;
        int current = static_cast<int>(start);
        // Ends when no unused edge leaves the current vertex, which is when the loop is back at
        // its start.
        while (current >= 0 && !edges[static_cast<size_t>(current)].used) {
            Edge& e = edges[static_cast<size_t>(current)];
            e.used = true;
            loop.push_back(point(e.from));
            Vector2 dir = point(e.to) - point(e.from);
            // Where two regions touch at a corner, turn left first so each keeps its own loop.
            int next = -1;
            int bestRank = 3;
            for (int candidate : outgoing[static_cast<size_t>(e.to)]) {
                if (edges[static_cast<size_t>(candidate)].used) continue;
                Vector2 d = point(edges[static_cast<size_t>(candidate)].to) - point(e.to);
                float cross = dir.x * d.y - dir.y * d.x;
                // Rank 0 is a left turn, 1 straight on, 2 a right turn. Going up into a corner
                // shared with a diagonal neighbour, the left edge stays on the same texel while
                // the right one belongs to the neighbour.
                int rank = cross > 0 ? 0 : (cross == 0 ? 1 : 2);
                if (rank < bestRank) {
                    bestRank = rank;
                    next = candidate;
                }
            }
            current = next;
        }
        // Drop the corners of straight runs, then simplify.
        std::vector<Vector2> corners;
        for (size_t i = 0; i < loop.size(); ++i) {
            Vector2 prev = loop[(i + loop.size() - 1) % loop.size()];
            Vector2 next = loop[(i + 1) % loop.size()];
            Vector2 a = loop[i] - prev, b = next - loop[i];
            if (a.x * b.y - a.y * b.x != 0) corners.push_back(loop[i]);
        }
        if (corners.size() < 3 || SignedArea(corners) <= 0) continue; // a hole
        std::vector<Vector2> simple = SimplifyLoop(corners, tolerance);
        // Simplifying can flatten a small loop: at tolerance 1 a single texel keeps just two
        // opposite corners, as the others lie about 0.71 from that diagonal, and it is dropped.
        if (simple.size() >= 3 && SignedArea(simple) > 0) out.push_back(std::move(simple));
    }
    return out;
}

} // namespace engine
