#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace brisquel {

/// One event of the bus: an ordered invocation list of handlers bound to their owners. Subscribe
/// and unsubscribe replace the list as a whole by compare-and-replace, so overlapping changes lose
/// nothing; a raise works on the list it read once.
template <class... Args>
class EventSlot {
 public:
  struct Handler {
    const void* owner = nullptr;
    const void* method = nullptr;
    std::function<void(Args...)> fn;
    bool operator==(const Handler& o) const { return owner == o.owner && method == o.method; }
  };
  using List = std::vector<Handler>;

  EventSlot() = default;
  EventSlot(const EventSlot&) = delete;
  EventSlot& operator=(const EventSlot&) = delete;

  void Subscribe(Handler h) {
    Replace([&h](const List* cur) {
      // Room for the new handler from the start: the copy is made once, never grown.
      auto next = std::make_shared<List>();
      next->reserve((cur ? cur->size() : 0) + 1);
      if (cur) next->assign(cur->begin(), cur->end());
      next->push_back(h);
      return next;
    });
  }

  /// Removes the last entry equal to `h`; nothing changes when there is none.
  void Unsubscribe(const Handler& h) {
    Replace([&h](const List* cur) -> std::shared_ptr<List> {
      if (!cur) return nullptr;
      auto last = std::find(cur->rbegin(), cur->rend(), h);
      auto gone = last == cur->rend() ? cur->end() : std::next(last).base();
      if (gone != cur->end() && cur->size() == 1) return nullptr;
      // The list without it, copied once.
      auto next = std::make_shared<List>();
      next->reserve(cur->size());
      next->insert(next->end(), cur->begin(), gone);
      if (gone != cur->end()) next->insert(next->end(), std::next(gone), cur->end());
      return next;
    });
  }

  void operator+=(Handler h) { Subscribe(std::move(h)); }
  void operator-=(const Handler& h) { Unsubscribe(h); }

  void Raise(Args... args) const {
    auto snapshot = slot.load();
    if (!snapshot) return;
    for (const auto& h : *snapshot) h.fn(args...);
  }

  std::size_t Count() const {
    auto s = slot.load();
    return s ? s->size() : 0;
  }
  bool Empty() const { return Count() == 0; }
  void Clear() { slot.store(nullptr); }

 private:
  template <class Make>
  void Replace(Make make) {
    auto cur = slot.load();
    while (true) {
      std::shared_ptr<const List> next = make(cur.get());
      if (slot.compare_exchange_weak(cur, next)) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> slot;
};

namespace detail {
template <auto Method>
struct MethodTag {
  static inline const char id = 0;
};

template <class M>
struct MethodTraits;
template <class C, class... A>
struct MethodTraits<void (C::*)(A...)> {
  using Slot = EventSlot<A...>;
};
}  // namespace detail

/// A handler for `Method` of `owner`; two made for the same owner and method are equal, so a
/// newly made one unsubscribes an earlier subscription.
template <auto Method, class T>
auto Bind(T* owner) -> typename detail::MethodTraits<decltype(Method)>::Slot::Handler {
  using Handler = typename detail::MethodTraits<decltype(Method)>::Slot::Handler;
  return Handler{owner, &detail::MethodTag<Method>::id,
                 [owner](auto... a) { (owner->*Method)(a...); }};
}

}  // namespace brisquel
