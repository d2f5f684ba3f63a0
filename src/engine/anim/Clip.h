#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Resources.h"
#include "engine/anim/Ease.h"

namespace engine {

class GameObject;

/// A keyframe: a value at a time in seconds; `ease` shapes the way to the next key.
template <class T>
struct Key {
  float time = 0.0f;
  T value{};
  Ease ease = Ease::Linear;
};

/// An animation written in code: a duration, a loop flag, keyframed tracks and timed events.
/// A track drives one property of the animator's object (path "") or of a descendant named by a
/// path of names ("corner/avatar"); before its first key it holds the first value, after its last
/// key the last. Sprite tracks switch at their keys. Events call an operation registered by name
/// on the animator, or a function given directly; events past the duration fire at its end.
class Clip {
 public:
  enum class Property {
    LocalRotation,
    LocalScale,
    LocalPosition,
    AnchoredPosition,
    Color,
    Alpha,
    Sprite
  };

  struct Track {
    std::string path;
    Property property;
    std::vector<Key<std::array<float, 4>>> keys;
    std::vector<Key<Handle<engine::Sprite>>> sprites;
  };

  struct Event {
    float time;
    std::string operation;
    std::function<void()> call;
  };

  Clip() = default;
  explicit Clip(float durationSeconds, bool looping = false)
      : duration(durationSeconds), loop(looping) {}

  float duration = 1.0f;
  bool loop = false;

  /// GameObject::localRotation, degrees counter-clockwise; turns the long way when asked (0 to
  /// 360).
  Clip& Rotation(const std::string& path, const std::vector<Key<float>>& keys);
  Clip& Scale(const std::string& path, const std::vector<Key<Vec2>>& keys);
  Clip& Position(const std::string& path, const std::vector<Key<Vec2>>& keys);
  /// RectTransform::anchoredPosition.
  Clip& AnchoredPosition(const std::string& path, const std::vector<Key<Vec2>>& keys);
  /// Graphic::color, or only its alpha.
  Clip& GraphicColor(const std::string& path, const std::vector<Key<engine::Color>>& keys);
  Clip& GraphicAlpha(const std::string& path, const std::vector<Key<float>>& keys);
  /// Image::sprite; the image is marked for redraw at each switch.
  Clip& ImageSprite(const std::string& path, const std::vector<Key<Handle<engine::Sprite>>>& keys);

  Clip& AddEvent(float time, const std::string& operation);
  Clip& AddEvent(float time, std::function<void()> call);

  const std::vector<Track>& tracks() const { return trackList; }
  /// Sorted by time; events at the same time keep the order they were added in.
  const std::vector<Event>& events() const { return eventList; }

  /// Applies every track's value at `time` to `root` and its descendants; missing targets are
  /// skipped.
  void Sample(GameObject& root, float time) const;

 private:
  Clip& AddTrack(const std::string& path, Property property,
                 std::vector<Key<std::array<float, 4>>> keys);

  std::vector<Track> trackList;
  std::vector<Event> eventList;
};

}  // namespace engine
