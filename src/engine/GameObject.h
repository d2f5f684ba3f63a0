#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class Scene;

/// A node of the scene: name, tag, parent and children, activation, a 2D transform in canvas
/// units and its components. Owned by its parent (or by the scene for a root).
class GameObject {
 public:
  GameObject(Scene& scene, std::string name);
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  std::string name;
  std::string tag;

  // Transform, relative to the parent. Rotation in degrees, counter-clockwise on screen.
  Vec2 localPosition;
  float localRotation = 0.0f;
  Vec2 localScale{1.0f, 1.0f};
  /// Drawing order among siblings; equal values keep creation order.
  int drawOrder = 0;

  Vec2 Position() const;
  void SetPosition(Vec2 world);
  float Rotation() const;
  Vec2 LossyScale() const;

  Scene& scene() const { return *scenePtr; }
  GameObject* parent() const { return parentPtr; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return childList; }
  /// The path of names from the root, "canvas/panelPlayers/playButton".
  std::string Path() const;

  bool activeSelf() const { return active; }
  bool activeInHierarchy() const { return activeHierarchy; }
  void SetActive(bool value);

  GameObject& CreateChild(const std::string& childName);
  /// A descendant by a path of names relative to this object ("panel/button").
  GameObject* Find(const std::string& path) const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  const std::vector<std::unique_ptr<Component>>& components() const { return componentList; }

 private:
  friend class Scene;
  void AttachComponent(std::unique_ptr<Component> c, bool wantsUpdate, bool wantsFixed);
  void RefreshHierarchy();

  Scene* scenePtr;
  GameObject* parentPtr = nullptr;
  std::vector<std::unique_ptr<GameObject>> childList;
  std::vector<std::unique_ptr<Component>> componentList;
  bool active = true;
  bool activeHierarchy = true;
  bool destroyQueued = false;
};

template <class T, class... Args>
T& GameObject::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>);
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T& ref = *c;
  AttachComponent(std::move(c), detail::OverridesUpdate<T>(), detail::OverridesFixedUpdate<T>());
  return ref;
}

template <class T>
T* GameObject::GetComponent() const {
  for (auto& c : componentList) {
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  }
  return nullptr;
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeHierarchy) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto& child : childList) {
    if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeHierarchy) return out;
  for (auto& c : componentList) {
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  for (auto& child : childList) {
    auto more = child->GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <class T>
T* Component::GetComponent() const {
  return owner->GetComponent<T>();
}

}  // namespace engine
