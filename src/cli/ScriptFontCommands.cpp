#include <string>

#include "cli/ScriptRunner.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/ui/Text.h"

namespace brisquel {

namespace {

// The window draws a text that has no font of its own in the first face of this chain.
constexpr const char* kDefaultFont = "Localization/Fonts/default";

}  // namespace

void ScriptRunner::RegisterFontCommands() {
  commands["font"] = {[this](auto& a, auto&) {
                        engine::GameObject* object = FindObject(a[0]);
                        auto* text = object->GetComponent<engine::Text>();
                        if (!text) throw ScriptError(a[0] + " holds no text");
                        engine::Handle<engine::Font> font = text->font;
                        if (!font) font = engine::Resources::LoadFont(kDefaultFont);
                        std::string file =
                            font ? font->file.filename().string() : std::string("none");
                        *outPtr << a[0] << ' ' << file << '\n';
                      },
                      1, 1, "font NAME", true};
}

}  // namespace brisquel
