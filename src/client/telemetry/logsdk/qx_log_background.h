#pragma once

#include <chrono>
#include <functional>
#include <stop_token>

// The SDK's threads: one worker that runs short jobs in order, and one thread for each long task. For any thread. What
// a job or a task throws is printed.
namespace Engine::QXLogBackground {

void Run(std::function<void()> action);
// The task returns soon after its token is stopped, whether through `cancellation` or by Stop.
void RunLongRunning(std::function<void(std::stop_token)> asyncWork, std::stop_source cancellation);
// Answers false, at once, when the token is stopped.
bool Delay(std::chrono::seconds time, const std::stop_token& token);

// For the main thread, at the end: wakes and joins every thread. What is queued, or is given later, never runs.
void Stop();
// Stopped by Stop, for what blocks on one of the threads.
std::stop_token Stopping();

}  // namespace Engine::QXLogBackground
