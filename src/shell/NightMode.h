#pragma once
// Day and night of the menu scenery: every recolour tween of a switch joins one sequence, so
// the whole scene changes colour together.

#include "engine/tween/Tween.h"

class NightMode {
public:
    static inline engine::Sequence SequenceColor;
    static inline float TimeTransition = 0.5f;
};
