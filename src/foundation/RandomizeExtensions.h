#pragma once
// Random reordering of arrays. Each call makes its own clock-seeded generator, so two calls within the
// same clock tick may give the same order.

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Random.h"

class RandomizeExtensions {
public:
    // Fisher-Yates in place: for i from the last index down to 1, swap i with a uniform j in 0..i.
    template <class T>
    static std::vector<T>& Shuffle(std::vector<T>& array) {
        engine::SystemRandom random;
        for (std::size_t i = array.size(); i-- > 1;) {
            const auto j = static_cast<std::size_t>(random.Next(static_cast<int>(i) + 1));
            std::swap(array[i], array[j]);
        }
        return array;
    }

    // A new array: every element gets a random non-negative key, then a stable sort by key.
    template <class T>
    static std::vector<T> RandomizeOrder(const std::vector<T>& array) {
        engine::SystemRandom random;
        std::vector<std::pair<int, std::size_t>> keyed;
        keyed.reserve(array.size());
        for (std::size_t i = 0; i < array.size(); ++i) keyed.emplace_back(random.Next(), i);
        std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<T> ordered;
        ordered.reserve(array.size());
        for (const auto& entry : keyed) ordered.push_back(array[entry.second]);
        return ordered;
    }

    // Swaps two elements.
    template <class T>
    static void Replace(std::vector<T>& array, int indexFirst, int indexLast) {
        std::swap(array.at(static_cast<std::size_t>(indexFirst)), array.at(static_cast<std::size_t>(indexLast)));
    }
};
