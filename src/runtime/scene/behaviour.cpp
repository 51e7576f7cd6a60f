/*
 * Decides when a behaviour's hooks run. A change of activity or of the enabled flag leads to
 * FollowActivity, which wakes, enables or disables, and enters the behaviour into a list for each
 * tick it still wants. RunTick walks one such list, runs the hooks through RunHook and then sweeps
 * out the entries that no longer want the tick. The bits in m_Listed prevent double entries; those
 * in m_Declined mark ticks that are never wanted again.
 */
#include "runtime/scene/behaviour.h"

#include <array>

#include "runtime/core/console.h"
#include "runtime/core/scoped.h"
#include "runtime/scene/script_routine.h"
#include "runtime/scene/transform.h"

namespace Runtime {
namespace {

using enum Behaviour::Tick;

std::vector<Handle<Behaviour>>& Listeners(Behaviour::Tick tick) {
  return Immortal<std::array<std::vector<Handle<Behaviour>>, 4>>()[static_cast<int>(tick)];
}

}  // namespace

void Behaviour::SetEnabled(bool enabled) {
  m_Enabled = enabled;
  FollowActivity();
}

RoutineHandle Behaviour::StartRoutine(Routine routine) {
  if (IsDying()) return nullptr;
  if (!GetGameObject()->IsActiveInHierarchy()) {
    Console::Error(fmt::format("A routine cannot start on '{}', which is inactive.", Name()));
    return nullptr;
  }
  // Handles that have turned false are dropped here, so the list does not grow with each routine
  // started.
  std::erase_if(m_Routines, [](const RoutineHandle& known) { return !known; });
  RoutineHandle handle;
  Routines::Start(std::move(routine), [&](RoutineHandle started) { handle = m_Routines.emplace_back(started); });
  return handle;
}

void Behaviour::StopAllRoutines() {
  // The list is emptied before the first stop, so whatever a stop sets off cannot alter the list
  // being walked.
  for (const RoutineHandle& routine : std::exchange(m_Routines, {})) routine.Stop();
}

void Behaviour::FollowActivity() {
  // Asked afresh after each hook, which may change it.
  const auto isActive = [this] { return !IsDying() && GetGameObject() && GetGameObject()->IsActiveInHierarchy(); };

  // The flag is set before the hook runs: an Awake that leads back here does not wake it twice.
  if (isActive() && !std::exchange(m_Woken, true)) Guarded([this] { Awake(); });
  if (!isActive()) StopAllRoutines();

  const bool shouldRun = isActive() && m_Enabled;
  if (std::exchange(m_Running, shouldRun) == shouldRun) return;
  if (shouldRun) {
    for (const Tick tick : {Tick::Start, Fixed, Tick::Update, Late}) {
      // A behaviour disabled and enabled again before the next sweep still has its bit, and so is
      // not listed twice.
      if (!Wants(tick) || (m_Listed & Bit(tick))) continue;
      m_Listed |= Bit(tick);
      Listeners(tick).emplace_back(this);
    }
  }
  Guarded([&] { shouldRun ? OnEnable() : OnDisable(); });
}

void Behaviour::RunHook(Tick tick) {
  if (tick == Tick::Start) {
    // Declined before the call, so Start runs once even if it throws, and the updates that wait
    // for it may go ahead.
    Decline(Tick::Start);
    return Start();
  }
  // One that was enabled earlier in this frame waits for its start.
  if (Wants(Tick::Start)) return;
  tick == Fixed ? FixedUpdate() : tick == Late ? LateUpdate() : Update();
}

void Behaviour::RunTick(Tick tick) {
  auto& listeners = Listeners(tick);
  // By index: hooks enable further behaviours.
  for (size_t i = 0; i < listeners.size(); ++i) {
    // Fetched anew by index, as a hook may have destroyed this behaviour or made the vector
    // reallocate.
    Behaviour* behaviour = listeners[i].Get();
    if (behaviour && behaviour->Wants(tick)) Guarded([&] { behaviour->RunHook(tick); });
  }
  std::erase_if(listeners, [tick](const Handle<Behaviour>& behaviour) {
    if (behaviour && behaviour->Wants(tick)) return false;
    // With the bit cleared, a later enabling can list it again.
    if (behaviour) behaviour->m_Listed &= ~Bit(tick);
    return true;
  });
}

void Behaviour::Dismantle(Teardown&) {
  FollowActivity();
  if (m_Woken) OnDestroy();
}

REFLECT(Behaviour, type) {
  type.Saved("m_Enabled", &Behaviour::m_Enabled);
  type.Property("Enabled", &Behaviour::IsEnabled, &Behaviour::SetEnabled);
  type.Property("IsActiveAndEnabled", &Behaviour::IsActiveAndEnabled);
  type.Method("StartRoutine", &Behaviour::StartRoutine);
  type.Method("StopAllRoutines", &Behaviour::StopAllRoutines);
}

}  // namespace Runtime
