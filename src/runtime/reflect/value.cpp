/*
 * Converts a value among its four kinds of number, turns it into text, compares it, and releases
 * what it holds without deep recursion. Equality is built on the two number conversions and falls
 * back to comparing the variants themselves.
 */
#include "runtime/reflect/value.h"

#include "runtime/core/numbers.h"
#include "runtime/core/scoped.h"

namespace Runtime {

// A class that declares its own destructor gets no implicit moves, so they are asked for by name.
Value::Value(const Value&) = default;
Value::Value(Value&&) noexcept = default;
Value& Value::operator=(const Value&) = default;
Value& Value::operator=(Value&&) noexcept = default;

// A script can chain records without end, each held by a value of the one before. Past a certain depth they are let go
// of one after the other, not one inside the other.
Value::~Value() {
  constexpr int kDeepestRelease = 32;
  thread_local int s_Depth = 0;
  thread_local std::vector<std::shared_ptr<void>>* s_Postponed = nullptr;

  auto* instance = std::get_if<Instance>(&m_Content);
  if (!instance || instance->share.use_count() != 1) return;
  // At this depth an outer destructor is still running, so s_Postponed is set. In a plain chain of
  // 100 records, 32 are released inside one another and the 33rd is put on the list.
  if (s_Depth == kDeepestRelease) {
    s_Postponed->push_back(std::move(instance->share));
    return;
  }
  // Only the outermost call's list is ever filled, since inner calls keep the pointer they find.
  // Its loop takes the list out before clearing it, because those releases may postpone more.
  std::vector<std::shared_ptr<void>> postponed;
  const ScopedValue deeper(s_Depth, s_Depth + 1);
  const ScopedValue outermost(s_Postponed, s_Postponed ? s_Postponed : &postponed);
  instance->share.reset();
  while (!postponed.empty()) std::exchange(postponed, {}).clear();
}

// Integers are tested first because a double cannot hold every int64 above 2^53. 3.0 gives 3; 3.5,
// NaN, infinities and reals of 2^63 or more give nothing, which keeps the cast defined.
std::optional<int64_t> Value::AsInteger() const {
  if (const auto* number = If<int32_t>()) return *number;
  if (const auto* number = If<int64_t>()) return *number;
  const auto real = AsNumber();
  if (real && std::trunc(*real) == *real && std::abs(*real) < 0x1p63) return static_cast<int64_t>(*real);
  return std::nullopt;
}

std::optional<double> Value::AsNumber() const {
  if (const auto* number = If<int32_t>()) return *number;
  if (const auto* number = If<int64_t>()) return static_cast<double>(*number);
  if (const auto* number = If<float>()) return *number;
  if (const auto* number = If<double>()) return *number;
  return std::nullopt;
}

Lua::Table Value::AsTable() const { return If<Lua::Reference>() ? Lua::Table(*If<Lua::Reference>()) : nullptr; }

Lua::Function Value::AsFunction() const {
  return If<Lua::Reference>() ? Lua::Function(*If<Lua::Reference>()) : nullptr;
}

std::string Value::ToString() const {
  struct Printer {
    std::string operator()(std::monostate) const { return ""; }
    std::string operator()(bool flag) const { return flag ? "True" : "False"; }
    std::string operator()(int32_t number) const { return std::to_string(number); }
    std::string operator()(int64_t number) const { return std::to_string(number); }
    std::string operator()(float number) const { return FormatNumber(number); }
    std::string operator()(double number) const { return FormatNumber(number); }
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(const Array&) const { return "array"; }
    std::string operator()(const Instance& instance) const { return instance.type->name; }
    std::string operator()(const Lua::Reference& reference) const { return std::string(reference.TypeName()); }
  };
  return std::visit(Printer(), m_Content);
}

// Integers go first so that large int64 values compare exactly, not after rounding to double. A
// bool is no number, so true differs from 1, while 1 equals 1.0.
bool Value::operator==(const Value& other) const {
  if (AsInteger() && other.AsInteger()) return AsInteger() == other.AsInteger();
  if (AsNumber() && other.AsNumber()) return AsNumber() == other.AsNumber();
  return m_Content == other.m_Content;
}

}  // namespace Runtime
