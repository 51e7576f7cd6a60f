/*
 * Describes the two generated protobuf messages to the reflection layer, so that they can be
 * built, read, merged and compared through it. DescribeMessage gives both the same set of general
 * methods, and each REFLECT block then adds the properties of its own message. Numbers are bound
 * straight to the generated accessors, whereas texts and bytes are set by way of Required.
 */
#include "client/net/gateway/envelope.h"

#include <google/protobuf/util/json_util.h>

#include <optional>

#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/reflect/reflect.h"

namespace com::pb::gen::common {

using namespace Runtime;

namespace {

// Texts and bytes are empty when cleared, never nil.
std::string Required(std::optional<std::string> value) {
  // Throws before the generated setter runs, so after a nil the field still has its old content.
  // An empty string is accepted and stored.
  if (!value) throw Error("The argument 'value' may not be nil.");
  return std::move(*value);
}

template <class Message>
void DescribeMessage(Descriptor<Message>& type) {
  type.template Constructor<>();
  type.Method("Clone", [](const Message& self) { return self; });
  type.Method("CalculateSize", [](const Message& self) { return self.ByteSizeLong(); });
  type.Method("ToByteArray", [](const Message& self) { return self.SerializeAsString(); });
  // Compares the serialized forms, so unknown fields that came along while parsing count too.
  type.Method("Equals", [](const Message& self, const Message& other) {
    return self.SerializeAsString() == other.SerializeAsString();
  });
  // Hashes the same bytes that Equals compares, so equal messages have equal hashes. The two must
  // change together. The result is cut to an int and is only good within this process, as
  // std::hash may differ between runs.
  type.Method("GetHashCode",
              [](const Message& self) { return static_cast<int>(std::hash<std::string>()(self.SerializeAsString())); });
  // The other message is taken by value, so merging a message into itself works from a copy.
  type.Method("MergeFrom", [](Message& self, Message other) { self.MergeFrom(other); });
  type.Method("MergeFrom", [](Message& self, const Bytes& bytes) {
    // Merging adds to what is there: repeated fields grow, and fields absent from the bytes keep
    // their values. When the bytes are malformed, fields read before the fault may already have
    // been merged.
    if (!self.MergeFromString(bytes)) throw Error("The bytes are no {}.", self.GetTypeName());
  });
  type.Method("ToString", [](const Message& self) {
    std::string json;
    // Not every message can be written as JSON; the debug form stands in when the conversion
    // fails.
    return google::protobuf::util::MessageToJsonString(self, &json).ok() ? json : self.ShortDebugString();
  });
}

}  // namespace

REFLECT(PBRequest, type) {
  // The registered name is capitalised, unlike the C++ namespace, and lookups by name depend on
  // this spelling.
  type.Name("Com.Pb.Gen.Common.PBRequest");
  DescribeMessage(type);
  type.Property("MsgId", &PBRequest::msgid, &PBRequest::set_msgid);
  type.Property("Action", &PBRequest::action,
                [](PBRequest& self, std::optional<std::string> value) { self.set_action(Required(std::move(value))); });
  type.Property("Data", &PBRequest::data,
                [](PBRequest& self, std::optional<std::string> value) { self.set_data(Required(std::move(value))); });
  type.Property("UserData", &PBRequest::userdata, [](PBRequest& self, std::optional<std::string> value) {
    self.set_userdata(Required(std::move(value)));
  });
}

REFLECT(PBResponse, type) {
  type.Name("Com.Pb.Gen.Common.PBResponse");
  DescribeMessage(type);
  type.Property("MsgId", &PBResponse::msgid, &PBResponse::set_msgid);
  type.Property("Code", &PBResponse::code, &PBResponse::set_code);
  type.Property("Action", &PBResponse::action, [](PBResponse& self, std::optional<std::string> value) {
    self.set_action(Required(std::move(value)));
  });
  type.Property("Info", &PBResponse::info,
                [](PBResponse& self, std::optional<std::string> value) { self.set_info(Required(std::move(value))); });
  type.Property("ServerTimestamp", &PBResponse::servertimestamp, &PBResponse::set_servertimestamp);
  type.Property("ServerTimeZone", &PBResponse::servertimezone, [](PBResponse& self, std::optional<std::string> value) {
    self.set_servertimezone(Required(std::move(value)));
  });
  type.Property("Data", &PBResponse::data,
                [](PBResponse& self, std::optional<std::string> value) { self.set_data(Required(std::move(value))); });
  type.Property("UserData", &PBResponse::userdata, [](PBResponse& self, std::optional<std::string> value) {
    self.set_userdata(Required(std::move(value)));
  });
  type.Property("Sequence", &PBResponse::sequence, &PBResponse::set_sequence);
}

}  // namespace com::pb::gen::common
