#pragma once

#include <string>
#include <vector>

#include "runtime/core/event.h"
#include "runtime/reflect/shape.h"

namespace Runtime {

// Calls a described method that answers nothing and takes nothing, or one boolean, number or text. Answers whether
// the object has such a method.
bool CallByName(Object& object, std::string_view method, const Value& argument = {});

// One call that a template has bound to an event:
//   { "ref": "../Lamp", "type": "Lantern", "method": "Light", "argument": 0.5 }
struct SavedCall {
  Handle<Object> target;
  std::string method;
  Value argument;  // when there is none, the event's own is passed
};

template <>
struct Codec<SavedCall> {
  static void Read(SavedCall& call, const JsonNode& node, ReadContext& context);
  static void Copy(SavedCall& to, const SavedCall& from, const Remap& remap) {
    to = {remap(from.target.Id()), from.method, from.argument};
  }
  static Value Get(const SavedCall& call) { return call.method; }
};

// An event that is also a saved field. The template's calls come before the added handlers, and Clear leaves them.
template <class... Parameters>
class SavedEvent : public Event<Parameters...> {
 public:
  void Raise(Parameters... arguments) const {
    for (const SavedCall& call : std::vector(m_Calls)) {
      if (call.target)
        CallByName(*call.target, call.method, call.argument.IsNothing() ? Own(arguments...) : call.argument);
    }
    Event<Parameters...>::Raise(arguments...);
  }

 private:
  friend Codec<SavedEvent>;

  static Value Own([[maybe_unused]] const Parameters&... arguments) {
    if constexpr (sizeof...(Parameters) == 1 && std::is_constructible_v<Value, Parameters...>) {
      return Value(arguments...);
    } else {
      return {};
    }
  }

  std::vector<SavedCall> m_Calls;
};

template <class... Parameters>
struct Codec<SavedEvent<Parameters...>> {
  using Saved = SavedEvent<Parameters...>;
  using Calls = Codec<std::vector<SavedCall>>;

  static void Read(Saved& event, const JsonNode& node, ReadContext& context) {
    Calls::Read(event.m_Calls, node, context);
  }
  static void Copy(Saved& to, const Saved& from, const Remap& remap) { Calls::Copy(to.m_Calls, from.m_Calls, remap); }
  static Value Get(const Saved& event) { return Calls::Get(event.m_Calls); }
};

}  // namespace Runtime
