/*
 * Holds the same hooks for the scene-bound engine: a TweenUi already on the host is reused, and
 * missing targets are logged through NDebug.
 */
#include "src/shell/tween/TweenUiSecond.h"

#include "engine/core/GameObject.h"
#include "src/foundation/NDebug.h"

engine::Behaviour* TweenUiTraits::AttachHost(engine::GameObject* host) { return host->GetOrAddComponent<TweenUi>(); }

void TweenUiTraits::LogTargetMissing(const char* kind) { NDebug::Log(std::string("target is null on ") + kind); }
