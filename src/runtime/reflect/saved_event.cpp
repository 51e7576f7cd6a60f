/*
 * Finds a described method by its name and calls it with at most one value; reading a saved call
 * uses the same look-up on the resolved target, so that a wrong name fails on reading and not when
 * the event is raised.
 */
#include "runtime/reflect/saved_event.h"

#include <fmt/format.h>

#include "runtime/lua/exports.h"

namespace Runtime {
namespace {

// Of several overloads, one whose number of parameters suits the argument.
const Lua::Overload* FindCallable(const Type& type, std::string_view method, const Value& argument) {
  const auto& methods = Lua::MembersOf(type, Lua::Side::Instance).methods;
  const auto found = methods.find(method);
  if (found == methods.end()) return nullptr;
  const Lua::Overload* best = nullptr;
  for (const Lua::Overload* overload : found->second.overloads) {
    if (!overload->callFromHost) continue;
    // A count of 1 goes with no argument, and every other count with one.
    if ((overload->parameters.size() == 1) == argument.IsNothing()) return overload;
    // The fallback lets a saved call without an argument pass even if the method wants one, since
    // the event's own value is known only on raising.
    if (!best) best = overload;
  }
  return best;
}

}  // namespace

bool CallByName(Object& object, std::string_view method, const Value& argument) {
  const Instance self = Instance::Of(object);
  const Lua::Overload* overload = FindCallable(*self.type, method, argument);
  if (overload) overload->callFromHost(self, *overload, argument);
  return overload != nullptr;
}

void Codec<SavedCall>::Read(SavedCall& call, const JsonNode& node, ReadContext& context) {
  node.AllowOnly({"ref", "type", "method", "argument"});
  call.target = context.Resolve(node, TypeOf<Object>());
  call.method = node["method"].Text();
  if (const auto argument = node.Find("argument")) call.argument = ToValue(argument->Raw());

  const Type& type = TypeOf(*call.target);
  if (!FindCallable(type, call.method, call.argument)) {
    node["method"].Fail(fmt::format("{} has no method \"{}\" that an event can call", type.ShortName(), call.method));
  }
}

}  // namespace Runtime
