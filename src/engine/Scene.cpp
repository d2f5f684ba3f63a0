/*
 * Owns the object tree and drives the components in it. `Register` puts a component into the
 * update lists and `QueueStart` into the start queue; the Run methods walk those lists, and
 * `RunDestroys` carries out what `Destroy` queued. Leaving a list writes a null into the
 * component's slot, so the other indexes hold while a walk is running. The Quiet methods ask the
 * components how many steps or frames can be passed over, and the Coast methods hand them such a
 * count in one call.
 */
#include "engine/Scene.h"

#include <algorithm>

namespace engine {

Scene::Scene() = default;

// Runs in the destructor body, so the hooks it calls still find the scene's members alive.
Scene::~Scene() {
  Teardown();
}

void Scene::Teardown() {
  tearingDown = true;
  // Every hook that may reach another object runs while all objects still exist.
  for (auto& r : rootList) {
    Walk(*r, [](GameObject& o) {
      for (auto& c : o.componentList) {
        if (c->activeNow) {
          // Cleared before the hook, so code reached from `OnDisable` already sees this component
          // as inactive.
          c->activeNow = false;
          c->OnDisable();
        }
      }
    });
  }
  scheduler.Clear();
  for (auto& r : rootList) {
    Walk(*r, [](GameObject& o) {
      for (auto& c : o.componentList) {
        // Components that never awoke get no `OnDestroy`, and the flag set before the call
        // prevents a second one.
        if (c->awoken && !c->destroyed) {
          c->destroyed = true;
          c->OnDestroy();
        }
      }
    });
  }
  // Cleared again because the `OnDestroy` hooks may have scheduled new work since the first time.
  scheduler.Clear();
  updaters.clear();
  fixedUpdaters.clear();
  toldUpdateNeeds = toldFixedNeeds = 0;
  liveListsStale = askedListsStale = true;
  pendingStarts.clear();
  pendingDestroys.clear();
  // The objects go last, after the lists holding raw pointers to their components are empty.
  rootList.clear();
}

// Visits a parent before its children. The index loop allows `fn` to append children, which would
// invalidate iterators; those are visited too.
void Scene::Walk(GameObject& o, const std::function<void(GameObject&)>& fn) {
  fn(o);
  for (std::size_t i = 0; i < o.childList.size(); ++i) Walk(*o.childList[i], fn);
}

GameObject& Scene::CreateObject(const std::string& name, GameObject* parent) {
  auto obj = std::make_unique<GameObject>(*this, name);
  // Moving the unique_ptr into a list does not move the object, so this reference stays valid.
  GameObject& ref = *obj;
  if (parent) {
    ref.parentPtr = parent;
    ref.activeHierarchy = parent->activeHierarchy;
    parent->childList.push_back(std::move(obj));
  } else {
    rootList.push_back(std::move(obj));
  }
  return ref;
}

// Only queues the object. It stays in the tree until `RunDestroys`, but the searches below skip it
// from now on, and a second call does nothing.
void Scene::Destroy(GameObject& object) {
  if (object.destroyQueued) return;
  object.destroyQueued = true;
  pendingDestroys.push_back(&object);
}

void Scene::EndLoad() {
  // Must come before the walk, so that the components are refreshed with loading already over.
  loading = false;
  for (std::size_t i = 0; i < rootList.size(); ++i) {
    Walk(*rootList[i], [](GameObject& o) {
      for (std::size_t k = 0; k < o.componentList.size(); ++k) o.componentList[k]->RefreshActive();
    });
  }
}

GameObject* Scene::FindWithTag(const std::string& tag) const {
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

// Results come in tree order, and inactive objects are included.
std::vector<GameObject*> Scene::FindGameObjectsWithTag(const std::string& tag) const {
  std::vector<GameObject*> out;
  for (auto& r : rootList) {
    Walk(*r, [&](GameObject& o) {
      if (o.tag == tag && !o.destroyQueued) out.push_back(&o);
    });
  }
  return out;
}

std::vector<GameObject*> Scene::FindAllByName(const std::string& name) const {
  std::vector<GameObject*> out;
  for (auto& r : rootList) {
    Walk(*r, [&](GameObject& o) {
      if (o.name == name && !o.destroyQueued) out.push_back(&o);
    });
  }
  return out;
}

// For "A/B/C" each object named "A", at any depth, is asked for "B/C" until one has it; without a
// slash the first match by name is returned.
GameObject* Scene::Find(const std::string& pathOrName) const {
  auto slash = pathOrName.find('/');
  std::string head = pathOrName.substr(0, slash);
  for (GameObject* o : FindAllByName(head)) {
    if (slash == std::string::npos) return o;
    if (auto* found = o->Find(pathOrName.substr(slash + 1))) return found;
  }
  return nullptr;
}

void Scene::Register(Component& c) {
  if (c.wantsUpdate || c.wantsFixedUpdate) {
    liveListsStale = true;
    // The asked lists hold only components that do not tell their needs, so a telling one leaves
    // them valid.
    askedListsStale |= !c.tells;
  }
  if (c.wantsUpdate) {
    c.updateSlot = static_cast<int>(updaters.size());
    updaters.push_back(&c);
    ++liveUpdaters;
  }
  if (c.wantsFixedUpdate) {
    c.fixedSlot = static_cast<int>(fixedUpdaters.size());
    fixedUpdaters.push_back(&c);
    ++liveFixed;
  }
  // Comes after the slots are set, since `CountToldNeeds` uses them to choose the totals.
  if (c.tells && c.toldNeeds) CountToldNeeds(c, 1);
}

void Scene::CountToldNeeds(const Component& c, int delta) {
  // A delta of -1 becomes the largest size_t, and the unsigned addition wraps round to one less.
  if (c.updateSlot >= 0) toldUpdateNeeds += static_cast<std::size_t>(delta);
  if (c.fixedSlot >= 0) toldFixedNeeds += static_cast<std::size_t>(delta);
}

void Scene::Unregister(Component& c) {
  if (c.updateSlot >= 0 || c.fixedSlot >= 0) {
    liveListsStale = true;
    askedListsStale |= !c.tells;
  }
  // Must run while the slots are still set; after they are reset to -1 nothing would be
  // subtracted.
  if (c.tells && c.toldNeeds) CountToldNeeds(c, -1);
  if (c.updateSlot >= 0) {
    updaters[static_cast<std::size_t>(c.updateSlot)] = nullptr;
    c.updateSlot = -1;
    --liveUpdaters;
  }
  if (c.fixedSlot >= 0) {
    fixedUpdaters[static_cast<std::size_t>(c.fixedSlot)] = nullptr;
    c.fixedSlot = -1;
    --liveFixed;
  }
  if (c.startQueued) {
    // The remembered slot avoids a search; if it does not hold this component, the whole queue is
    // searched, so no pointer to it is left behind.
    if (c.startSlot < pendingStarts.size() && pendingStarts[c.startSlot] == &c)
      pendingStarts[c.startSlot] = nullptr;
    else
      std::replace(pendingStarts.begin(), pendingStarts.end(), &c,
                   static_cast<Component*>(nullptr));
    c.startQueued = false;
  }
}

void Scene::QueueStart(Component& c) {
  c.startQueued = true;
  c.startSlot = pendingStarts.size();
  pendingStarts.push_back(&c);
}

void Scene::RunStarts() {
  if (pendingStarts.empty()) return;
  // Stable, so equal orders start in the order they were queued. Null entries count as order 0.
  std::stable_sort(pendingStarts.begin(), pendingStarts.end(), [](Component* a, Component* b) {
    return (a ? a->executionOrder : 0) < (b ? b->executionOrder : 0);
  });
  // Sorting moved the entries, so the slots `Unregister` relies on are written anew.
  for (std::size_t i = 0; i < pendingStarts.size(); ++i) {
    if (pendingStarts[i]) pendingStarts[i]->startSlot = i;
  }
  // A Start may enable more components; they start in this same pass.
  for (std::size_t i = 0; i < pendingStarts.size(); ++i) {
    Component* c = pendingStarts[i];
    if (!c) continue;
    c->startQueued = false;
    if (!c->activeNow || c->started) continue;
    // Set before the call, so a component queued again from within its own Start is not started
    // twice.
    c->started = true;
    c->Start();
  }
  pendingStarts.clear();
}

void Scene::RunFixedUpdates() {
  // The size is fixed up front, so components registered during the walk wait for the next one;
  // those removed meanwhile read as null.
  std::size_t n = fixedUpdaters.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (Component* c = fixedUpdaters[i]; c && c->started) c->FixedUpdate();
  }
}

void Scene::RunUpdates() {
  std::size_t n = updaters.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (Component* c = updaters[i]; c && c->started) c->Update();
  }
}

