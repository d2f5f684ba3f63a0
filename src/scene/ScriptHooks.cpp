#include "scene/ScriptHooks.h"

namespace brisquel {

// The match scene comes with the rules; until then there is nothing to tap and nothing pending.
engine::GameObject* DieObject(engine::Scene&, int) {
  return nullptr;
}

engine::GameObject* PinObject(engine::Scene&, int, int) {
  return nullptr;
}

bool MatchSettled(const engine::Scene&) {
  return true;
}

}  // namespace brisquel
