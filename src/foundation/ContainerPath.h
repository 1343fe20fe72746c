#pragma once
// The tables and lists an encoder is inside of. Entering one that is already on the path (a cycle) or
// going deeper than the codec's decoder accepts raises an EncodeError before anything of it is written.

#include <algorithm>
#include <string>
#include <vector>

#include "src/foundation/CodecError.h"

class ContainerPath {
public:
    ContainerPath(const char* codec, int maxNesting) : codec_(codec), maxNesting_(maxNesting) {}

    // Keeps a container on the path for its scope.
    class Entry {
    public:
        Entry(ContainerPath& path, const void* container, int depth) : path_(path) {
            if (depth >= path.maxNesting_)
                throw EncodeError(std::string(path.codec_) + ": nesting deeper than " + std::to_string(path.maxNesting_) +
                                  " levels");
            if (std::find(path.open_.begin(), path.open_.end(), container) != path.open_.end())
                throw EncodeError(std::string(path.codec_) + ": a table or list contains itself");
            path.open_.push_back(container);
        }
        ~Entry() { path_.open_.pop_back(); }
        Entry(const Entry&) = delete;
        Entry& operator=(const Entry&) = delete;

    private:
        ContainerPath& path_;
    };

    void clear() { open_.clear(); }

private:
    const char* codec_;
    int maxNesting_;
    std::vector<const void*> open_;
};
