/*
 * Holds the traits' two hooks out of line, since AttachHost needs the complete TweenUI, declared
 * after its traits.
 */
#include "src/shell/tween/TweenUI.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"

engine::Behaviour* TweenUITraits::AttachHost(engine::GameObject* host) { return host->GetOrAddComponent<TweenUI>(); }

void TweenUITraits::LogTargetMissing(const char* kind) { engine::Debug::Log(std::string("target is null on ") + kind); }
