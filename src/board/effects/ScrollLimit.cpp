/*
 * Resets the content's anchored position to zero on enabling, dropping earlier scrolling.
 */
#include "board/effects/ScrollLimit.h"

#include "engine/ui/RectTransform.h"

namespace brisquel {

void ScrollLimit::OnEnable() {
  if (scrollRect) scrollRect->anchoredPosition = {0.0f, 0.0f};
}

}  // namespace brisquel