void Scene::RunUpdatesThatNeedFrames() {
  if (toldUpdateNeeds == 0 && !AnyUpdateNeedsFrames()) return;
  std::size_t n = updaters.size();
  for (std::size_t i = 0; i < n; ++i) {
    Component* c = updaters[i];
    // Telling components are judged by their stored flag, the others are asked now, just before
    // their turn, so an earlier Update can change the answer.
    if (c && c->started && (c->tells ? c->toldNeeds : c->NeedsFrames())) c->Update();
  }
}

namespace {
bool Busy(const std::vector<Component*>& list) {
  return std::any_of(list.begin(), list.end(), [](const Component* c) { return c->NeedsFrames(); });
}
}  // namespace

// Const because it only rebuilds a cache: the components whose needs must be asked for, without
// holes.
void Scene::RefreshAskedLists() const {
  if (!askedListsStale) return;
  askedUpdateList.clear();
  askedFixedList.clear();
  for (Component* c : updaters) {
    if (c && !c->tells) askedUpdateList.push_back(c);
  }
  for (Component* c : fixedUpdaters) {
    if (c && !c->tells) askedFixedList.push_back(c);
  }
  askedListsStale = false;
}

// Cheapest test first: the told total answers without touching a component, and only then are the
// others asked one by one.
bool Scene::AnyUpdateNeedsFrames() const {
  if (toldUpdateNeeds > 0) return true;
  if (liveUpdaters == 0) return false;
  RefreshAskedLists();
  return Busy(askedUpdateList);
}

