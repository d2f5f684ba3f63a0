#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

/// A scroll view: moves `content` inside `viewport` (its own rectangle when null). The normalized
/// position is 0 to 1 on each axis: x 0 shows the content's left edge, y 1 its top edge, as in
/// players' toolkits. Positions are clamped so the content never leaves a gap; on an axis where
/// the content fits, the position reads 0. onValueChanged fires when the content moves.
class ScrollRect : public Component {
 public:
  RectTransform* content = nullptr;
  RectTransform* viewport = nullptr;
  bool horizontal = true;
  bool vertical = true;
  UiEvent<Vec2> onValueChanged;

  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float x);
  void SetVerticalNormalizedPosition(float y);
  /// Moves the content by `delta` canvas units, as a drag would, within the limits.
  void ScrollBy(Vec2 delta);

  void Awake() override;

 private:
  struct Bounds {
    Vec2 viewMin, viewSize, contentMin, contentSize;
  };
  bool Measure(Bounds& out) const;
  RectTransform* View() const;
  void MoveContent(Vec2 delta);
};

}  // namespace engine
