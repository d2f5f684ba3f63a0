#include "rules/Pin.h"

namespace brisquel {

void Pin::SetPinSprite(int) {}

}  // namespace brisquel
