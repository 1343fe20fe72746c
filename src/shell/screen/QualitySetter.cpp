/*
 * Lowers the shared suffix in Awake, which runs before Start, so the log line shows the final
 * value.
 */
#include "src/shell/screen/QualitySetter.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Format.h"

void QualitySetter::Awake() {
    if (engine::SystemInfo::systemMemorySize() <= kLowMemoryMb) quality = "SD";
}

void QualitySetter::Start() {
    engine::Debug::Log(engine::Format("*** QualitySetter {0} {1} *** ", quality, engine::SystemInfo::systemMemorySize()));
}