bool Scene::AnyFixedNeedsFrames() const {
  if (toldFixedNeeds > 0) return true;
  if (liveFixed == 0) return false;
  RefreshAskedLists();
  return Busy(askedFixedList);
}

void Scene::RefreshLiveLists() const {
  if (!liveListsStale) return;
  liveUpdateList.clear();
  liveFixedList.clear();
  for (Component* c : updaters) {
    if (c) liveUpdateList.push_back(c);
  }
  for (Component* c : fixedUpdaters) {
    if (c) liveFixedList.push_back(c);
  }
  liveListsStale = false;
}

// Narrows the limit from component to component: with limit 100 and answers 40 and then 25, the
// second is asked with 40 and the result is 25. Once it reaches 0, nobody else is asked.
long Scene::QuietFixedSteps(long limit, const FixedClock& clock) const {
  RefreshLiveLists();
  long quiet = limit;
  for (const Component* c : liveFixedList) {
    if (quiet > 0 && c->started && c->NeedsFrames())
      quiet = std::min(quiet, c->QuietFixedSteps(quiet, clock));
  }
  return quiet;
}

void Scene::CoastFixedSteps(long n, long frames, const FixedClock& clock) {
  RefreshLiveLists();
  for (Component* c : liveFixedList) {
    if (c->started && c->NeedsFrames()) c->CoastFixedSteps(n, frames, clock);
  }
}

long Scene::QuietFrames(float scaled, float unscaled, long limit) const {
  RefreshLiveLists();
  long quiet = limit;
  for (const Component* c : liveUpdateList) {
    if (quiet > 0 && c->NeedsFrames())
      quiet = c->started ? std::min(quiet, c->QuietFrames(scaled, unscaled, quiet)) : 0;
  }
  return quiet;
}

// Components that have not started or need no frames are left out, matching those `QuietFrames`
// asks for a count.
void Scene::CoastFrames(long n, float scaled, float unscaled) {
  RefreshLiveLists();
  for (Component* c : liveUpdateList) {
    if (c->started && c->NeedsFrames()) c->CoastFrames(n, scaled, unscaled);
  }
}

void Scene::BroadcastPause(bool paused) {
  // Index loops, because a pause hook may add objects or components.
  for (std::size_t i = 0; i < rootList.size(); ++i) {
    Walk(*rootList[i], [paused](GameObject& o) {
      for (std::size_t k = 0; k < o.componentList.size(); ++k) {
        Component& c = *o.componentList[k];
        if (c.activeNow) c.OnApplicationPause(paused);
      }
    });
  }
}

void Scene::RunDestroys() {
  // By index, so that objects a hook destroys are appended and handled in this same pass. All
  // these hooks run before the first object is erased.
  for (std::size_t i = 0; i < pendingDestroys.size(); ++i) {
    GameObject* o = pendingDestroys[i];
    o->SetActive(false);
    Walk(*o, [](GameObject& g) {
      for (auto& c : g.componentList) {
        if (c->awoken && !c->destroyed) {
          c->destroyed = true;
          c->OnDestroy();
        }
        // Components that never awoke are marked as well, though they got no `OnDestroy`.
        c->destroyed = true;
        c->StopAllSteps();
      }
    });
  }
  for (GameObject* o : pendingDestroys) {
    // A descendant of an object destroyed here goes with it.
    bool underQueued = false;
    for (GameObject* a = o->parentPtr; a; a = a->parentPtr) underQueued |= a->destroyQueued;
    if (underQueued) continue;
    auto& siblings = o->parentPtr ? o->parentPtr->childList : rootList;
    std::erase_if(siblings, [o](const std::unique_ptr<GameObject>& p) { return p.get() == o; });
  }
  pendingDestroys.clear();
  // Drop the holes that disabled components left in the walk lists.
  auto compact = [](std::vector<Component*>& list, std::size_t live, bool fixed) {
    // Compacts from 16 slots up when at least half are holes: 40 slots with 20 live are compacted,
    // with 21 they are left. Entries shift, so this must not run inside a walk over these lists.
    if (list.size() < 16 || list.size() < 2 * live) return;
    std::erase(list, nullptr);
    // `Unregister` clears by slot, so each one has to follow its component. The order is
    // unchanged, which keeps the cached live lists valid.
    for (std::size_t i = 0; i < list.size(); ++i) {
      (fixed ? list[i]->fixedSlot : list[i]->updateSlot) = static_cast<int>(i);
    }
  };
  compact(updaters, liveUpdaters, false);
  compact(fixedUpdaters, liveFixed, true);
}

}  // namespace engine
