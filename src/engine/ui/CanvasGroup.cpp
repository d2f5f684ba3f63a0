/*
 * Walks from an object up through its parents and folds the enabled groups it meets into one
 * value: a product for alpha, a logical and for the flags.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

namespace engine {

namespace {
template <class Fn>
void ForEachGroup(const GameObject& object, Fn&& fn) {
  for (const GameObject* o = &object; o; o = o->parent()) {
    // Goes through the components one by one so that several groups on one object all count.
    for (auto& c : o->components()) {
      auto* g = dynamic_cast<const CanvasGroup*>(c.get());
      if (g && g->enabled()) fn(*g);
    }
  }
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
  float a = 1.0f;
  ForEachGroup(object, [&](const CanvasGroup& g) { a *= g.alpha; });
  return a;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.interactable; });
  return ok;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  bool ok = true;
  ForEachGroup(object, [&](const CanvasGroup& g) { ok = ok && g.blocksRaycasts; });
  return ok;
}

}  // namespace engine
