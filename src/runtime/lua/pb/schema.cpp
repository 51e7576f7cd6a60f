/*
 * Compiles proto3 source text with the Protocol Buffers library and flattens the resulting
 * descriptors into the Message and Field tables that the codec reads. Load checks the nesting,
 * parses, rewrites the imports and builds the file into the pool, and records the text only when
 * all of that has succeeded. Message tables are made on the first GetMessage for a type, together
 * with those of every type it reaches. Names in the tables are views of strings the pool owns, so
 * the pool must live as long as they do.
 */
#include "runtime/lua/pb/schema.h"

#include <google/protobuf/compiler/parser.h>
#include <google/protobuf/descriptor.h>
#include <google/protobuf/descriptor.pb.h>
#include <google/protobuf/io/tokenizer.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format.h>

#include <algorithm>
#include <set>
#include <unordered_map>

#include "runtime/core/error.h"
#include "runtime/core/text.h"

namespace Runtime::Lua::Pb {
namespace {

namespace Proto = google::protobuf;

// Keeps the first complaint of the tokenizer, the parser or the pool, since the rest mostly follow from it.
class Complaints final : public Proto::io::ErrorCollector, public Proto::DescriptorPool::ErrorCollector {
 public:
  explicit Complaints(std::string_view source) : m_Source(source) {}

  void AddError(int line, int column, const std::string& message) override {
    if (!m_First.empty()) return;
    m_First = line < 0 ? fmt::format("{}: {}", m_Source, message)
                       : fmt::format("{}:{}:{}: {}", m_Source, line + 1, column + 1, message);
  }

  void AddError(const std::string&, const std::string&, const Proto::Message* element, ErrorLocation part,
                const std::string& message) override {
    int line = -1, column = 0;
    // Places are recorded by the address of the element, so the pool has to be given the very file
    // object that the parser filled, not a copy.
    m_Places.Find(element, part, &line, &column);
    AddError(line, column, message);
  }

  void ThrowIfAny() const {
    if (!m_First.empty()) throw Error(m_First);
  }

  Proto::compiler::SourceLocationTable* Places() { return &m_Places; }

 private:
  std::string_view m_Source;
  std::string m_First;
  Proto::compiler::SourceLocationTable m_Places;
};

// The library's parser recurses without a limit.
void CheckNesting(std::string_view text, Complaints& complaints) {
  Proto::io::ArrayInputStream input(text.data(), static_cast<int>(text.size()));
  Proto::io::Tokenizer tokens(&input, &complaints);
  for (int depth = 0; tokens.Next();) {
    const auto& token = tokens.current();
    // Stray closing braces stop at zero; a negative depth would let later braces nest deeper than
    // the limit. Braces in strings and comments are not tokens of their own and do not count.
    if (token.text == "}") depth = std::max(depth - 1, 0);
    if (token.text == "{" && ++depth > kMaxDepth) complaints.AddError(token.line, token.column, "Nested too deeply.");
  }
  complaints.ThrowIfAny();
}

void ParseInto(Proto::FileDescriptorProto& file, std::string_view text, Complaints& complaints) {
  CheckNesting(text, complaints);
  // The nesting check has used up its own stream, so parsing starts again on a new one.
  Proto::io::ArrayInputStream input(text.data(), static_cast<int>(text.size()));
  Proto::io::Tokenizer tokens(&input, &complaints);
  Proto::compiler::Parser parser;
  parser.RecordErrorsTo(&complaints);
  parser.RecordSourceLocationsTo(complaints.Places());
  parser.SetRequireSyntaxIdentifier(true);
  parser.Parse(&tokens, &file);
  // Reached even after a failed parse, whose own complaint came first and is the one kept.
  if (file.syntax() != "proto3") complaints.AddError(-1, 0, "The syntax must be \"proto3\".");
  complaints.ThrowIfAny();
}

std::string WithoutLeadingDot(std::string_view name) { return std::string(name.substr(name.starts_with('.'))); }

Shape ShapeOf(const Proto::FieldDescriptor& field) {
  // A map field is also repeated, so it has to be tested for first.
  if (field.is_map()) return Shape::Map;
  if (field.is_repeated()) return field.is_packed() ? Shape::PackedList : Shape::List;
  return field.has_presence() ? Shape::Optional : Shape::Plain;
}

}  // namespace

// The pool owns the descriptors; messages and keys are derived from it on demand. Fields point at
// other entries of messages, which works because an unordered_map keeps its elements in place when
// it grows.
struct Schema::State {
  // Texts have no file names for an import to go by, so each imports all earlier ones, and the library's own files.
  void ResolveImports(Proto::FileDescriptorProto& file) const {
    std::vector<std::string> imports = files;
    // An import is kept only if the library has that file built in. Other names are dropped
    // without a complaint, and a type that is then missing shows up when the pool builds the file.
    for (const std::string& name : file.dependency()) {
      if (Proto::DescriptorPool::generated_pool()->FindFileByName(name)) imports.push_back(name);
    }
    // Public and weak imports are indexes into the list of dependencies, and would point at the
    // wrong files once that list is replaced.
    file.clear_public_dependency();
    file.clear_weak_dependency();
    file.mutable_dependency()->Assign(imports.begin(), imports.end());
  }

