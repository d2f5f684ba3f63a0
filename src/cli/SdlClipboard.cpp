/*
 * Moves text to and from the system clipboard through SDL, copying what SDL allocated before
 * freeing it and logging a failed write.
 */
#include "cli/SdlClipboard.h"

#include <SDL.h>

#include "engine/Log.h"

namespace brisquel {

void SdlClipboard::SetText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) != 0) {
    engine::Log::Error(std::string("Clipboard not set: ") + SDL_GetError());
  }
}

std::string SdlClipboard::GetText() const {
  char* text = SDL_GetClipboardText();
  if (!text) return {};
  std::string copy(text);
  SDL_free(text);
  return copy;
}

}  // namespace brisquel
