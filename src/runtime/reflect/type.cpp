/*
 * Keeps one Type for each C++ type or given name and answers questions about its bases, saved
 * fields and enumerators. Type::Of creates an entry on first use and fills its ancestors from the
 * compiler's type information, while the rest comes from descriptors that wait in a queue.
 * Look-ups that depend on descriptors run the queue first, and some keep an index or a list of
 * what they found.
 */
#include "runtime/reflect/type.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <ranges>
#include <unordered_map>

#include "runtime/core/scoped.h"
#include "runtime/core/text.h"
#include "runtime/lua/exports.h"

namespace Runtime {
namespace {

// Both maps keep their elements in place as they grow, which the pointers in ancestor lists and in
// described rely on.
struct Registry {
  std::unordered_map<const std::type_info*, Type> byInfo;
  std::map<std::string, Type, std::less<>> byName;
  std::vector<Type*> described;
  std::vector<void (*)()> deferred;
};

std::string DottedName(const std::type_info& info) {
  // The buffer comes from malloc and must be freed; on failure it is null, and the raw name
  // serves.
  char* demangled = abi::__cxa_demangle(info.name(), nullptr, nullptr, nullptr);
  const ScopeExit freeing([demangled] { std::free(demangled); });
  // The inner replacement must run first, while its pattern still has its colons:
  // "Runtime::(anonymous namespace)::Lamp" becomes "Runtime.Lamp".
  return ReplaceAll(ReplaceAll(demangled ? demangled : info.name(), "(anonymous namespace)::", ""), "::", ".");
}

// The compiler's own type information lists the bases, so a descriptor cannot get them wrong, and a class without a
// descriptor still shows what it inherits.
std::vector<Type::Ancestor> DirectBases(const std::type_info& info) {
  // The ABI uses this class for a single, public, non-virtual base at offset 0.
  if (const auto* single = dynamic_cast<const abi::__si_class_type_info*>(&info)) {
    return {{&Type::Of(*single->__base_type), 0}};
  }
  std::vector<Type::Ancestor> bases;
  if (const auto* several = dynamic_cast<const abi::__vmi_class_type_info*>(&info)) {
    for (const auto& base : std::span(+several->__base_info, several->__base_count)) {
      // A virtual base has no fixed offset, so it cannot be listed with one.
      if (base.__is_public_p() && !base.__is_virtual_p())
        bases.push_back({&Type::Of(*base.__base_type), base.__offset()});
    }
  }
  return bases;
}

template <class Range, class Key, class Projection>
auto* FindIn(const Range& range, const Key& key, Projection projection) {
  const auto found = std::ranges::find(range, key, projection);
  return found == range.end() ? nullptr : &*found;
}

}  // namespace

// The first ancestor is the type itself, so a list of size 1 means no known bases.
Type::Type(std::string name) : name(std::move(name)), ancestors{{this, 0}}, exports(std::make_unique<Lua::Exports>()) {}

Type::~Type() = default;

Type& Type::Of(const std::type_info& info) {
  auto& types = Immortal<Registry>().byInfo;
  if (const auto known = types.find(&info); known != types.end()) return known->second;

  // Stays valid while DirectBases adds further types, because a rehash does not move the elements.
  Type& type = types.try_emplace(&info, DottedName(info)).first->second;
  for (const Ancestor& base : DirectBases(info)) {
    for (const Ancestor& ancestor : base.type->ancestors) {
      // The base's list is already complete and includes the base. A base at 16 with an ancestor
      // at 8 puts that ancestor at 24.
      type.ancestors.push_back({ancestor.type, base.offset + ancestor.offset});
    }
  }
  return type;
}

const Type* Type::FindByCppName(std::string_view name) {
  RunDescriptors();
  static std::map<std::string, const Type*, std::less<>> s_ByCppName;
  static size_t s_Counted = 0;
  const auto& types = Immortal<Registry>().byInfo;
  // Types are only ever added, so an equal count means the index is current.
  if (s_Counted != types.size()) {
    s_Counted = types.size();
    s_ByCppName.clear();
    for (const auto& [info, type] : types) s_ByCppName.emplace(DottedName(*info), &type);
  }
  const auto found = s_ByCppName.find(name);
  return found == s_ByCppName.end() ? nullptr : found->second;
}

Type& Type::Named(std::string_view name) {
  return Immortal<Registry>().byName.try_emplace(std::string(name), std::string(name)).first->second;
}

const Type* Type::Find(std::string_view name) {
  struct Index : std::map<std::string_view, const Type*> {
    Index() {
      for (const Type* type : AllDescribed()) {
        if (type->ancestors.size() == 1 && Immortal<Registry>().byName.contains(type->name)) continue;
        const auto [entry, isFirst] = emplace(type->ShortName(), type);
        // Two types with one short name make it ambiguous: it then finds nothing, while their full
        // names still work.
        if (!isFirst) entry->second = nullptr;
        insert_or_assign(type->name, type);
      }
    }
  };
  const Index& index = Immortal<Index>();
  const auto found = index.find(name);
  return found == index.end() ? nullptr : found->second;
}

const std::vector<Type*>& Type::AllDescribed() {
  RunDescriptors();
  return Immortal<Registry>().described;
}

bool Type::Defer(void (*describe)()) {
  Immortal<Registry>().deferred.push_back(describe);
  return true;
}

void Type::RunDescriptors() {
  // The queue is emptied before the first call, so a descriptor that leads back here does not run
  // again. What is deferred meanwhile waits for the next call.
  for (const auto describe : std::exchange(Immortal<Registry>().deferred, {})) describe();
}

void Type::MarkDescribed() {
  auto& described = Immortal<Registry>().described;
  if (std::ranges::find(described, this) == described.end()) described.push_back(this);
}

// Without a dot, rfind gives npos, and adding 1 wraps to 0, which yields the whole name.
std::string_view Type::ShortName() const { return std::string_view(name).substr(name.rfind('.') + 1); }

std::optional<ptrdiff_t> Type::OffsetOf(const Type& other) const {
  for (const Ancestor& ancestor : ancestors) {
    if (ancestor.type == &other) return ancestor.offset;
  }
  return std::nullopt;
}

const std::vector<SavedField>& Type::SavedFields() const {
  // Built once, so a type's own fields must be registered by the time its descriptors have run.
  if (!m_SavedFields) {
    RunDescriptors();
    m_SavedFields.emplace();
    // A type stands before its bases in the list, so going backwards puts inherited fields first.
    // FindSaved takes the first match, so a base's field wins over a later one of the same name.
    for (const Ancestor& ancestor : ancestors | std::views::reverse) {
      for (const SavedField& field : ancestor.type->ownSaved) {
        m_SavedFields->push_back({field.name, field.shape, ancestor.offset + field.offset, field.attributes});
      }
    }
  }
  return *m_SavedFields;
}

const SavedField* Type::FindSaved(std::string_view field) const {
  return FindIn(SavedFields(), field, &SavedField::name);
}

const Type::Enumerator* Type::FindEnumerator(std::string_view enumerator) const {
  RunDescriptors();
  return FindIn(enumerators, enumerator, &Enumerator::name);
}

const Type::Enumerator* Type::FindEnumerator(int64_t value) const {
  RunDescriptors();
  return FindIn(enumerators, value, &Enumerator::value);
}

std::string EnumName(const Type& type, int64_t value) {
  const Type::Enumerator* found = type.FindEnumerator(value);
  return found ? std::string(found->name) : std::to_string(value);
}

}  // namespace Runtime
