#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Steps.h"

namespace engine {

/// The world: the root objects, the per-frame walk lists, the pending timed steps and the
/// objects waiting to be destroyed. While it is being built (`BeginLoad`/`EndLoad`) no hook runs,
/// so the builder can wire every reference first, as a scene file would.
class Scene {
 public:
  Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;
  ~Scene();

  GameObject& CreateObject(const std::string& name, GameObject* parent = nullptr);
  /// Destroys at the end of the frame.
  void Destroy(GameObject& object);

  void BeginLoad() { loading = true; }
  /// Runs Awake and OnEnable of every active component, in creation order.
  void EndLoad();
  bool Loading() const { return loading; }

  GameObject* FindWithTag(const std::string& tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) const;
  /// A root-relative path of names ("canvas/panelPlayers/playButton"), or a bare name found
  /// anywhere (the first in creation order).
  GameObject* Find(const std::string& pathOrName) const;
  std::vector<GameObject*> FindAllByName(const std::string& name) const;
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return rootList; }

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (auto& r : rootList) {
      if (auto* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  StepScheduler& steps() { return scheduler; }
  const StepScheduler& steps() const { return scheduler; }

  /// The frame phases; the order lives in Loop.cpp.
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  /// RunUpdates for only the components that need frames now.
  void RunUpdatesThatNeedFrames();
  void RunDestroys();
  void BroadcastPause(bool paused);

  /// True when an active component says it needs frames now.
  bool AnyNeedsFrames() const { return AnyUpdateNeedsFrames() || AnyFixedNeedsFrames(); }
  /// The same for the components walked in Update, and for those walked in the fixed steps.
  bool AnyUpdateNeedsFrames() const;
  bool AnyFixedNeedsFrames() const;
  /// The fewest quiet fixed steps (Component::QuietFixedSteps) of the components walked in the
  /// fixed steps that need frames, and running that many at once.
  long QuietFixedSteps(long limit, const FixedClock& clock) const;
  void CoastFixedSteps(long n, long frames, const FixedClock& clock);
  /// The same for the components walked in Update (Component::QuietFrames, CoastFrames).
  long QuietFrames(float scaled, float unscaled, long limit) const;
  void CoastFrames(long n, float scaled, float unscaled);
  /// Starts, destroys or activations waiting for the next frame.
  bool HasPendingWork() const { return !pendingStarts.empty() || !pendingDestroys.empty(); }

 private:
  friend class Component;
  friend class GameObject;

  void Register(Component& c);
  void Unregister(Component& c);
  /// Adds `delta` to the counts of told needs of the walk lists `c` is on.
  void CountToldNeeds(const Component& c, int delta);
  void QueueStart(Component& c);
  void Teardown();
  static void Walk(GameObject& o, const std::function<void(GameObject&)>& fn);

  std::vector<std::unique_ptr<GameObject>> rootList;
  std::vector<Component*> updaters;
  std::vector<Component*> fixedUpdaters;
  std::vector<Component*> pendingStarts;
  std::vector<GameObject*> pendingDestroys;
  std::size_t liveUpdaters = 0;
  std::size_t liveFixed = 0;
  // The components on each walk list that tell their need of frames and need them now.
  std::size_t toldUpdateNeeds = 0;
  std::size_t toldFixedNeeds = 0;
  // The walk lists without their holes, for the questions asked between frames, and apart the
  // members that are asked whether they need frames rather than tell it; each rebuilt after one of
  // its members comes or goes.
  mutable std::vector<Component*> liveUpdateList;
  mutable std::vector<Component*> liveFixedList;
  mutable std::vector<Component*> askedUpdateList;
  mutable std::vector<Component*> askedFixedList;
  mutable bool liveListsStale = true;
  mutable bool askedListsStale = true;
  void RefreshLiveLists() const;
  void RefreshAskedLists() const;
  bool loading = false;
  bool tearingDown = false;
  StepScheduler scheduler;
};

}  // namespace engine
