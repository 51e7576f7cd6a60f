#include "tools/backend/router.h"

#include <fnmatch.h>

#include <algorithm>

namespace Backend {
namespace {

bool Matches(std::string_view pattern, const Request& request) {
  return fnmatch(std::string(pattern).c_str(), request.path.c_str(), FNM_NOESCAPE) == 0;
}

}  // namespace

void Router::Add(Route route) {
  const std::scoped_lock lock(m_Mutex);
  m_Routes.insert(m_Routes.begin(), std::move(route));
}

void Router::Add(Fault fault) {
  const std::scoped_lock lock(m_Mutex);
  m_Faults.push_back(std::move(fault));
}

HeldReplies Router::AddHold(std::string pattern, std::optional<size_t> afterBytes) {
  auto holder = std::make_shared<bool>();
  const auto keepBack = [hold = Hold{holder, afterBytes}](Plan& plan) {
    if (!hold.holder.expired()) plan.hold = hold;
  };
  Add(Fault{std::move(pattern), HttpServer::kAlways, keepBack});
  return HeldReplies(std::move(holder));
}

void Router::ClearFaults() {
  const std::scoped_lock lock(m_Mutex);
  m_Faults.clear();
}

std::vector<Request> Router::Received(std::string_view pattern) const {
  const std::scoped_lock lock(m_Mutex);
  std::vector<Request> matching;
  std::ranges::copy_if(m_Received, std::back_inserter(matching),
                       [&](const Request& request) { return Matches(pattern, request); });
  return matching;
}

void Router::ForgetReceived() {
  const std::scoped_lock lock(m_Mutex);
  m_Received.clear();
}

Router::Plan Router::Decide(const Request& request) {
  Plan plan = FollowRoute(request);
  const std::scoped_lock lock(m_Mutex);
  if (m_Record) m_Received.push_back(request);
  for (Fault& fault : m_Faults) {
    if (fault.times <= 0 || !Matches(fault.pattern, request)) continue;
    --fault.times;
    fault.spoil(plan);
  }
  return plan;
}

Router::Plan Router::FollowRoute(const Request& request) const {
  std::unique_lock lock(m_Mutex);
  const auto found =
      std::ranges::find_if(m_Routes, [&](const Route& route) { return Matches(route.pattern, request); });
  if (found == m_Routes.end()) return {.reply = {.status = 404}};
  if (found->socket) return {.socket = found->socket};

  // A handler may steer the server.
  const HttpServer::Handler handler = found->handler;
  lock.unlock();
  try {
    return {.reply = handler(request)};
  } catch (const std::exception& error) {
    return {.reply = {.status = 500, .body = error.what()}};
  }
}

}  // namespace Backend
