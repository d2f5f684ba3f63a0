#include "devtools/TakeScreenshot.h"

#include <filesystem>
#include <string>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/ui/InputField.h"

namespace brisquel {

void TakeScreenshot::Update() {
  if (!engine::Input::GetKeyDown(engine::KeyCode::Space)) return;
  // A space typed into a name is part of the name.
  if (engine::InputField::FocusedIn(scene())) return;
  std::string name = "Screenshot" + std::to_string(n) + ".png";
  const std::string& dir = engine::Application::persistentDataPath;
  std::string file = dir.empty() ? name : (std::filesystem::path(dir) / name).string();
  engine::Screen::CaptureScreenshot(file, 3);
  ++n;
}

}  // namespace brisquel
