#pragma once

#include <memory>
#include <string_view>

#include "runtime/core/error.h"
#include "runtime/reflect/instance.h"

// A helper is a replaceable part of a component, chosen in the start scene by the name of its class. It is a plain
// record that its component owns, and is offered from its own source file:
//
//   REFLECT(XmlReader, type) { Framework::OfferAsHelper(type); }
namespace Framework {

void OfferHelper(const Runtime::Type& type, Runtime::Instance (*create)());
// Nothing when no such class is offered.
Runtime::Instance CreateOfferedHelper(std::string_view typeName);

template <class T>
void OfferAsHelper(Runtime::Descriptor<T>&) {
  OfferHelper(Runtime::TypeOf<T>(), [] { return Runtime::Instance::Of(std::make_shared<T>()); });
}

template <class Interface>
std::shared_ptr<Interface> CreateHelper(std::string_view typeName) {
  auto helper = CreateOfferedHelper(typeName).AsShared<Interface>();
  if (!helper) throw Runtime::Error("There is no {} named '{}'.", Runtime::TypeOf<Interface>().ShortName(), typeName);
  return helper;
}

}  // namespace Framework
