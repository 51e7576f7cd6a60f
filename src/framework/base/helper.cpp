/*
 * Maps a described type to the function that makes it, so that a helper can be created from its
 * class name; a repeated offer replaces the earlier one.
 */
#include "framework/base/helper.h"

#include <map>

#include "runtime/core/scoped.h"

namespace Framework {

using namespace Runtime;

namespace {

auto& Offers() { return Immortal<std::map<const Type*, Instance (*)()>>(); }

}  // namespace

void OfferHelper(const Type& type, Instance (*create)()) { Offers()[&type] = create; }

Instance CreateOfferedHelper(std::string_view typeName) {
  const auto offer = Offers().find(Type::Find(typeName));
  return offer == Offers().end() ? Instance() : offer->second();
}

}  // namespace Framework
