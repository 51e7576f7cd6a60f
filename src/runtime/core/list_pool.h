#pragma once

#include <vector>

namespace Runtime {

// Spare lists of one element type, so that a query that answers with a list allocates nothing once warm. A list that
// comes back is emptied and keeps its storage for the next caller. Main thread only.
//
//   auto cells = table->GetVisibleCells();
//   ...
//   ListPool<Handle<Cell>>::Release(std::move(cells));
template <class T>
class ListPool {
 public:
  // Empty, with the storage of a list given back earlier when there is one.
  static std::vector<T> Get() {
    auto& spares = Spares();
    if (spares.empty()) return {};
    std::vector<T> list = std::move(spares.back());
    spares.pop_back();
    return list;
  }

  static void Release(std::vector<T>&& list) {
    list.clear();
    // A list that never held anything is not worth keeping.
    if (list.capacity() > 0) Spares().push_back(std::move(list));
  }

  static size_t SpareCount() { return Spares().size(); }

 private:
  static std::vector<std::vector<T>>& Spares() {
    static std::vector<std::vector<T>> spares;
    return spares;
  }
};

// A list from the pool for the length of a scope, given back at its end.
//
//   PooledList<Handle<Component>> components;
//   components->assign(m_Components.begin(), m_Components.end());
template <class T>
class PooledList {
 public:
  PooledList() = default;
  PooledList(const PooledList&) = delete;
  ~PooledList() { ListPool<T>::Release(std::move(m_List)); }

  std::vector<T>& operator*() { return m_List; }
  std::vector<T>* operator->() { return &m_List; }

 private:
  std::vector<T> m_List = ListPool<T>::Get();
};

}  // namespace Runtime
