#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/Component.h"

namespace engine {
class Image;
}

namespace brisquel {

/// The language picker's flags: loads the 40 flag pictures when the picker is shown and releases
/// them, picture by picture, when it is hidden, so that they take memory only while the picker is
/// open. Lives on the picker panel; the scene hands it the images of the 40 flag buttons.
class PanelFlagsUnloader : public engine::Component {
 public:
  static constexpr int kFlagCount = 40;
  static constexpr const char* kFlagsPath = "Sprites/Flags/";
  /// The tag of the picker's flag buttons.
  static constexpr const char* kFlagTag = "Flag";

  PanelFlagsUnloader() = default;
  /// `flags` are the images of buttons 1 to 40 in order (flag1 to flag40); one that is missing
  /// or null leaves its slot empty.
  explicit PanelFlagsUnloader(const std::vector<engine::Image*>& flags);

  /// flag1 to flag40.
  std::array<engine::Image*, kFlagCount> flags{};

  void OnEnable() override;
  void OnDisable() override;

  /// The resource path of slot `slot` (0 to 39): the flag of language `slot`, "uk" past the 36
  /// languages.
  static std::string FlagPath(int slot);
  /// How many of the slots show a picture now.
  int FlagsLoaded() const;

 private:
  static void Release(engine::Image* image);
};

}  // namespace brisquel
