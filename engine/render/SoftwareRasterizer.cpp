#include "engine/render/SoftwareRasterizer.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/render/Texture.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PLAYROOM_RASTER_AVX2 1
#endif

namespace engine {

namespace {

inline std::uint32_t Pack(Color32 c) { return std::bit_cast<std::uint32_t>(c); }

// x / 255 rounded, exact for 0 <= x <= 65535.
inline std::uint32_t Div255(std::uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline std::uint32_t Modulate(std::uint32_t s, std::uint32_t c) {
    const std::uint32_t r = Div255((s & 0xFF) * (c & 0xFF));
    const std::uint32_t g = Div255(((s >> 8) & 0xFF) * ((c >> 8) & 0xFF));
    const std::uint32_t b = Div255(((s >> 16) & 0xFF) * ((c >> 16) & 0xFF));
    const std::uint32_t a = Div255((s >> 24) * (c >> 24));
    return r | (g << 8) | (b << 16) | (a << 24);
}

// Straight-alpha "over": colour = s·a + d·(1 − a), alpha = a + d.a·(1 − a). Branch-free: exact
// for a = 0 and a = 255 too, and edge pixels do not stall on mispredicted branches.
inline void BlendAlpha(std::uint32_t& d, std::uint32_t s) {
    const std::uint32_t a = s >> 24;
    s |= 0xFF000000u;
    const std::uint32_t ia = 255 - a;
    std::uint32_t rb = (s & 0x00FF00FFu) * a + (d & 0x00FF00FFu) * ia;
    std::uint32_t ag = ((s >> 8) & 0x00FF00FFu) * a + ((d >> 8) & 0x00FF00FFu) * ia;
    rb = ((rb + 0x00800080u + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    ag = (ag + 0x00800080u + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    d = rb | ag;
}

inline void BlendAdditive(std::uint32_t& d, std::uint32_t s) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return;
    std::uint32_t out = 0;
    for (int shift = 0; shift < 24; shift += 8) {
        const std::uint32_t v = ((d >> shift) & 0xFF) + Div255(((s >> shift) & 0xFF) * a);
        out |= std::min<std::uint32_t>(v, 255) << shift;
    }
    out |= std::min<std::uint32_t>((d >> 24) + a, 255) << 24;
    d = out;
}

template <BlendMode B>
inline void Put(std::uint32_t& d, std::uint32_t s) {
    if constexpr (B == BlendMode::Alpha) BlendAlpha(d, s);
    else if constexpr (B == BlendMode::Additive) BlendAdditive(d, s);
    else d = s;
}

enum class Tint { White, AlphaOnly, Constant, Varying };

struct Gradient {
    float base = 0, dx = 0, dy = 0;   // value = base + dx·x + dy·y at pixel centre (x, y)
    float At(float x, float y) const { return base + dx * x + dy * y; }
};

struct TriangleSetup {
    const std::uint32_t* texels = nullptr;
    int texWidth = 0, texHeight = 0;
    bool repeat = false;
    Gradient u, v;              // texel units
    Gradient channel[4];        // 0..255, used for varying tint
    std::uint32_t tint = 0xFFFFFFFFu;
    std::int64_t du = 0, dv = 0;    // 16.16 texel steps per pixel along x
    const std::uint32_t* rowEnd = nullptr;   // end of the target row being drawn
};

// Round to the nearest 16.16 fixed-point value, halves away from zero; inline and the same on
// every machine. Out-of-range values saturate (a degenerate triangle must not trap).
inline std::int64_t ToFixed(float value) {
    const float scaled = value * 65536.0f;
    if (!(scaled > -9.0e18f && scaled < 9.0e18f)) return scaled > 0 ? INT64_MAX / 2 : INT64_MIN / 2;
    return static_cast<std::int64_t>(scaled + (scaled >= 0 ? 0.5f : -0.5f));
}

inline int WrapCoord(std::int64_t fixed, int size) {
    int t = static_cast<int>(fixed >> 16) % size;
    return t < 0 ? t + size : t;
}

#ifdef PLAYROOM_RASTER_AVX2
// Eight pixels at a time of the commonest case (alpha-blended, clamped texture, white or
// alpha-only tint). Integer for integer the same arithmetic as the scalar path, so both give
// identical pixels. Returns how many pixels it did; the caller finishes the rest.
template <bool AlphaTint>
__attribute__((target("avx2"))) int SpanAlphaAvx2(std::uint32_t* dst, int count, std::int64_t u0, std::int64_t v0,
                                                  std::int64_t du, std::int64_t dv, const TriangleSetup& s) {
    const int blocks = (count + 7) / 8;
    const __m256i lane = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i U = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(u0)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(du))));
    __m256i V = _mm256_add_epi32(_mm256_set1_epi32(static_cast<int>(v0)), _mm256_mullo_epi32(lane, _mm256_set1_epi32(static_cast<int>(dv))));
    const __m256i stepU = _mm256_set1_epi32(static_cast<int>(du * 8)), stepV = _mm256_set1_epi32(static_cast<int>(dv * 8));
    const __m256i maxX = _mm256_set1_epi32(s.texWidth - 1), maxY = _mm256_set1_epi32(s.texHeight - 1);
    const __m256i width = _mm256_set1_epi32(s.texWidth), zero = _mm256_setzero_si256();
    const int widthShift = (s.texWidth & (s.texWidth - 1)) == 0 ? std::countr_zero(static_cast<unsigned>(s.texWidth)) : -1;
    const __m128i shiftCount = _mm_cvtsi32_si128(widthShift < 0 ? 0 : widthShift);
    const __m256i low = _mm256_set1_epi32(0x00FF00FF), opaque = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i half = _mm256_set1_epi16(0x80);
    const __m256i tintA = _mm256_set1_epi32(static_cast<int>(s.tint >> 24)), half32 = _mm256_set1_epi32(128);
    const auto* texels = reinterpret_cast<const int*>(s.texels);
    for (int b = 0; b < blocks; ++b) {
        const __m256i tx = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(U, 16), zero), maxX);
        const __m256i ty = _mm256_min_epi32(_mm256_max_epi32(_mm256_srai_epi32(V, 16), zero), maxY);
        U = _mm256_add_epi32(U, stepU);
        V = _mm256_add_epi32(V, stepV);
        // Power-of-two widths (most textures) index with a shift instead of a slow 32-bit multiply.
        const __m256i rowStart = widthShift >= 0 ? _mm256_sll_epi32(ty, shiftCount) : _mm256_mullo_epi32(ty, width);
        const __m256i index = _mm256_add_epi32(rowStart, tx);
        // Indices are clamped into the texture, so all eight lanes may gather even in a partial
        // last block; only its target pixels go through a small buffer.
        const int left = count - b * 8;
        // Eight scalar loads beat the gather instruction on the CPUs we run on.
        alignas(32) int at[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(at), index);
        __m256i src = _mm256_setr_epi32(texels[at[0]], texels[at[1]], texels[at[2]], texels[at[3]], texels[at[4]],
                                        texels[at[5]], texels[at[6]], texels[at[7]]);
        __m256i a = _mm256_srli_epi32(src, 24);
        if constexpr (AlphaTint) {
            __m256i x = _mm256_add_epi32(_mm256_mullo_epi32(a, tintA), half32);
            a = _mm256_srli_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 8)), 8);
        }
        src = _mm256_or_si256(src, opaque);   // the alpha byte now counts as 255 (see BlendAlpha)
        const __m256i a16 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
        const __m256i ia16 = _mm256_sub_epi16(low, a16);
        // A partial last block reads and rewrites whole eight pixels when the row has room,
        // putting back the old value in the lanes past the span; otherwise it goes through a
        // small buffer.
        alignas(32) std::uint32_t partial[8];
        std::uint32_t* out = dst + b * 8;
        const bool roomy = left >= 8 || out + 8 <= s.rowEnd;
        if (!roomy) {
            std::memcpy(partial, out, sizeof(std::uint32_t) * left);
            out = partial;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out));
        __m256i rb = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(src, low), a16),
                                      _mm256_mullo_epi16(_mm256_and_si256(d, low), ia16));
        __m256i ag = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(src, 8), low), a16),
                                      _mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi32(d, 8), low), ia16));
        rb = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(rb, half), _mm256_srli_epi16(rb, 8)), 8);
        ag = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(ag, half), _mm256_srli_epi16(ag, 8)), 8);
        __m256i result = _mm256_or_si256(rb, _mm256_slli_epi16(ag, 8));
        if (left < 8) result = _mm256_blendv_epi8(d, result, _mm256_cmpgt_epi32(_mm256_set1_epi32(left), lane));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), result);
        if (!roomy) std::memcpy(dst + b * 8, partial, sizeof(std::uint32_t) * left);
    }
    return count;
}

