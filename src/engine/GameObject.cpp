/*
 * World position, rotation and scale are computed on demand by recursion through the parents, with
 * nothing cached. Activity is the opposite: activeHierarchy is stored on each object and
 * RefreshHierarchy pushes changes down to components and children.
 */
#include "engine/GameObject.h"

#include <cmath>
#include <numbers>

#include "engine/Scene.h"

namespace engine {

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), scenePtr(&scene) {}

GameObject::~GameObject() = default;

// Scales, rotates, then translates. A local (3, 0) under a parent at (10, 0), turned 90 degrees
// and scaled by 2, becomes (6, 0), then (0, 6), then about (10, 6).
Vec2 GameObject::Position() const {
  if (!parentPtr) return localPosition;
  Vec2 s = parentPtr->LossyScale();
  Vec2 p{localPosition.x * s.x, localPosition.y * s.y};
  float rad = parentPtr->Rotation() * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(rad), sn = std::sin(rad);
  return parentPtr->Position() + Vec2{p.x * c - p.y * sn, p.x * sn + p.y * c};
}

// Undoes the steps of Position in reverse order, so the two must change together.
void GameObject::SetPosition(Vec2 world) {
  if (!parentPtr) {
    localPosition = world;
    return;
  }
  Vec2 d = world - parentPtr->Position();
  float rad = -parentPtr->Rotation() * std::numbers::pi_v<float> / 180.0f;
  float c = std::cos(rad), sn = std::sin(rad);
  Vec2 r{d.x * c - d.y * sn, d.x * sn + d.y * c};
  Vec2 s = parentPtr->LossyScale();
  // An axis with zero scale cannot be inverted; its local coordinate becomes 0 instead of a
  // division by zero.
  localPosition = {s.x != 0.0f ? r.x / s.x : 0.0f, s.y != 0.0f ? r.y / s.y : 0.0f};
}

float GameObject::Rotation() const {
  return localRotation + (parentPtr ? parentPtr->Rotation() : 0.0f);
}

Vec2 GameObject::LossyScale() const {
  if (!parentPtr) return localScale;
  Vec2 s = parentPtr->LossyScale();
  return {localScale.x * s.x, localScale.y * s.y};
}

std::string GameObject::Path() const {
  return parentPtr ? parentPtr->Path() + "/" + name : name;
}

void GameObject::SetActive(bool value) {
  if (active == value) return;
  active = value;
  RefreshHierarchy();
}

void GameObject::RefreshHierarchy() {
  bool now = active && (parentPtr ? parentPtr->activeHierarchy : true);
  if (now == activeHierarchy) return;
  // Must be stored before the walks below, because components and children read it to work out
  // their own state.
  activeHierarchy = now;
  // Index loops: a hook may add components or children while we walk.
  for (std::size_t i = 0; i < componentList.size(); ++i) componentList[i]->RefreshActive();
  for (std::size_t i = 0; i < childList.size(); ++i) childList[i]->RefreshHierarchy();
}

GameObject& GameObject::CreateChild(const std::string& childName) {
  return scenePtr->CreateObject(childName, this);
}

GameObject* GameObject::Find(const std::string& path) const {
  auto slash = path.find('/');
  std::string head = path.substr(0, slash);
  for (auto& c : childList) {
    if (c->name != head) continue;
    if (slash == std::string::npos) return c.get();
    // Siblings may share a name: when the rest of the path is not under this one, the search goes
    // on to the next.
    if (auto* found = c->Find(path.substr(slash + 1))) return found;
  }
  return nullptr;
}

void GameObject::AttachComponent(std::unique_ptr<Component> c, bool wantsUpdate, bool wantsFixed) {
  c->owner = this;
  c->wantsUpdate = wantsUpdate;
  c->wantsFixedUpdate = wantsFixed;
  Component* raw = c.get();
  componentList.push_back(std::move(c));
  // Comes last because it needs the owner and flags set and may run Awake and OnEnable at once. If
  // those hooks add components the list may reallocate, but `raw` still points to the same object.
  raw->RefreshActive();
}

}  // namespace engine
