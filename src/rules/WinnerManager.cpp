#include "rules/WinnerManager.h"

namespace brisquel {

void WinnerManager::ResetWinners() {}

}  // namespace brisquel
