#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// The handler list of a widget (a button's onClick, a toggle's onValueChanged). Listeners run in
/// the order they were added; a listener may add or remove listeners while the event runs, which
/// takes effect from the next Invoke.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  /// Returns an id for RemoveListener.
  std::size_t AddListener(Listener listener) {
    entries.push_back({nextId, std::move(listener)});
    return nextId++;
  }
  void RemoveListener(std::size_t id) {
    std::erase_if(entries, [id](auto& e) { return e.id == id; });
  }
  void RemoveAllListeners() { entries.clear(); }
  std::size_t ListenerCount() const { return entries.size(); }

  void Invoke(Args... args) const {
    auto snapshot = entries;
    for (auto& e : snapshot) e.listener(args...);
  }

 private:
  struct Entry {
    std::size_t id;
    Listener listener;
  };
  std::vector<Entry> entries;
  std::size_t nextId = 1;
};

}  // namespace engine
