/*
 * Moves saved fields between JSON, records in memory and loosely typed values. Reading goes from
 * ReadRecord to ReadField to the field's shape, which comes back to ReadRecord for a nested
 * record; copying recurses in the same way and passes one Remap down, so that references inside a
 * cloned tree end at the copies. Writing turns each value into JSON by its kind and counts the
 * depth as it goes.
 */
#include "runtime/reflect/shape.h"

#include <nlohmann/json.hpp>

#include "runtime/core/error.h"
#include "runtime/core/nearest_name.h"
#include "runtime/core/text.h"

namespace Runtime {
namespace {

// Nothing records which values were visited, so this limit is what ends a cycle. The outermost
// value has depth 0; one at depth 100 is still written and one at 101 throws.
constexpr int kDeepestValue = 100;

Json ToJson(const Value& value, int depth, FieldKey key);

Json ArrayToJson(const Value::Array& elements, int depth, FieldKey key) {
  Json json = Json::array();
  for (const Value& element : elements) json.push_back(ToJson(element, depth + 1, key));
  return json;
}

Json InstanceToJson(const Instance& instance, int depth, FieldKey key) {
  if (!instance.IsAlive()) return nullptr;
  if (const auto* elements = instance.As<Value::Array>()) return ArrayToJson(*elements, depth, key);

  Json json = Json::object();
  if (const auto* members = instance.As<ValueMap>()) {
    for (const auto& [name, member] : *members) json[name] = ToJson(member, depth + 1, key);
    return json;
  }
  for (const SavedField& field : instance.type->SavedFields()) {
    json[std::string(key ? key(field) : field.name)] =
        ToJson(field.shape->get(field.In(instance.pointer)), depth + 1, key);
  }
  return json;
}

// A table whose keys are 1 to n is a list. The members of any other are sorted, since Lua keeps them in no order.
Json TableToJson(const Lua::Table& table, int depth, FieldKey key) {
  const auto entries = table.Entries();
  const Value::Array sequence = table.Sequence();
  // An empty table could be either form and is written as {}. One with the keys 1, 2 and "x" has
  // more entries than its sequence, so it becomes an object too.
  if (!entries.empty() && entries.size() == sequence.size()) return ArrayToJson(sequence, depth, key);

  auto members = std::make_shared<ValueMap>();
  // If two keys give the same text, the first one met stays.
  for (const auto& [key, member] : entries) members->emplace(key.ToString(), member);
  return InstanceToJson(Instance::Of(members), depth, key);
}

Json ToJson(const Value& value, int depth, FieldKey key) {
  if (depth > kDeepestValue) throw Error("The value is nested too deeply for JSON, or contains itself.");
  if (const auto* flag = value.If<bool>()) return *flag;
  if (value.If<int32_t>() || value.If<int64_t>()) return *value.AsInteger();
  // By way of its shortest text, so that 0.1f is written as 0.1.
  if (const auto* number = value.If<float>()) return Parse<double>(FormatNumber(*number)).value_or(*number);
  if (const auto* number = value.If<double>()) return *number;
  if (const auto* text = value.If<std::string>()) return *text;
  if (const auto* elements = value.If<Value::Array>()) return ArrayToJson(*elements, depth, key);
  if (const auto* instance = value.If<Instance>()) return InstanceToJson(*instance, depth, key);
  if (const Lua::Table table = value.AsTable()) return TableToJson(table, depth, key);
  if (!value.IsNothing()) throw Error("JSON cannot hold a {}.", value.ToString());
  return nullptr;
}

const SavedField* FindInAnyCase(const Type& type, std::string_view name) {
  for (const SavedField& field : type.SavedFields()) {
    if (EqualsIgnoreCase(field.name, name)) return &field;
  }
  return nullptr;
}

const SavedField* FindByKey(const Type& type, std::string_view name, FieldKey key, bool anyCase) {
  for (const SavedField& field : type.SavedFields()) {
    if (anyCase ? EqualsIgnoreCase(key(field), name) : key(field) == name) return &field;
  }
  return nullptr;
}

}  // namespace

Handle<Object> ReadContext::Resolve(const JsonNode& node, const Type&) { node.Fail("nothing can be referred to here"); }

void Remap::Reserve(size_t count) {
  if (2 * (m_Count + count) > m_Slots.size()) Grow(m_Count + count);
}

void Remap::Add(ObjectId original, Handle<Object> copy) {
  Reserve(1);
  // Looked up only after Reserve, which may replace the whole table and guarantees that it has
  // slots at all.
  auto& slot = m_Slots[SlotOf(original.Bits())];
  // Adding the same original again replaces its copy and leaves the count alone.
  if (slot.first == 0) ++m_Count;
  slot = {original.Bits(), std::move(copy)};
}

Handle<Object> Remap::CopyOf(ObjectId original) const {
  // SlotOf must not see an empty table: its mask would wrap round to all ones and index past the
  // end.
  if (m_Slots.empty() || original.IsNone()) return nullptr;
  const auto& slot = m_Slots[SlotOf(original.Bits())];
  return slot.first == original.Bits() ? slot.second : nullptr;
}

Handle<Object> Remap::operator()(ObjectId original) const {
  const auto copy = CopyOf(original);
  return copy ? copy : Object::Find(original);
}

// The slot that holds the id, or the empty one where it would go. Every id that is not none has a generation, and so
// bits that are not 0, which marks an empty slot.
size_t Remap::SlotOf(uint64_t bits) const {
  // The size is a power of two, so the mask replaces a division. The search wraps from the last
  // slot to the first and must end, because at least half of the slots are empty.
  const size_t mask = m_Slots.size() - 1;
  for (size_t slot = (bits * 0x9E3779B97F4A7C15u) >> 32 & mask;; slot = (slot + 1) & mask) {
    if (m_Slots[slot].first == bits || m_Slots[slot].first == 0) return slot;
  }
}

// For 9 entries, 16 is less than 18, so the size becomes 32; 8 entries fit in 16.
void Remap::Grow(size_t least) {
  size_t size = 16;
  while (size < 2 * least) size *= 2;
  // The new table has to be in place first, since SlotOf searches m_Slots. Each entry is then
  // placed afresh, because its slot depends on the mask.
  auto old = std::exchange(m_Slots, std::vector<std::pair<uint64_t, Handle<Object>>>(size));
  for (auto& [bits, copy] : old) {
    if (bits != 0) m_Slots[SlotOf(bits)] = {bits, std::move(copy)};
  }
}

void ReadRecord(const Type& type, void* record, const JsonNode& node, ReadContext& context) {
  const auto& fields = type.SavedFields();
  if (node.IsText() && type.readText) {
    if (!type.readText(record, node.Text())) node.Fail(fmt::format("\"{}\" is no {}", node.Text(), type.ShortName()));
  } else if (node.IsArray() && !context.lenient) {
    const auto elements = node.Elements();
    // A shorter list is accepted, and the fields after its end keep what they held. The order is
    // that of SavedFields, where inherited fields come before the type's own.
    if (elements.size() > fields.size())
      node.Fail(fmt::format("{} has only {} fields", type.ShortName(), fields.size()));
    for (size_t i = 0; i < elements.size(); ++i) fields[i].shape->read(fields[i].In(record), elements[i], context);
  } else {
    for (const auto& [name, member] : node.Members()) ReadField(type, record, name, member, context);
  }
}

void ReadField(const Type& type, void* record, std::string_view name, const JsonNode& node, ReadContext& context) {
  const SavedField* field = context.key ? FindByKey(type, name, context.key, false) : type.FindSaved(name);
  if (context.lenient) {
    // Tried only after the exact match, so that of two names differing in case the exact one wins.
    if (!field) field = context.key ? FindByKey(type, name, context.key, true) : FindInAnyCase(type, name);
    // A null leaves the field as it was. In a strict document it goes on to the field's own
    // reader, which for a handle clears it.
    if (!field || node.IsNull()) return;
  }
  if (!field) {
    std::vector<std::string_view> names;
    for (const SavedField& saved : type.SavedFields()) names.push_back(saved.name);
    const std::string_view nearest = NearestName(name, names);
    node.Fail(fmt::format("{} has no field \"{}\"{}", type.ShortName(), name,
                          nearest.empty() ? "" : fmt::format("; did you mean `{}`?", nearest)));
  }
  field->shape->read(field->In(record), node, context);
}

// Touches saved fields only; whatever else the target record holds stays as it was.
void CopyRecord(const Type& type, void* to, const void* from, const Remap& remap) {
  for (const SavedField& field : type.SavedFields()) field.shape->copy(field.In(to), field.In(from), remap);
}

int64_t ReadEnum(const Type& type, const JsonNode& node) {
  // Enumerators may still wait in a deferred descriptor, and a number is checked before
  // FindEnumerator would run it.
  Type::RunDescriptors();
  if (node.IsNumber() && type.AcceptsNumber(node.Int())) return node.Int();
  if (const auto* enumerator = node.IsText() ? type.FindEnumerator(node.Text()) : nullptr) return enumerator->value;
  node.Fail(fmt::format("{} is no {}", WriteJson(node.Raw()), type.ShortName()));
}

std::optional<SavedField> FindSavedPath(const Type& type, std::string_view path) {
  const size_t dot = path.find('.');
  const SavedField* field = type.FindSaved(path.substr(0, dot));
  if (!field) return std::nullopt;
  // Without a dot, substr has taken the whole path, and this is the last step.
  if (dot == path.npos) return *field;
  auto inner = FindSavedPath(field->shape->type(), path.substr(dot + 1));
  // Changes a copy, as the cached field list is shared. With m_Color at offset 16 and a at 12
  // inside it, "m_Color.a" gives 28.
  if (inner) inner->offset += field->offset;
  return inner;
}

Json ToJson(const Value& value, FieldKey key) { return ToJson(value, 0, key); }

Value ToValue(const Json& json) {
  if (json.is_boolean()) return json.get<bool>();
  // Has to precede the integer test, which is true of unsigned numbers too. 9223372036854775808 is
  // one more than an int64_t holds, so it becomes a double and loses precision instead of its
  // sign.
  if (json.is_number_unsigned() && !std::in_range<int64_t>(json.get<uint64_t>())) return json.get<double>();
  if (json.is_number_integer()) return json.get<int64_t>();
  if (json.is_number()) return json.get<double>();
  if (json.is_string()) return json.get<std::string>();
  if (json.is_array()) {
    Value::Array elements;
    for (const Json& element : json) elements.push_back(ToValue(element));
    return elements;
  }
  // Null ends here and becomes a Value that holds nothing.
  if (!json.is_object()) return {};
  auto members = std::make_shared<ValueMap>();
  for (const auto& [key, member] : json.get_ref<const Json::object_t&>()) members->emplace(key, ToValue(member));
  return members;
}

}  // namespace Runtime
