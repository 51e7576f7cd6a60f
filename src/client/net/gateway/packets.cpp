/*
 * Builds the packets of the gateway's channel and parses a reply's envelope when it is first
 * needed. A reply starts either as raw bytes, which GetResponse parses, or with a finished
 * envelope that changes hands by a swap; m_IsParsed tells the two apart. Clear brings a pooled
 * packet back to the unparsed state, and what it keeps is overwritten by the next reply.
 */
#include "client/net/gateway/packets.h"

#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay {

using namespace Runtime;

namespace {
// A pooled packet keeps its buffers for the next one, unless that would hoard memory.
constexpr size_t kLargestKeptBody = 4096;
}  // namespace

CSPacket::CSPacket(std::string routerId, std::shared_ptr<PBRequest> request)
    : m_RouterId(std::move(routerId)), m_Request(std::move(request)) {
  if (!m_Request) throw Error("A request packet needs an envelope.");
}

int CSPacket::Id() const {
  static const int s_Id = NewId();
  return s_Id;
}

// Reply headers and the batch handler's registration are matched by this number, so all of them
// must take it from here.
int SCPacket::PackId() {
  static const int s_Id = NewId();
  return s_Id;
}

std::shared_ptr<SCPacket> SCPacket::Create(std::string_view responseData) {
  auto packet = Framework::ReferencePool::Acquire<SCPacket>();
  packet->m_ResponseData = responseData;
  packet->m_ResponseSize = responseData.size();
  return packet;
}

std::shared_ptr<SCPacket> SCPacket::Create(std::unique_ptr<PBResponse>& parsed, size_t responseSize) {
  // Tested before the flag is raised, because GetResponse and Prefetch follow the pointer of a
  // parsed packet without a test.
  if (!parsed) throw Error("A parsed reply needs its envelope.");
  auto packet = Framework::ReferencePool::Acquire<SCPacket>();
  packet->m_Response.swap(parsed);
  packet->m_IsParsed = true;
  packet->m_ResponseSize = responseSize;
  return packet;
}

// Only the first slash after the leading one divides: "/shop/buy/now" gives "shop" and "buy/now",
// and "/shop" gives "shop" and an empty action. The views point into the text passed in and must
// not outlive it.
std::pair<std::string_view, std::string_view> SCPacket::ParseAction(std::string_view action) {
  if (action.starts_with('/')) action.remove_prefix(1);
  const size_t slash = action.find('/');
  return {action.substr(0, slash), slash == action.npos ? "" : action.substr(slash + 1)};
}

void SCPacket::Clear() {
  // Judged by the size on arrival, since a packet that came parsed has no raw bytes to measure.
  if (m_ResponseSize > kLargestKeptBody) {
    // A plain clear would keep the capacity; the swap releases it.
    Bytes().swap(m_ResponseData);
    m_Response.reset();
  }
  m_ResponseData.clear();
  m_ResponseSize = 0;
  // A small envelope stays with its old content, which nobody can read once this flag is down.
  m_IsParsed = false;
}

void SCPacket::Prefetch(int step) const {
  constexpr size_t kLine = 64;
  // An unparsed packet may have no envelope at all.
  if (!m_IsParsed) return;
  const PBResponse& response = *m_Response;
  switch (step) {
    case 0:  // the envelope itself
      __builtin_prefetch(&response);
      // The last byte as well, as the object may reach into a further cache line.
      __builtin_prefetch(reinterpret_cast<const char*>(&response) + sizeof response - 1);
      break;
    case 1:  // its texts, which the envelope points to
      __builtin_prefetch(&response.action());
      __builtin_prefetch(&response.data());
      break;
    default:  // the payload's bytes, to which its text points
      __builtin_prefetch(response.data().data());
      // A payload of up to 64 bytes asks for one line, a longer one for two.
      if (response.data().size() > kLine) __builtin_prefetch(response.data().data() + kLine);
  }
}

bool SCPacket::ShouldWait() {
  // The answer is fixed, but the call parses the envelope and so throws for a malformed one.
  GetResponse();
  return false;
}

const PBResponse& SCPacket::GetResponse() {
  if (m_IsParsed) return *m_Response;
  if (!m_Response) m_Response = std::make_unique<PBResponse>();
  if (!m_Response->ParseFromString(m_ResponseData)) {
    throw Error("The envelope of a reply of {} bytes is malformed.", m_ResponseData.size());
  }
  // Raised only after success, so a malformed envelope throws on each read instead of giving out a
  // half-filled one.
  m_IsParsed = true;
  return *m_Response;
}

REFLECT(CSPacket, type) {
  type.Constructor<std::string, std::shared_ptr<PBRequest>>();
  type.Property("Request", &CSPacket::Request);
  type.Property("RouterId", &CSPacket::RouterId);
  type.Property("MessageId", &CSPacket::MessageId);
  type.Field("RealMsg", &CSPacket::RealMsg);
  type.Method("ShouldWait", &CSPacket::ShouldWait);
}

}  // namespace GamePlay
