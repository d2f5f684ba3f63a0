#include "board/PinFace.h"

#include <array>

#include "board/SeatColors.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shop/EquipmentManager.h"

namespace brisquel {

namespace {
// Measured on the designs as the generator draws them, in the order of "Pins/model1" to
// "Pins/model20". Designs with eyes of their own wear it as a small badge on the forehead.
constexpr std::array<PinFace::Place, 20> kFaces = {{
    {{50, 27}, 26},         // pawn: its head
    {{50, 44}, 30, 0.68f},  // checker: the inlay of its top, seen at a slant
    {{50, 18}, 18},         // meeple: its head
    {{50, 49}, 20},         // star
    {{50, 44}, 26},         // heart
    {{50, 48}, 28},         // gem: the table facet
    {{50, 46}, 30},         // hexagon: its well
    {{50, 48}, 26},         // marble
    {{50, 30}, 20},         // shield: above the chevron
    {{50, 38}, 26},         // map pin: its round window
    {{50, 46}, 28},         // button
    {{50, 16}, 14},         // skittle: its head
    {{50, 60}, 18},         // crown: the middle jewel
    {{50, 48}, 24},         // flower: its heart
    {{50, 50}, 30},         // pyramid: its apex
    {{50, 36}, 13},         // cat
    {{50, 25}, 14},         // ghost
    {{50, 29}, 11},         // robot
    {{50, 48}, 28},         // donut: its hole
    {{50, 32}, 18},         // rook: its tower
}};
// The cap fills this share of its picture; a soft shadow takes the rest.
constexpr float kCapShare = 0.92f;
// The seat's avatars are portraits: on their design they fill most of the pyramid.
constexpr float kPortraitDiameter = 40.0f;
}  // namespace

PinFace::Place PinFace::FaceOf(int design) {
  if (design < 0 || design >= static_cast<int>(kFaces.size())) return kFaces[0];
  return kFaces[static_cast<std::size_t>(design)];
}

void PinFace::ShowDesign(int design) {
  bool portrait = design == EquipmentManager::kAvatarPinDesign;
  Place face = FaceOf(design);
  if (portrait) face.diameter = kPortraitDiameter;
  auto& rt = engine::RectTransform::Of(gameObject());
  float w = face.diameter / kCapShare / 100.0f;
  // A portrait stays round; the cap is stretched with the figure it sits on.
  float height = portrait ? figureSize.x : figureSize.y;
  rt.sizeDelta = {w * figureSize.x, w * face.squash * height};
  rt.anchoredPosition =
      figureCentre + engine::Vec2{(face.centre.x - 50.0f) / 100.0f * figureSize.x,
                                  (50.0f - face.centre.y) / 100.0f * figureSize.y};
  if (auto* image = GetComponent<engine::Image>()) {
    image->color = portrait ? engine::Color{} : SeatTint(playerId);
  }
}

}  // namespace brisquel
