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

// Straight-alpha "over": colour = s·a + d·(1 − a), alpha = a + d.a·(1 − a).
inline void BlendAlpha(std::uint32_t& d, std::uint32_t s) {
    const std::uint32_t a = s >> 24;
    if (a == 0) return;
    if (a == 255) {
        d = s;
        return;
    }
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

enum class Tint { White, Constant, Varying };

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
};

inline int WrapCoord(std::int64_t fixed, int size) {
    int t = static_cast<int>(fixed >> 16) % size;
    return t < 0 ? t + size : t;
}

template <BlendMode B, bool Textured, Tint T, bool Repeat>
void Span(std::uint32_t* dst, int count, float xc, float yc, const TriangleSetup& s) {
    std::int64_t u = 0, v = 0, du = 0, dv = 0;
    if constexpr (Textured) {
        u = std::llround(s.u.At(xc, yc) * 65536.0f);
        v = std::llround(s.v.At(xc, yc) * 65536.0f);
        du = std::llround(s.u.dx * 65536.0f);
        dv = std::llround(s.v.dx * 65536.0f);
    }
    std::int32_t ch[4] = {}, dch[4] = {};
    if constexpr (T == Tint::Varying) {
        for (int i = 0; i < 4; ++i) {
            ch[i] = static_cast<std::int32_t>(std::lround(s.channel[i].At(xc, yc) * 65536.0f));
            dch[i] = static_cast<std::int32_t>(std::lround(s.channel[i].dx * 65536.0f));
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
        if constexpr (T == Tint::Constant) {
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

void DrawTriangle(const DrawVertex& a, const DrawVertex& b, const DrawVertex& c, const Texture* texture,
                  BlendMode blend, const PixelRect& clip, PixelBuffer& target) {
    const Vector2 p0 = a.position, p1 = b.position, p2 = c.position;
    const float minY = std::min({p0.y, p1.y, p2.y}), maxY = std::max({p0.y, p1.y, p2.y});
    int y0 = std::max(clip.y, static_cast<int>(std::ceil(minY - 0.5f)));
    int y1 = std::min(clip.y + clip.height, static_cast<int>(std::ceil(maxY - 0.5f)));
    if (y0 >= y1) return;
    const float minX = std::min({p0.x, p1.x, p2.x}), maxX = std::max({p0.x, p1.x, p2.x});
    if (std::ceil(maxX - 0.5f) <= clip.x || std::ceil(minX - 0.5f) >= clip.x + clip.width) return;
    const float area = (p1.x - p0.x) * (p2.y - p0.y) - (p2.x - p0.x) * (p1.y - p0.y);
    if (!(std::fabs(area) > 1e-6f)) return;   // also rejects NaN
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
    }
    Tint tint = Tint::Varying;
    if (a.color == b.color && a.color == c.color) {
        s.tint = Pack(a.color);
        tint = (s.tint == 0xFFFFFFFFu && textured) ? Tint::White : Tint::Constant;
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

    const Vector2 edge[3][2] = {{p0, p1}, {p1, p2}, {p2, p0}};
    const int clipX0 = clip.x, clipX1 = clip.x + clip.width;
    for (int y = y0; y < y1; ++y) {
        const float yc = static_cast<float>(y) + 0.5f;
        float xl = INFINITY, xr = -INFINITY;
        for (const auto& e : edge) {
            const float ya = e[0].y, yb = e[1].y;
            if (ya == yb) continue;
            const bool inside = ya < yb ? (yc >= ya && yc < yb) : (yc >= yb && yc < ya);
            if (!inside) continue;
            const float x = e[0].x + (yc - ya) * (e[1].x - e[0].x) / (yb - ya);
            xl = std::min(xl, x);
            xr = std::max(xr, x);
        }
        if (!(xl < xr)) continue;
        const int xs = std::max(clipX0, static_cast<int>(std::ceil(xl - 0.5f)));
        const int xe = std::min(clipX1, static_cast<int>(std::ceil(xr - 0.5f)));
        if (xs >= xe) continue;
        auto* row = reinterpret_cast<std::uint32_t*>(target.row(y));
        span(row + xs, xe - xs, static_cast<float>(xs) + 0.5f, yc, s);
    }
}

void DrawBand(const DrawList& list, PixelBuffer& target, int bandY0, int bandY1) {
    const PixelRect band{0, bandY0, target.width, bandY1 - bandY0};
    const auto vertices = list.vertices();
    const auto indices = list.indices();
    for (const DrawBatch& batch : list.batches()) {
        const PixelRect clip = batch.clipped ? band.Intersect(batch.clip) : band;
        if (clip.empty()) continue;
        const std::uint32_t end = batch.firstIndex + batch.indexCount;
        for (std::uint32_t i = batch.firstIndex; i + 2 < end; i += 3)
            DrawTriangle(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], batch.texture,
                         batch.blend, clip, target);
    }
}

constexpr int kRowsPerBand = 32;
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

SoftwareRasterizer::SoftwareRasterizer(int threadCount) {
    if (threadCount <= 0) threadCount = static_cast<int>(std::min(8u, std::max(1u, std::thread::hardware_concurrency())));
    if (threadCount > 1) pool_ = std::make_unique<BandPool>(threadCount - 1);
}

SoftwareRasterizer::~SoftwareRasterizer() = default;

void SoftwareRasterizer::DrawSerial(const DrawList& list, PixelBuffer& target) {
    if (target.empty() || list.empty()) return;
    DrawBand(list, target, 0, target.height);
}

void SoftwareRasterizer::Draw(const DrawList& list, PixelBuffer& target) {
    if (target.empty() || list.empty()) return;
    const std::int64_t area = static_cast<std::int64_t>(target.width) * target.height;
    if (!pool_ || area < kMinParallelPixels) {
        DrawBand(list, target, 0, target.height);
        return;
    }
    const int bands = (target.height + kRowsPerBand - 1) / kRowsPerBand;
    const std::function<void(int)> job = [&](int band) {
        const int y0 = band * kRowsPerBand;
        DrawBand(list, target, y0, std::min(target.height, y0 + kRowsPerBand));
    };
    pool_->Run(bands, job);
}

} // namespace engine