const bool kHasAvx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
bool g_vectorPaths = kHasAvx2;
#endif

template <BlendMode B, bool Textured, Tint T, bool Repeat>
void Span(std::uint32_t* dst, int count, float xc, float yc, const TriangleSetup& s) {
    std::int64_t u = 0, v = 0, du = 0, dv = 0;
    if constexpr (Textured) {
        u = ToFixed(s.u.At(xc, yc));
        v = ToFixed(s.v.At(xc, yc));
        du = s.du;
        dv = s.dv;
    }
#ifdef PLAYROOM_RASTER_AVX2
    if constexpr (B == BlendMode::Alpha && Textured && !Repeat && (T == Tint::White || T == Tint::AlphaOnly)) {
        // Only while every coordinate of the span fits 32 bits, as the scalar path computes in 64.
        constexpr std::int64_t kLimit = 1ll << 30;
        const std::int64_t uEnd = u + du * count, vEnd = v + dv * count;
        if (g_vectorPaths && count >= 4 && std::max({std::abs(u), std::abs(v), std::abs(uEnd), std::abs(vEnd)}) < kLimit &&
            std::max(std::abs(du), std::abs(dv)) * 8 < kLimit) {
            const int done = SpanAlphaAvx2<T == Tint::AlphaOnly>(dst, count, u, v, du, dv, s);
            dst += done;
            count -= done;
            u += du * done;
            v += dv * done;
        }
    }
#endif
    std::int32_t ch[4] = {}, dch[4] = {};
    if constexpr (T == Tint::Varying) {
        for (int i = 0; i < 4; ++i) {
            ch[i] = static_cast<std::int32_t>(std::clamp<std::int64_t>(ToFixed(s.channel[i].At(xc, yc)), -(1ll << 30), 1ll << 30));
            dch[i] = static_cast<std::int32_t>(std::clamp<std::int64_t>(ToFixed(s.channel[i].dx), -(1ll << 24), 1ll << 24));
        }
    }
    const int maxX = s.texWidth - 1, maxY = s.texHeight - 1;
    for (int i = 0; i < count; ++i) {
        std::uint32_t colour;
        if constexpr (Textured) {
            int tx, ty;
            if constexpr (Repeat) {
                tx = WrapCoord(u, s.texWidth);
                ty = WrapCoord(v, s.texHeight);
            } else {
                tx = std::clamp(static_cast<int>(u >> 16), 0, maxX);
                ty = std::clamp(static_cast<int>(v >> 16), 0, maxY);
            }
            colour = s.texels[ty * s.texWidth + tx];
            u += du;
            v += dv;
        } else {
            colour = s.tint;
        }
        if constexpr (T == Tint::AlphaOnly) {
            colour = (colour & 0x00FFFFFFu) | (Div255((colour >> 24) * (s.tint >> 24)) << 24);
        } else if constexpr (T == Tint::Constant) {
            if constexpr (Textured) colour = Modulate(colour, s.tint);
        } else if constexpr (T == Tint::Varying) {
            std::uint32_t c = 0;
            for (int k = 0; k < 4; ++k) {
                const int value = std::clamp(ch[k] >> 16, 0, 255);
                c |= static_cast<std::uint32_t>(value) << (8 * k);
                ch[k] += dch[k];
            }
            colour = Textured ? Modulate(colour, c) : c;
        }
        Put<B>(dst[i], colour);
    }
}

