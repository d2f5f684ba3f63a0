#include <string>
#include <utility>

#include "app/GameManager.h"
#include "app/MatchJournal.h"
#include "cli/ScriptRunner.h"
#include "engine/GameObject.h"

namespace brisquel {

// `tap resume yes|no` answers the offer of an unfinished match through its buttons; every other
// form of `tap` goes on to the command as it was.
void ScriptRunner::RegisterResumeCommands() {
  Command tap = commands["tap"];
  commands["tap"] = {[this, run = std::move(tap.run)](auto& a, auto& rest) {
                       if (a[0] != "resume") return run(a, rest);
                       if (a.size() != 2 || (a[1] != "yes" && a[1] != "no")) {
                         throw ScriptError("usage: tap resume yes|no");
                       }
                       App& running = Started();
                       engine::GameObject* button = nullptr;
                       for (engine::GameObject* o : running.GetScene().FindAllByName(
                                a[1] == "yes" ? "ResumeYes" : "ResumeNo")) {
                         button = o;
                       }
                       if (!button) throw ScriptError("no object for resume " + a[1]);
                       Tap("tap resume " + a[1], *button);
                     },
                     tap.minArgs, tap.maxArgs,
                     "tap NAME | tap die N | tap pin N K | tap flag N | tap resume yes|no"};
}

}  // namespace brisquel
