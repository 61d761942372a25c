// What a headless run adds to the session: the end of the key script waits
// until the first chart (of start-up or of a restart) is complete, so that a
// short script, or none, still gives the whole chart, grid and title included.
#pragma once

#include "control/program.h"
#include "platform/headless_backend.h"

namespace caelomap {

inline void holdScriptEndForFirstChart(HeadlessBackend& backend, const Program& p) {
    backend.holdEndWhile([&p] { return p.state.firstPass == 1; });
}

}  // namespace caelomap
