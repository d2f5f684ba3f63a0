/*
 * Builds keyframed tracks and timed events, and writes the tracks' values at a given time to game
 * objects. The builder methods widen numeric keys to four floats, so that those tracks share one
 * path for sorting and blending; sprite tracks keep their own key list and switch instead. Sample
 * finds the target of each track and applies the value there. Sampling relies on key lists that
 * are sorted and not empty, which the builders ensure by sorting them and dropping a track without
 * keys.
 */
#include "engine/anim/Clip.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
using Values = std::array<float, 4>;

// Stable, so keys at the same time keep their given order. Two keys at 1 s make a jump: the way
// there ends at the first one's value, and the second one's value holds from 1 s on.
template <class T>
void SortByTime(std::vector<T>& v) {
  std::stable_sort(v.begin(), v.end(), [](const T& a, const T& b) { return a.time < b.time; });
}

template <class T, class Fn>
std::vector<Key<Values>> Widen(const std::vector<Key<T>>& keys, Fn&& toValues) {
  std::vector<Key<Values>> out;
  out.reserve(keys.size());
  for (auto& k : keys) out.push_back({k.time, toValues(k.value), k.ease});
  return out;
}

// The first key after `time`; keys are sorted.
template <class K>
auto NextKey(const std::vector<K>& keys, float time) {
  // A key exactly at `time` counts as passed: with keys at 0, 1 and 2, time 1 gives the key at 2.
  return std::upper_bound(keys.begin(), keys.end(), time,
                          [](float t, const K& k) { return t < k.time; });
}

Values SampleValues(const std::vector<Key<Values>>& keys, float time) {
  auto next = NextKey(keys, time);
  // Needs at least one key, since front and back are read without a check.
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;
  auto prev = next - 1;
  float span = next->time - prev->time;
  // The earlier key's ease shapes the segment. From value 10 at 1 s to 20 at 3 s, linear, time 2.5
  // gives u = 0.75 and the value 17.5.
  float u = ApplyEase(prev->ease, span > 0.0f ? (time - prev->time) / span : 1.0f);
  Values out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = prev->value[i] + (next->value[i] - prev->value[i]) * u;
  }
  return out;
}

// Holds the last key passed, or the first key before any is reached; `ease` plays no part.
Handle<Sprite> SampleSprite(const std::vector<Key<Handle<Sprite>>>& keys, float time) {
  auto next = NextKey(keys, time);
  return next == keys.begin() ? keys.front().value : (next - 1)->value;
}

void ApplySprite(GameObject& target, const Handle<Sprite>& sprite) {
  auto* image = target.GetComponent<Image>();
  // Sampling runs again and again with the same sprite; comparing first keeps the image from being
  // marked dirty when nothing switched.
  if (!image || image->sprite == sprite) return;
  image->sprite = sprite;
  image->SetAllDirty();
}

// Reads only as many of the four floats as the property needs. A target without the RectTransform
// or Graphic that the property belongs to is left as it is.
void ApplyValues(GameObject& target, Clip::Property property, const Values& v) {
  switch (property) {
    case Clip::Property::LocalRotation:
      target.localRotation = v[0];
      break;
    case Clip::Property::LocalScale:
      target.localScale = {v[0], v[1]};
      break;
    case Clip::Property::LocalPosition:
      target.localPosition = {v[0], v[1]};
      break;
    case Clip::Property::AnchoredPosition:
      if (auto* rt = target.GetComponent<RectTransform>()) rt->anchoredPosition = {v[0], v[1]};
      break;
    case Clip::Property::Color:
      if (auto* g = target.GetComponent<Graphic>()) g->color = {v[0], v[1], v[2], v[3]};
      break;
    case Clip::Property::Alpha:
      if (auto* g = target.GetComponent<Graphic>()) g->color.a = v[0];
      break;
    // Sample sends sprite tracks to ApplySprite, so nothing is left to do here.
    case Clip::Property::Sprite:
      break;
  }
}
}  // namespace

Clip& Clip::AddTrack(const std::string& path, Property property, std::vector<Key<Values>> keys) {
  // A track without keys would make SampleValues read the front of an empty list.
  if (keys.empty()) return *this;
  SortByTime(keys);
  trackList.push_back({path, property, std::move(keys), {}});
  return *this;
}

// Degrees are blended as plain numbers, so keys of 350 and 10 turn back through 180 rather than
// across 0.
Clip& Clip::Rotation(const std::string& path, const std::vector<Key<float>>& keys) {
  return AddTrack(path, Property::LocalRotation, Widen(keys, [](float r) {
                    return Values{r, 0.0f, 0.0f, 0.0f};
                  }));
}

Clip& Clip::Scale(const std::string& path, const std::vector<Key<Vec2>>& keys) {
  return AddTrack(path, Property::LocalScale, Widen(keys, [](Vec2 s) {
                    return Values{s.x, s.y, 0.0f, 0.0f};
                  }));
}

Clip& Clip::Position(const std::string& path, const std::vector<Key<Vec2>>& keys) {
  return AddTrack(path, Property::LocalPosition, Widen(keys, [](Vec2 p) {
                    return Values{p.x, p.y, 0.0f, 0.0f};
                  }));
}

Clip& Clip::AnchoredPosition(const std::string& path, const std::vector<Key<Vec2>>& keys) {
  return AddTrack(path, Property::AnchoredPosition, Widen(keys, [](Vec2 p) {
                    return Values{p.x, p.y, 0.0f, 0.0f};
                  }));
}

// Writes alpha too; a GraphicAlpha track for the same target has to be added later to have its
// alpha kept.
Clip& Clip::GraphicColor(const std::string& path, const std::vector<Key<engine::Color>>& keys) {
  return AddTrack(path, Property::Color, Widen(keys, [](engine::Color c) {
                    return Values{c.r, c.g, c.b, c.a};
                  }));
}

Clip& Clip::GraphicAlpha(const std::string& path, const std::vector<Key<float>>& keys) {
  return AddTrack(path, Property::Alpha, Widen(keys, [](float a) {
                    return Values{a, 0.0f, 0.0f, 0.0f};
                  }));
}

Clip& Clip::ImageSprite(const std::string& path,
                        const std::vector<Key<Handle<engine::Sprite>>>& keys) {
  if (keys.empty()) return *this;
  // Handles cannot be blended as floats, so `keys` stays empty and the property tells Sample which
  // list to read.
  Track t{path, Property::Sprite, {}, keys};
  SortByTime(t.sprites);
  trackList.push_back(std::move(t));
  return *this;
}

Clip& Clip::AddEvent(float time, const std::string& operation) {
  eventList.push_back({time, operation, nullptr});
  // Sorted after each addition, because FireEvents calls events in list order.
  SortByTime(eventList);
  return *this;
}

Clip& Clip::AddEvent(float time, std::function<void()> call) {
  // Animator::Call tries the function before it looks up an operation name.
  eventList.push_back({time, {}, std::move(call)});
  SortByTime(eventList);
  return *this;
}

void Clip::Sample(GameObject& root, float time) const {
  // Tracks apply in the order they were added, so the last one wins where two drive the same
  // property. Targets are looked up by path at each call and no pointer to them is kept.
  for (auto& track : trackList) {
    GameObject* target = track.path.empty() ? &root : root.Find(track.path);
    if (!target) continue;
    if (track.property == Property::Sprite) {
      ApplySprite(*target, SampleSprite(track.sprites, time));
    } else {
      ApplyValues(*target, track.property, SampleValues(track.keys, time));
    }
  }
}

}  // namespace engine
