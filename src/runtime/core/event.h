#pragma once

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

#include "runtime/core/callback.h"

namespace Runtime {

namespace Console {
void Exception(const std::exception& error);
}

// A list of handlers, called in the order they were added. A handler may do anything to the event, even destroy it:
// one added during a raise waits for the next, one removed during a raise is not called. Raising does not allocate.
template <class... Parameters>
class Event {
 public:
  using Handler = Callback<void(Parameters...)>;

  Event() = default;
  Event(Event&&) = default;
  Event& operator=(Event&&) = default;

  void Add(Handler handler) {
    if (!handler) return;
    auto entries = Surviving();
    entries->push_back(std::make_shared<Handler>(std::move(handler)));
    m_Entries = std::move(entries);
  }

  // Removes the latest addition of that handler, and answers whether there was one.
  bool Remove(const Handler& handler) {
    Handler* entry = FindLatest(handler);
    if (!entry) return false;
    *entry = nullptr;
    m_Entries = Surviving();
    return true;
  }

  template <class Predicate>
  void RemoveIf(Predicate unwanted) {
    if (const auto entries = m_Entries) {
      for (const auto& entry : *entries) {
        if (unwanted(*entry)) *entry = nullptr;
      }
      m_Entries = Surviving();
    }
  }

  void Clear() {
    RemoveIf([](const Handler&) { return true; });
  }

  bool Contains(const Handler& handler) const { return FindLatest(handler) != nullptr; }
  size_t Count() const {
    return m_Entries ? std::ranges::count_if(*m_Entries, [](const auto& entry) { return bool(*entry); }) : 0;
  }

  // An error in a handler ends the raise and reaches the caller.
  void Raise(Parameters... arguments) const {
    if (const auto entries = m_Entries) {
      for (const auto& entry : *entries) (*entry)(arguments...);
    }
  }

  // An error in a handler goes to the console, and the other handlers still run.
  void RaiseGuarded(Parameters... arguments) const {
    if (const auto entries = m_Entries) {
      for (const auto& entry : *entries) {
        try {
          (*entry)(arguments...);
        } catch (const std::exception& error) {
          Console::Exception(error);
        }
      }
    }
  }

 private:
  // Replaced on every change, never edited, so that a raise walks the list it started with.
  using Entries = std::vector<std::shared_ptr<Handler>>;

  std::shared_ptr<Entries> Surviving() const {
    auto entries = m_Entries ? std::make_shared<Entries>(*m_Entries) : std::make_shared<Entries>();
    std::erase_if(*entries, [](const auto& entry) { return !*entry; });
    return entries;
  }

  Handler* FindLatest(const Handler& handler) const {
    for (size_t i = m_Entries && handler ? m_Entries->size() : 0; i-- > 0;) {
      if (*(*m_Entries)[i] == handler) return (*m_Entries)[i].get();
    }
    return nullptr;
  }

  std::shared_ptr<const Entries> m_Entries;
};

}  // namespace Runtime
