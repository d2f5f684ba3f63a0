#pragma once

namespace brisquel {

/// Puts every process-wide field of the game back to its program-start value, as a new process
/// would have it. Used when a script relaunches the app in the same process, and by tests.
void ResetProcessState();

}  // namespace brisquel
