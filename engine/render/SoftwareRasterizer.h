#pragma once
// Draws a DrawList into CPU pixels: affine textured triangles with point sampling, clipped to the
// target, the batch's clip rectangle and horizontal bands that worker threads fill in parallel. The
// result is the same for any number of threads (each pixel is written by one band, in list order).

#include <memory>

#include "engine/render/DrawList.h"
#include "engine/render/PixelBuffer.h"

namespace engine {

class SoftwareRasterizer {
public:
    // threadCount 0 shares one process-wide set of workers sized to the hardware; 1 draws on the
    // calling thread only; more makes this rasteriser its own workers.
    explicit SoftwareRasterizer(int threadCount = 0);
    ~SoftwareRasterizer();
    SoftwareRasterizer(const SoftwareRasterizer&) = delete;
    SoftwareRasterizer& operator=(const SoftwareRasterizer&) = delete;

    void Draw(const DrawList& list, PixelBuffer& target);

    // Draws on the calling thread; for callers that already run in parallel or draw tiny targets.
    static void DrawSerial(const DrawList& list, PixelBuffer& target);

    // Vector inner loops are used where the CPU has them; off forces the scalar reference path
    // (they give identical pixels; tests compare the two).
    static void UseVectorPaths(bool on);

private:
    class BandPool;
    static BandPool& SharedPool();
    struct Binned;
    int threadCount_ = 0;
    std::unique_ptr<BandPool> pool_;
    std::unique_ptr<Binned> binned_;   // reused between draws
};

} // namespace engine
