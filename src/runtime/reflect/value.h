#pragma once

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "runtime/lua/reference.h"
#include "runtime/reflect/instance.h"

namespace Runtime {

// User data of any kind, as it travels between the host and the scripts. A Lua number arrives as int64 or double; a
// table or function arrives as a reference and keeps its identity.
class Value {
 public:
  using Array = std::vector<Value>;
  using Variant =
      std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, Array, Instance, Lua::Reference>;

  Value() = default;
  Value(std::nullptr_t) {}
  Value(std::same_as<bool> auto flag) : m_Content(flag) {}
  Value(int32_t number) : m_Content(number) {}
  Value(int64_t number) : m_Content(number) {}
  Value(float number) : m_Content(number) {}
  Value(double number) : m_Content(number) {}
  Value(std::string text) : m_Content(std::move(text)) {}
  Value(std::string_view text) : Value(std::string(text)) {}
  Value(const char* text) : Value(std::string(text)) {}
  Value(std::same_as<Array> auto elements) : m_Content(std::move(elements)) {}
  Value(Instance instance) : m_Content(std::move(instance)) {}
  Value(const Lua::Reference& reference) {
    if (!reference.IsNull()) m_Content = reference;
  }

  template <class Enum>
    requires std::is_enum_v<Enum>
  Value(Enum enumerator) : Value(static_cast<int32_t>(enumerator)) {}

  Value(std::derived_from<Object> auto* object) {
    if (object) m_Content = Instance::Of(*object);
  }
  template <class T>
  Value(Handle<T> object) : Value(Object::Find(object.Id()).Get()) {}
  template <class T>
  Value(std::shared_ptr<T> record) {
    if (record) m_Content = Instance::Of(std::move(record));
  }

  Value(const Value&);
  Value(Value&&) noexcept;
  Value& operator=(const Value&);
  Value& operator=(Value&&) noexcept;
  ~Value();

  bool IsNothing() const { return m_Content.index() == 0; }

  // The content when it is exactly a T (one of Variant's), else null.
  template <class T>
  const T* If() const {
    return std::get_if<T>(&m_Content);
  }
  const Variant& Content() const { return m_Content; }

  // Across the four kinds of number. A real counts as an integer only when it is whole.
  std::optional<int64_t> AsInteger() const;
  std::optional<double> AsNumber() const;

  // Each of these is false when the content is something else.
  template <class T>
  Handle<T> AsObject() const {
    return If<Instance>() ? If<Instance>()->template AsHandle<T>() : nullptr;
  }
  template <class T>
  std::shared_ptr<T> AsShared() const {
    return If<Instance>() ? If<Instance>()->template AsShared<T>() : nullptr;
  }
  Lua::Table AsTable() const;
  Lua::Function AsFunction() const;

  // For messages: empty for nothing, "True" or "False", a number's digits, an object's type.
  std::string ToString() const;

  // Numbers compare by amount, whatever their kind; objects and references by identity.
  bool operator==(const Value& other) const;

 private:
  Variant m_Content;
};

using ValueMap = std::map<std::string, Value>;

// As the last parameter of an exported function: all the remaining arguments. As an argument or a result: several.
struct Values : std::vector<Value> {
  using vector::vector;
};

}  // namespace Runtime
