#pragma once

#include "engine/Component.h"

namespace brisquel {

class GameManager;

/// The back key's action for one panel, chosen by the panel's tag ("PanelGame", "PanelMain" …).
/// Polls the key once a frame while its panel is shown.
class DismissDialog : public engine::Component {
 public:
  GameManager* gManager = nullptr;
  /// The push-message panel; the back key on the main menu does not ask to quit while it shows.
  engine::GameObject* panelPushMessage = nullptr;

  void Start() override;
  void Update() override;
  // Only a key release makes it act, and input always gets a frame of its own.
  DismissDialog() { TellsNeedsFrames(false); }
  bool NeedsFrames() const override { return false; }

  /// Runs the action of this panel's tag, as a back-key release does.
  void Dismiss();
};

}  // namespace brisquel
