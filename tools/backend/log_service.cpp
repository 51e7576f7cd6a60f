#include "tools/backend/log_service.h"

#include <nlohmann/json.hpp>

#include "runtime/core/compression.h"
#include "runtime/core/error.h"
#include "tools/backend/replies.h"

namespace Backend {
namespace {

using namespace Runtime;

constexpr size_t kLargestBatch = size_t{64} << 20;

Json Verdict(int code, std::string_view message) {
  return {{"ec", code}, {"em", message}, {"timesec", UnixMilliseconds()}};
}

JsonNode ReadBatch(const Request& request) {
  if (request.headers.Find("Content-Encoding") != "gzip") throw Error("The batch is not declared to be gzip.");
  const JsonNode batch = JsonNode::Parse(Gunzip(request.body, kLargestBatch), "the batch");
  if (!batch["list"].IsArray()) batch["list"].Fail("expected a list of records");
  return batch;
}

}  // namespace

void LogService::CoolDown(int seconds) {
  const std::scoped_lock lock(m_Mutex);
  m_CoolDown = seconds;
}

std::vector<JsonNode> LogService::Batches() const {
  const std::scoped_lock lock(m_Mutex);
  return m_Batches;
}

std::vector<JsonNode> LogService::Records() const {
  std::vector<JsonNode> records;
  for (const JsonNode& batch : Batches()) std::ranges::copy(batch["list"].Elements(), std::back_inserter(records));
  return records;
}

std::vector<Bytes> LogService::OfflineFiles() const {
  const std::scoped_lock lock(m_Mutex);
  return m_OfflineFiles;
}

Reply LogService::AcceptBatch(const Request& request) {
  const std::scoped_lock lock(m_Mutex);
  try {
    const JsonNode batch = ReadBatch(request);
    if (m_Record) m_Batches.push_back(batch);
  } catch (const Error& error) {
    return JsonReply(Verdict(400, error.what()), 400);
  }
  const std::optional<int> seconds = std::exchange(m_CoolDown, std::nullopt);
  if (!seconds) return JsonReply(Verdict(0, "ok"));
  Json cooled = Verdict(600, "Channel Cooled");
  cooled["data"]["ct"] = *seconds;
  return JsonReply(cooled);
}

Reply LogService::AcceptFile(const Request& request) {
  if (!request.headers.Find("timestamp")) return JsonReply(Verdict(400, "The upload has no timestamp."), 400);
  const std::scoped_lock lock(m_Mutex);
  if (m_Record) m_OfflineFiles.push_back(request.body);
  return JsonReply(Verdict(0, "ok"));
}

}  // namespace Backend