using SpanFn = void (*)(std::uint32_t*, int, float, float, const TriangleSetup&);

template <BlendMode B, bool Textured, Tint T>
SpanFn PickRepeat(bool repeat) {
    return repeat ? &Span<B, Textured, T, true> : &Span<B, Textured, T, false>;
}

template <BlendMode B, bool Textured>
SpanFn PickTint(Tint t, bool repeat) {
    switch (t) {
    case Tint::White: return PickRepeat<B, Textured, Tint::White>(repeat);
    case Tint::AlphaOnly: return PickRepeat<B, Textured, Tint::AlphaOnly>(repeat);
    case Tint::Constant: return PickRepeat<B, Textured, Tint::Constant>(repeat);
    default: return PickRepeat<B, Textured, Tint::Varying>(repeat);
    }
}

template <BlendMode B>
SpanFn PickTextured(bool textured, Tint t, bool repeat) {
    return textured ? PickTint<B, true>(t, repeat) : PickTint<B, false>(t, repeat);
}

SpanFn PickSpan(BlendMode b, bool textured, Tint t, bool repeat) {
    switch (b) {
    case BlendMode::Alpha: return PickTextured<BlendMode::Alpha>(textured, t, repeat);
    case BlendMode::Additive: return PickTextured<BlendMode::Additive>(textured, t, repeat);
    default: return PickTextured<BlendMode::Opaque>(textured, t, repeat);
    }
}

