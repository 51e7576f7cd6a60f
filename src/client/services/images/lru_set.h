#pragma once

#include <list>
#include <optional>
#include <ranges>
#include <unordered_map>

namespace Engine {

// Keys in the order of their last use, the newest first. Every operation takes constant time. It never enforces its
// capacity: its owner trims it.
template <class Key>
class LruSet {
 public:
  // Below 2 gives 1.
  explicit LruSet(int capacity) : m_Capacity(capacity < 2 ? 1 : capacity) {}

  int Capacity() const { return m_Capacity; }
  int Count() const { return static_cast<int>(m_Nodes.size()); }
  bool Contains(const Key& key) const { return m_Nodes.contains(key); }

  // A key that is there already keeps its place.
  void Add(const Key& key) {
    if (Contains(key)) return;
    m_Order.push_front(key);
    m_Nodes.emplace(key, m_Order.begin());
  }

  bool Remove(const Key& key) {
    const auto node = m_Nodes.find(key);
    if (node == m_Nodes.end()) return false;
    m_Order.erase(node->second);
    m_Nodes.erase(node);
    return true;
  }

  // Makes a present key the newest.
  void Touch(const Key& key) {
    const auto node = m_Nodes.find(key);
    if (node != m_Nodes.end() && node->second != m_Order.begin()) {
      m_Order.splice(m_Order.begin(), m_Order, node->second);
    }
  }

  std::optional<Key> TryRemoveOldest() {
    if (m_Order.empty()) return std::nullopt;
    Key oldest = std::move(m_Order.back());
    m_Nodes.erase(oldest);
    m_Order.pop_back();
    return oldest;
  }

  void Clear() {
    m_Nodes.clear();
    m_Order.clear();
  }

  // From the newest to the oldest, read as it is walked.
  auto KeysInOrder() const { return std::views::all(m_Order); }

 private:
  std::unordered_map<Key, typename std::list<Key>::iterator> m_Nodes;
  std::list<Key> m_Order;
  int m_Capacity;
};

}  // namespace Engine
