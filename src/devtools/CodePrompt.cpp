/*
 * Runs the code field and passes its outcome to the tap detector. SubmitCode and CancelCode close
 * the prompt in turn; with no detector it closes itself. The stars follow the field through its
 * change listener, and Open and Close refresh them by hand because they replace the text without a
 * notification.
 */
#include "devtools/CodePrompt.h"

#include <string>

#include "devtools/TapDetector.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"

namespace brisquel {

void CodePrompt::Awake() {
  if (!codeField) return;
  codeField->characterLimit = kMaxCodeLength;
  changedId = codeField->onValueChanged.AddListener([this](const std::string&) { ShowMask(); });
  // Enter in the field is OK; leaving it by a tap (on Cancel, say) is not.
  endEditId = codeField->onEndEdit.AddListener([this](const std::string&) {
    if (!closing && IsOpen() && engine::Input::GetKeyDown(engine::KeyCode::Return)) OkClicked();
  });
}

void CodePrompt::OnDestroy() {
  if (!codeField) return;
  codeField->onValueChanged.RemoveListener(changedId);
  codeField->onEndEdit.RemoveListener(endEditId);
}

void CodePrompt::Open() {
  gameObject().SetActive(true);
  if (!codeField) return;
  codeField->SetTextWithoutNotify("");
  ShowMask();
  codeField->ActivateInputField();
}

void CodePrompt::Close() {
  // Keeps an end-of-edit report raised while the object is being hidden from counting as another
  // OK.
  closing = true;
  gameObject().SetActive(false);
  closing = false;
  if (codeField) codeField->SetTextWithoutNotify("");
  ShowMask();
}

bool CodePrompt::IsOpen() const {
  return gameObject().activeInHierarchy();
}

bool CodePrompt::Holds(const engine::GameObject& object) const {
  for (const engine::GameObject* o = &object; o; o = o->parent()) {
    if (o == &gameObject()) return true;
  }
  return false;
}

void CodePrompt::OkClicked() {
  // Copied first, because closing the prompt empties the field.
  std::string code = codeField ? codeField->text() : std::string();
  if (detector) {
    detector->SubmitCode(code);
  } else {
    Close();
  }
}

void CodePrompt::CancelClicked() {
  if (detector) {
    detector->CancelCode();
  } else {
    Close();
  }
}

void CodePrompt::ShowMask() {
  if (!maskText) return;
  std::size_t characters = 0;
  if (codeField) {
    // Counts UTF-8 characters by skipping continuation bytes (10xxxxxx), so a two-byte "é" gets
    // one star.
    for (unsigned char c : codeField->text()) characters += (c & 0xC0) != 0x80;
  }
  maskText->text = std::string(characters, '*');
}

}  // namespace brisquel