Gradient MakeGradient(const Vector2& p0, const Vector2& p1, const Vector2& p2, float f0, float f1, float f2,
                      float invArea) {
    Gradient g;
    const float e1 = f1 - f0, e2 = f2 - f0;
    g.dx = (e1 * (p2.y - p0.y) - e2 * (p1.y - p0.y)) * invArea;
    g.dy = (e2 * (p1.x - p0.x) - e1 * (p2.x - p0.x)) * invArea;
    g.base = f0 - g.dx * p0.x - g.dy * p0.y;
    return g;
}

// Floor for values already known to be finite and well inside the int range.
inline int FloorInt(float x) {
    const int i = static_cast<int>(x);
    return i - (static_cast<float>(i) > x);
}

// First pixel whose centre is at or right of/above `edge` (pixel centres at +0.5).
inline int FirstPixel(float edge) { return -FloorInt(0.5f - edge); }

constexpr float kCoordinateLimit = 1.0e7f;

// A convex polygon (a triangle, or a parallelogram quad) whose attributes vary affinely: the
// gradients come from its first three vertices.
void DrawConvex(const DrawVertex* const* v, int n, const Texture* texture, BlendMode blend, const PixelRect& clip,
                PixelBuffer& target) {
    float minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    for (int i = 0; i < n; ++i) {
        const Vector2 p = v[i]->position;
        // Also rejects NaN and infinities.
        if (!(std::fabs(p.x) < kCoordinateLimit && std::fabs(p.y) < kCoordinateLimit)) return;
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    const int y0 = std::max(clip.y, FirstPixel(minY));
    const int y1 = std::min(clip.y + clip.height, FirstPixel(maxY));
    if (y0 >= y1) return;
    if (FirstPixel(maxX) <= clip.x || FirstPixel(minX) >= clip.x + clip.width) return;
    const DrawVertex& a = *v[0];
    const DrawVertex& b = *v[1];
    const DrawVertex& c = *v[2];
    const Vector2 p0 = a.position, p1 = b.position, p2 = c.position;
    const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (!(std::fabs(area) > 1e-6f)) return;
    const float invArea = 1.0f / area;

    TriangleSetup s;
    const bool textured = texture && !texture->pixelBuffer().empty();
    if (textured) {
        const PixelBuffer& px = texture->pixelBuffer();
        s.texels = reinterpret_cast<const std::uint32_t*>(px.pixels.data());
        s.texWidth = px.width;
        s.texHeight = px.height;
        s.repeat = texture->wrapMode == TextureWrapMode::Repeat;
        s.u = MakeGradient(p0, p1, p2, a.uv.x * px.width, b.uv.x * px.width, c.uv.x * px.width, invArea);
        s.v = MakeGradient(p0, p1, p2, a.uv.y * px.height, b.uv.y * px.height, c.uv.y * px.height, invArea);
        s.du = ToFixed(s.u.dx);
        s.dv = ToFixed(s.v.dx);
    }
    Tint tint = Tint::Varying;
    if (a.color == b.color && a.color == c.color) {
        s.tint = Pack(a.color);
        if (!textured) tint = Tint::Constant;
        else if (s.tint == 0xFFFFFFFFu) tint = Tint::White;
        else if ((s.tint & 0x00FFFFFFu) == 0x00FFFFFFu) tint = Tint::AlphaOnly;
        else tint = Tint::Constant;
    } else {
        const Color32 cols[3] = {a.color, b.color, c.color};
        for (int k = 0; k < 4; ++k) {
            auto chan = [&](int i) {
                const Color32& col = cols[i];
                return static_cast<float>(k == 0 ? col.r : k == 1 ? col.g : k == 2 ? col.b : col.a);
            };
            s.channel[k] = MakeGradient(p0, p1, p2, chan(0), chan(1), chan(2), invArea);
        }
    }
    const SpanFn span = PickSpan(blend, textured, tint, s.repeat);

    // Edges as (lowest y, highest y, x at the lowest y, dx per y); horizontal ones are skipped.
    struct Edge {
        float yLow, yHigh, xLow, slope;
    };
    Edge edges[4];
    int edgeCount = 0;
    for (int i = 0; i < n; ++i) {
        Vector2 lo = v[i]->position, hi = v[(i + 1) % n]->position;
        if (lo.y == hi.y) continue;
        if (lo.y > hi.y) std::swap(lo, hi);
        edges[edgeCount++] = {lo.y, hi.y, lo.x, (hi.x - lo.x) / (hi.y - lo.y)};
    }
    const int clipX0 = clip.x, clipX1 = clip.x + clip.width;
    for (int y = y0; y < y1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float xl = INFINITY, xr = -INFINITY;
        for (int k = 0; k < edgeCount; ++k) {
            const Edge& e = edges[k];
            if (yc < e.yLow || yc >= e.yHigh) continue;   // half-open: shared vertices count once
            const float x = e.xLow + (yc - e.yLow) * e.slope;
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        if (!(xl < xr)) continue;
        const int xs = std::max(clipX0, FirstPixel(xl));
        const int xe = std::min(clipX1, FirstPixel(xr));
        if (xs >= xe) continue;
        auto* row = reinterpret_cast<std::uint32_t*>(target.row(y));
        s.rowEnd = row + target.width;
        span(row + xs, xe - xs, static_cast<float>(xs) + 0.5f, yc, s);
    }
}

// Two triangles (a, b, c) and (a, c, d) that form a parallelogram with matching texture
// coordinates and one colour are one affine quad: drawn as a single polygon, one span per row.
bool IsAffineQuad(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const DrawVertex& d) {
    constexpr float kTolerance = 1e-3f;
    auto near = [](Vector2 p, Vector2 q, float tol) { return std::fabs(p.x - q.x) <= tol && std::fabs(p.y - q.y) <= tol; };
    return a.color == b.color && a.color == c.color && a.color == d.color &&
           near(a.position + c.position, b.position + d.position, kTolerance) &&
           near(a.uv + c.uv, b.uv + d.uv, 1e-6f);
}

// The list's polygons in draw order (quads found once), each filed under the bands its rows
// touch, so that a band visits only what can reach it.
struct Primitive {
    const DrawVertex* v[4];
    int count;
    const DrawBatch* batch;
};

struct BinnedList {
    std::vector<Primitive> primitives;
    std::vector<std::vector<std::uint32_t>> bins;
    int rows = 1;
};

void Bin(const DrawList& list, const PixelBuffer& target, int rows, BinnedList& out) {
    out.primitives.clear();
    out.rows = rows;
    const int bands = (target.height + rows - 1) / rows;
    if (static_cast<int>(out.bins.size()) < bands) out.bins.resize(static_cast<std::size_t>(bands));
    for (auto& bin : out.bins) bin.clear();
    const auto vertices = list.vertices();
    const auto indices = list.indices();
    auto file = [&](const Primitive& p) {
        float minY = INFINITY, maxY = -INFINITY;
        for (int k = 0; k < p.count; ++k) {
            const float y = p.v[k]->position.y;
            if (!(std::fabs(y) < kCoordinateLimit) || !(std::fabs(p.v[k]->position.x) < kCoordinateLimit)) return;
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
        int y0 = std::max(0, FirstPixel(minY)), y1 = std::min(target.height, FirstPixel(maxY));
        if (p.batch->clipped) {
            y0 = std::max(y0, p.batch->clip.y);
            y1 = std::min(y1, p.batch->clip.y + p.batch->clip.height);
        }
        if (y0 >= y1) return;
        const auto index = static_cast<std::uint32_t>(out.primitives.size());
        out.primitives.push_back(p);
        for (int b = y0 / rows; b <= (y1 - 1) / rows; ++b) out.bins[static_cast<std::size_t>(b)].push_back(index);
    };
    for (const DrawBatch& batch : list.batches()) {
        if (batch.clipped && batch.clip.empty()) continue;
        const std::uint32_t end = batch.firstIndex + batch.indexCount;
        for (std::uint32_t i = batch.firstIndex; i + 2 < end; i += 3) {
            Primitive p{{&vertices[indices[i]], &vertices[indices[i + 1]], &vertices[indices[i + 2]], nullptr}, 3, &batch};
            if (i + 5 < end && indices[i + 3] == indices[i] && indices[i + 4] == indices[i + 2]) {
                p.v[3] = &vertices[indices[i + 5]];
                if (IsAffineQuad(*p.v[0], *p.v[1], *p.v[2], *p.v[3])) {
                    p.count = 4;
                    i += 3;
                }
            }
            file(p);
        }
    }
}

void DrawBand(const BinnedList& binned, int bandIndex, PixelBuffer& target) {
    const int y0 = bandIndex * binned.rows;
    const PixelRect band{0, y0, target.width, std::min(target.height, y0 + binned.rows) - y0};
    for (const std::uint32_t index : binned.bins[static_cast<std::size_t>(bandIndex)]) {
        const Primitive& p = binned.primitives[index];
        const PixelRect clip = p.batch->clipped ? band.Intersect(p.batch->clip) : band;
        if (clip.empty()) continue;
        DrawConvex(p.v, p.count, p.batch->texture, p.batch->blend, clip, target);
    }
}

constexpr int kRowsPerBand = 16;
constexpr std::int64_t kMinParallelPixels = 256 * 256;

} // namespace

// Persistent workers that take bands from a shared counter; the calling thread takes part too.
class SoftwareRasterizer::BandPool {
public:
    explicit BandPool(int workers) {
        for (int i = 0; i < workers; ++i) threads_.emplace_back([this] { Work(); });
    }
    ~BandPool() {
        {
            std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        for (auto& t : threads_) t.join();
    }

    int workerCount() const { return static_cast<int>(threads_.size()); }

    void Run(int bands, const std::function<void(int)>& job) {
        {
            std::lock_guard lock(mutex_);
            job_.store(&job);
            bands_.store(bands);
            next_.store(0);
            pending_ = bands;
            ++generation_;
        }
        wake_.notify_all();
        RunBands();
        std::unique_lock lock(mutex_);
        done_.wait(lock, [this] { return pending_ == 0; });
        job_.store(nullptr);
    }

private:
    void RunBands() {
        int finished = 0;
        for (int band; (band = next_.fetch_add(1)) < bands_.load();) {
            (*job_.load())(band);
            ++finished;
        }
        if (finished) {
            std::lock_guard lock(mutex_);
            pending_ -= finished;
            if (pending_ == 0) done_.notify_all();
        }
    }

    void Work() {
        std::uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
                if (quit_) return;
                seen = generation_;
            }
            RunBands();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::atomic<const std::function<void(int)>*> job_{nullptr};
    std::atomic<int> bands_{0};
    int pending_ = 0;
    std::atomic<int> next_{0};
    std::uint64_t generation_ = 0;
    bool quit_ = false;
};

namespace {
// One set of workers for every rasteriser of the process, made on the first parallel draw (frames
// are drawn one after another on the main thread; the mutex keeps other callers in turn).
std::mutex g_sharedPoolMutex;
} // namespace

SoftwareRasterizer::BandPool& SoftwareRasterizer::SharedPool() {
    static BandPool pool(static_cast<int>(std::min(16u, std::max(2u, std::thread::hardware_concurrency()))) - 1);
    return pool;
}

struct SoftwareRasterizer::Binned {
    BinnedList list;
};

SoftwareRasterizer::SoftwareRasterizer(int threadCount) : threadCount_(threadCount), binned_(std::make_unique<Binned>()) {
    if (threadCount > 1) pool_ = std::make_unique<BandPool>(threadCount - 1);
}

SoftwareRasterizer::~SoftwareRasterizer() = default;

void SoftwareRasterizer::UseVectorPaths(bool on) {
#ifdef PLAYROOM_RASTER_AVX2
    g_vectorPaths = on && kHasAvx2;
#else
    (void)on;
#endif
}

void SoftwareRasterizer::DrawSerial(const DrawList& list, PixelBuffer& target) {
    if (target.empty() || list.empty()) return;
    // Band by band, so that the rows being blended stay in the cache.
    thread_local BinnedList binned;
    Bin(list, target, 64, binned);
    const int bands = (target.height + binned.rows - 1) / binned.rows;
    for (int b = 0; b < bands; ++b) DrawBand(binned, b, target);
}

void SoftwareRasterizer::Draw(const DrawList& list, PixelBuffer& target) {
    if (target.empty() || list.empty()) return;
    const std::int64_t area = static_cast<std::int64_t>(target.width) * target.height;
    static const unsigned cores = std::thread::hardware_concurrency();  // glibc reads /sys on every call
    if (threadCount_ == 1 || area < kMinParallelPixels || cores < 2) {
        DrawSerial(list, target);
        return;
    }
    // About two bands per thread: enough to even out uneven bands.
    std::unique_lock lock(g_sharedPoolMutex, std::defer_lock);
    BandPool* pool = pool_.get();
    if (!pool) {
        lock.lock();
        pool = &SharedPool();
    }
    const int threads = pool->workerCount() + 1;
    const int rows = std::clamp((target.height + 2 * threads - 1) / (2 * threads), kRowsPerBand, 64);
    Bin(list, target, rows, binned_->list);
    const int bands = (target.height + rows - 1) / rows;
    const std::function<void(int)> job = [&](int band) { DrawBand(binned_->list, band, target); };
    pool->Run(bands, job);
}

} // namespace engine