  // Enters an empty table for a type that is new, and notes that it needs filling.
  Message& TableOf(const Proto::Descriptor& type, std::vector<const Proto::Descriptor*>& unfilled) {
    // The entry exists before its fields do, so a type that contains itself finds its own table
    // instead of recursing.
    const auto [entry, isNew] = messages.try_emplace(type.full_name());
    if (isNew) unfilled.push_back(&type);
    return entry->second;
  }

  void Fill(const Proto::Descriptor& type, std::vector<const Proto::Descriptor*>& unfilled) {
    Message& message = messages.at(type.full_name());
    message.fullName = type.full_name();
    for (int i = 0; i < type.field_count(); ++i) {
      const Proto::FieldDescriptor& field = *type.field(i);
      // Added before the field is built, so that the new size is the position counted from 1.
      // Sorting the fields later does no harm, as each carries its own position.
      keys.push_back(field.name());
      message.fields.push_back({
          .number = static_cast<uint32_t>(field.number()),
          .kind = static_cast<Kind>(field.type()),
          .wire = static_cast<Wire>(Proto::internal::WireFormat::WireTypeForFieldType(field.type())),
          .shape = ShapeOf(field),
          .oneof = field.real_containing_oneof() ? field.real_containing_oneof()->index() : -1,
          .key = static_cast<int>(keys.size()),
          .message = field.message_type() ? &TableOf(*field.message_type(), unfilled) : nullptr,
          .fullName = field.full_name(),
          .enumName = field.enum_type() ? field.enum_type()->full_name() : std::string_view(),
      });
    }
    // Message::Find searches by number, and the encoder takes the first two fields of a map entry
    // as key and value.
    std::ranges::sort(message.fields, {}, &Field::number);
  }

  const Proto::EnumDescriptor& GetEnum(std::string_view name) const {
    const Proto::EnumDescriptor* type = pool.FindEnumTypeByName(WithoutLeadingDot(name));
    if (!type) throw Error("no enumeration '{}' is loaded", name);
    return *type;
  }

  Proto::DescriptorPool pool{Proto::DescriptorPool::generated_pool()};
  std::vector<std::string> files;
  std::set<std::string, std::less<>> texts;
  std::unordered_map<std::string_view, Message> messages;
  std::vector<std::string_view> keys;
};

// With fields 1, 2, 3 and 7, number 3 is found directly at index 2, and 7 by the binary search.
// Number 0 wraps to the largest uint32_t and fails the size test.
const Field* Message::Find(uint32_t number) const {
  // Most messages number their fields 1, 2, 3...
  if (number - 1 < fields.size() && fields[number - 1].number == number) return &fields[number - 1];
  const auto found = std::ranges::lower_bound(fields, number, {}, &Field::number);
  return found != fields.end() && found->number == number ? &*found : nullptr;
}

Schema::Schema() : m_State(std::make_unique<State>()) {}
// Defined here because the header knows State only by name, and unique_ptr needs the whole type to
// delete it.
Schema::~Schema() = default;

void Schema::Load(std::string_view text, std::string_view source) {
  text = WithoutByteOrderMark(text);
  // Loading the same text again does nothing, even under another source name; building it twice
  // would define its types twice.
  if (m_State->texts.contains(text)) return;

  Complaints complaints(source);
  Proto::FileDescriptorProto file;
  ParseInto(file, text, complaints);
  // The count keeps names apart when several texts share a source: "schema #1", "schema #2".
  file.set_name(fmt::format("{} #{}", source, m_State->files.size() + 1));
  m_State->ResolveImports(file);
  m_State->pool.BuildFileCollectingErrors(file, &complaints);
  complaints.ThrowIfAny();

  m_State->files.push_back(file.name());
  m_State->texts.emplace(text);
}

const Message& Schema::GetMessage(std::string_view name) {
  // A name with a leading dot misses here, but the pool finds its type and TableOf returns the
  // table already made.
  if (const auto known = m_State->messages.find(name); known != m_State->messages.end()) return known->second;

  const Proto::Descriptor* type = m_State->pool.FindMessageTypeByName(WithoutLeadingDot(name));
  if (!type) throw Error("no message '{}' is loaded", name);
  std::vector<const Proto::Descriptor*> unfilled;
  const Message& message = m_State->TableOf(*type, unfilled);
  // Fill appends the types it meets to the list, so the loop goes by index and reads the size
  // afresh; iterators would not survive the growth.
  for (size_t i = 0; i < unfilled.size(); ++i) m_State->Fill(*unfilled[i], unfilled);
  return message;
}

std::optional<int> Schema::EnumNumber(std::string_view type, std::string_view name) const {
  const auto* value = m_State->GetEnum(type).FindValueByName(std::string(name));
  return value ? std::optional(value->number()) : std::nullopt;
}

std::optional<std::string_view> Schema::EnumName(std::string_view type, int64_t number) const {
  const Proto::EnumDescriptor& values = m_State->GetEnum(type);
  // The range test comes before the cast, which could otherwise turn a large number into that of a
  // real value.
  const auto* value = std::in_range<int>(number) ? values.FindValueByNumber(static_cast<int>(number)) : nullptr;
  return value ? std::optional<std::string_view>(value->name()) : std::nullopt;
}

const std::vector<std::string_view>& Schema::Keys() const { return m_State->keys; }

}  // namespace Runtime::Lua::Pb
