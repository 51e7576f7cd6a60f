#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "runtime/core/error.h"
#include "runtime/core/json.h"

// The typed items that a log record is made of. A pair never changes, so the SDK's threads share it freely.
namespace Engine {

// A JsonNode here is an object or an array.
using QXValue = std::variant<std::monostate, std::string, int32_t, int64_t, float, double, bool, Runtime::JsonNode>;

class IQXPair {
 public:
  virtual ~IQXPair() = default;

  virtual const std::string& GetKey() const = 0;
  virtual const QXValue& GetValue() const = 0;
};

using QXPair = std::shared_ptr<const IQXPair>;

// Called like a function, it makes a pair with its key.
template <class T>
struct QXPairFactory {
  QXPair operator()(T value) const;

  std::string_view key;
};

class QXPairItem final : public IQXPair {
 public:
  // Throws unless the value is text, nullptr or exactly one of QXValue's kinds: a number is never converted.
  template <class T>
  QXPairItem(std::string key, T value) : m_Key(std::move(key)), m_Value(Checked(std::move(value))) {}

  const std::string& GetKey() const override { return m_Key; }
  const QXValue& GetValue() const override { return m_Value; }

  static constexpr QXPairFactory<int32_t> ErrorCode{"errorCode"};
  static constexpr QXPairFactory<int32_t> StatusCode{"statusCode"};
  static constexpr QXPairFactory<int32_t> Type{"type"};
  static constexpr QXPairFactory<int32_t> Port{"port"};
  static constexpr QXPairFactory<int32_t> Extra{"extra"};
  static constexpr QXPairFactory<int32_t> ServerType{"serverType"};
  static constexpr QXPairFactory<int32_t> BusinessType{"businessType"};
  static constexpr QXPairFactory<int32_t> IsFirst{"isFirst"};
  static constexpr QXPairFactory<int32_t> IsOfflined{"isOfflined"};
  static constexpr QXPairFactory<int64_t> StartTime{"startTime"};
  static constexpr QXPairFactory<int64_t> CreateTime{"createTime"};
  static constexpr QXPairFactory<int64_t> UploadTime{"uploadTime"};
  static constexpr QXPairFactory<int64_t> EndTime{"endTime"};
  static constexpr QXPairFactory<std::string> Id{"id"};
  static constexpr QXPairFactory<std::string> Url{"url"};
  static constexpr QXPairFactory<std::string> Host{"host"};
  static constexpr QXPairFactory<std::string> ErrorMsg{"errorMsg"};
  static constexpr QXPairFactory<std::string> Msg{"msg"};
  static constexpr QXPairFactory<std::string> LogID{"logID"};
  static constexpr QXPairFactory<std::string> IP{"IP"};
  static constexpr QXPairFactory<std::string> TypeStr{"typeStr"};
  static constexpr QXPairFactory<std::string> Info{"info"};
  static constexpr QXPairFactory<std::string> Content{"content"};
  static constexpr QXPairFactory<std::string> Title{"title"};
  static constexpr QXPairFactory<std::string> Ticker{"ticker"};
  static constexpr QXPairFactory<std::string> RemoteIP{"remoteIP"};
  static constexpr QXPairFactory<std::string> Scheme{"scheme"};
  static constexpr QXPairFactory<std::string> DnsServer{"dnsServer"};
  static constexpr QXPairFactory<std::string> ChannelID{"channelID"};
  static constexpr QXPairFactory<std::string> CdnIp{"cdnIp"};
  static constexpr QXPairFactory<std::string> Action{"action"};
  static constexpr QXPairFactory<std::string> OfflineVersion{"offlineVersion"};
  static constexpr QXPairFactory<std::string> Category{"category"};
  static constexpr QXPairFactory<bool> Mute{"mute"};
  static constexpr QXPairFactory<Runtime::JsonNode> Log{"log"};
  static constexpr QXPairFactory<Runtime::JsonNode> List{"list"};
  static constexpr QXPairFactory<Runtime::JsonNode> ListArray{"listArray"};

 private:
  template <class T>
  static QXValue Checked(T value) {
    if constexpr (std::same_as<T, std::nullptr_t>) {
      return {};
    } else if constexpr (std::convertible_to<T, std::string_view>) {
      return std::string(std::move(value));
    } else if constexpr (std::same_as<T, Runtime::JsonNode>) {
      if (value.IsObject() || value.IsArray()) return value;
    } else if constexpr (std::is_constructible_v<QXValue, std::in_place_type_t<T>, T>) {
      return value;
    }
    throw Runtime::Error("value class is not supported");
  }

  std::string m_Key;
  QXValue m_Value;
};

template <class T>
QXPair QXPairFactory<T>::operator()(T value) const {
  return std::make_shared<QXPairItem>(std::string(key), std::move(value));
}

class QXPairs {
 public:
  void AddPair(QXPair pair) { m_Pairs.push_back(std::move(pair)); }
  bool IsValid() const { return !m_Pairs.empty(); }
  // Without the pairs that lack a key or a value. A repeated key keeps its first place and takes its last value.
  Runtime::Json ToJson() const;

 private:
  std::vector<QXPair> m_Pairs;
};

// The indented form in which the SDK writes all JSON.
std::string ToQXText(const Runtime::Json& json);

}  // namespace Engine
