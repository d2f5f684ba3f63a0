#pragma once

#include <string>

#include "services/Clipboard.h"

namespace brisquel {

/// The window's system clipboard, through SDL; used once the window is open.
class SdlClipboard final : public Clipboard {
 public:
  void SetText(const std::string& text) override;
  std::string GetText() const override;
};

}  // namespace brisquel
