/*
 * Walks a vector by index without owning it, so the vector must outlive the enumerator or its
 * Dispose call. The index begins one before the start, so MoveNext comes before the first Current.
 * Start 2 with count 5 visits 2, 3 and 4.
 */
#pragma once
// An enumerator over part of an array; the count bounds the index itself.

#include <vector>

namespace Game::Shapes::Engine::Collections {

template <class T>
class ArrayEnumerator {
public:
    ArrayEnumerator(const std::vector<T>* theArray, int theStartIndex, int theCount)
        : mIndex(theStartIndex - 1), mStartIndex(theStartIndex), mCount(theCount), mArray(theArray) {}
    bool MoveNext() {
        if (!mArray) return false;
        ++mIndex;
        return mIndex < mCount;
    }
    // Outside the range or after Dispose, yields a default T.
    T Current() const {
        if (mArray && mIndex >= 0 && mIndex < mCount && mIndex < static_cast<int>(mArray->size()))
            return (*mArray)[static_cast<std::size_t>(mIndex)];
        return T();
    }
    int Index() const { return mIndex; }
    void Reset() { mIndex = mStartIndex - 1; }
    void Dispose() { mArray = nullptr; }

private:
    int mIndex;
    int mStartIndex;
    int mCount;
    const std::vector<T>* mArray;
};

} // namespace Game::Shapes::Engine::Collections
