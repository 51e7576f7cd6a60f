/*
 * Offers two ways to send a request: Transfer has its reply posted to the main thread, and
 * BlockingClient makes the calling thread wait for it. Both apply the settings for insecure
 * content and the trusted certificate, then hand the request to Exchange::Start.
 */
#include "runtime/net/http_client.h"

#include <algorithm>
#include <future>

#include "runtime/core/threads.h"
#include "runtime/net/http_exchange.h"
#include "runtime/net/trust.h"
#include "runtime/os/app_settings.h"

namespace Runtime::Http {
namespace {

// Read where requests are made, on the main thread.
bool AllowsInsecureContent() { return AppSettings::Bool("allowInsecureContent"); }

Request Relaxed(Request request, bool allowsInsecureContent) {
  if (allowsInsecureContent) request.origins = Origins::Any;
  return request;
}

}  // namespace

struct Transfer::State {
  ~State() {
    // The exchange is null if starting it threw. After delivery `running` is false, so a finished
    // exchange is not aborted.
    if (running && exchange) exchange->Abort();
  }

  void Deliver(Response response) {
    // The state is settled and the callback moved out before the call, since the callback may drop
    // or replace the transfer.
    running = false;
    awaited.reset();
    std::exchange(onDone, {})(std::move(response));
  }

  std::shared_ptr<Exchange> exchange;
  Callback<void(Response)> onDone;
  std::optional<BackgroundWork> awaited{std::in_place};
  bool running = true;
};

Transfer::Transfer(Request request, Callback<void(Response)> onDone) : m_State(std::make_shared<State>()) {
  m_State->onDone = std::move(onDone);
  // Held weakly, so that a pending reply does not keep a dropped transfer alive. Locking it on the
  // main thread keeps the state in being until the callback returns.
  const auto deliver = [weak = std::weak_ptr(m_State)](Response response) {
    MainThread::Post([weak, response = std::move(response)]() mutable {
      if (const auto state = weak.lock()) state->Deliver(std::move(response));
    });
  };
  m_State->exchange =
      Exchange::Start(Relaxed(std::move(request), AllowsInsecureContent()), TrustedCertificate(), deliver);
}

void Transfer::SetPaused(bool paused) {
  if (!IsRunning()) return;
  m_State->exchange->SetPaused(paused);
  m_State->awaited = paused ? std::nullopt : std::optional(BackgroundWork());
}

bool Transfer::IsRunning() const { return m_State && m_State->running; }

uint64_t Transfer::ReceivedBytes() const { return m_State ? m_State->exchange->ReceivedBytes() : 0; }

float Transfer::Progress() const {
  if (!m_State) return 0;
  // Finished counts as 1 even when the request failed.
  if (!m_State->running) return 1;
  const uint64_t expected = m_State->exchange->ExpectedBytes();
  return expected == 0 ? 0 : std::min(1.0f, static_cast<float>(ReceivedBytes()) / static_cast<float>(expected));
}

BlockingClient::BlockingClient()
    : m_TrustedCertificate(TrustedCertificate()), m_AllowsInsecureContent(AllowsInsecureContent()) {}

Response BlockingClient::Send(Request request) {
  // Shared with the completion, which may still be inside set_value when this call wakes and
  // returns.
  const auto reply = std::make_shared<std::promise<Response>>();
  std::future<Response> arrival = reply->get_future();

  std::unique_lock lock(m_Mutex);
  // Checked under the same lock that adds the exchange, so Abort either finds it in the list or
  // has already set the flag.
  if (m_Aborted) return {.error = Exchange::kCancelled};
  const auto exchange = Exchange::Start(Relaxed(std::move(request), m_AllowsInsecureContent), m_TrustedCertificate,
                                        [reply](Response response) { reply->set_value(std::move(response)); });
  m_Waiting.push_back(exchange);
  lock.unlock();
  // Waits without the lock, so that Abort and other senders can get in.
  arrival.wait();
  lock.lock();
  std::erase(m_Waiting, exchange);
  return arrival.get();
}

void BlockingClient::Abort() {
  const std::scoped_lock lock(m_Mutex);
  m_Aborted = true;
  for (const auto& exchange : m_Waiting) exchange->Abort();
}

}  // namespace Runtime::Http
