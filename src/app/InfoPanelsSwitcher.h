#pragma once

#include <array>

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {
class RectTransform;
}

namespace brisquel {

/// Shows the rules text of the current language each time the rules panel opens: German,
/// French, Italian and Turkish have their own, every other language the default one. On the
/// rules panel.
class InfoPanelsSwitcher : public engine::Component {
 public:
  /// 0 the default, 1 German, 2 French, 3 Italian, 4 Turkish.
  std::array<engine::GameObject*, 5> content{};
  /// The scroll list's content; it takes the height of the text shown, so that the list scrolls
  /// exactly to that text's end.
  engine::RectTransform* scrollContent = nullptr;

  void OnEnable() override;

  /// The entry of `content` for a language index.
  static int ContentFor(int languageIndex);
};

}  // namespace brisquel
