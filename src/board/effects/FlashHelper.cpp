/*
 * Hides the overlay through its alpha alone, leaving its sprite set.
 */
#include "board/effects/FlashHelper.h"

#include "engine/ui/Image.h"

namespace brisquel {

void FlashHelper::OnEnable() {
  if (flashImage) flashImage->color = {1.0f, 1.0f, 1.0f, 0.0f};
}

}  // namespace brisquel
