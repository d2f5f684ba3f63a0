#pragma once

#include <string>

namespace brisquel {

/// The system clipboard, as far as the game uses it: the desktop share sheet puts its text there.
/// Used on the main thread only.
class Clipboard {
 public:
  virtual ~Clipboard() = default;
  virtual void SetText(const std::string& text) = 0;
  virtual std::string GetText() const = 0;
};

/// A clipboard of this process only: for scripts, tests and hosts without a system one.
class MemoryClipboard final : public Clipboard {
 public:
  void SetText(const std::string& value) override { text = value; }
  std::string GetText() const override { return text; }

 private:
  std::string text;
};

}  // namespace brisquel
