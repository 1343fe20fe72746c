#pragma once
// Float comparison with a tolerance, and readable copies of textures.

namespace engine {
class Texture;
class Texture2D;
}

class Extensions {
public:
    // True when self lies within number - epsilon to number + epsilon, both ends included.
    static bool isNearlyEqual(float self, float number, float epsilon) {
        return self >= number - epsilon && self <= number + epsilon;
    }

    // A readable copy, named "Extensions_readableText", of a texture that may be compressed or unreadable:
    // drawn into a temporary render target and read back.
    static engine::Texture2D* DeCompress(const engine::Texture* source);
};
