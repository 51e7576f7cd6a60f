#pragma once

#include <vector>

#include "runtime/scene/component.h"
#include "runtime/scene/routine.h"

namespace Runtime {

// A component that can be enabled, has hooks and runs routines. Each hook is guarded: its error goes to the console.
class Behaviour : public Component {
 public:
  enum class Tick { Start, Fixed, Update, Late };

  bool IsEnabled() const { return m_Enabled; }
  void SetEnabled(bool enabled);
  // True from just before OnEnable until just before OnDisable.
  bool IsActiveAndEnabled() const { return m_Running; }
  bool HasWoken() const { return m_Woken; }

  // Runs it to its first wait. It ends when the object is deactivated or this is destroyed; disabling leaves it be.
  // On an inactive object nothing is started, and an error is logged.
  RoutineHandle StartRoutine(Routine routine);
  void StopAllRoutines();

  void OnSavedFieldsChanged() override { FollowActivity(); }

  // For the frame loop.
  static void RunTick(Tick tick);

 protected:
  // Once, when the object first is active, whether or not this is enabled.
  virtual void Awake() {}
  virtual void OnEnable() {}
  // Once, before the first update while enabled.
  virtual void Start() {}
  virtual void OnDisable() {}
  // Only if it woke.
  virtual void OnDestroy() {}

  // These reach a behaviour that has woken and whose object is active.
  virtual void OnParentChanged() {}       // its own, or that of an ancestor
  virtual void OnChildrenChanged() {}     // one came, went or changed place
  virtual void OnChildExtentChanged() {}  // one was resized, activated or deactivated
  virtual void OnRectSizeChanged() {}

  void Dismantle(Teardown& teardown) override;

 private:
  friend GameObject;
  friend Transform;
  friend RectTransform;
  friend class TemplateBuilder;
  REFLECTED(Behaviour);

  // Override these freely. They are private so that no override calls them: reaching one is how the loop learns that
  // the class does not need that hook, and drops it from the list.
  virtual void FixedUpdate() { Decline(Tick::Fixed); }
  virtual void Update() { Decline(Tick::Update); }
  virtual void LateUpdate() { Decline(Tick::Late); }

  static constexpr uint8_t Bit(Tick tick) { return 1 << static_cast<int>(tick); }
  void Decline(Tick tick) { m_Declined |= Bit(tick); }
  bool Wants(Tick tick) const { return m_Running && !(m_Declined & Bit(tick)); }
  void RunHook(Tick tick);

  // Wakes, enables or disables, as its object and its flag now require.
  void FollowActivity();

  bool m_Enabled = true;
  bool m_Woken = false;
  bool m_Running = false;
  uint8_t m_Declined = 0;
  uint8_t m_Listed = 0;
  std::vector<RoutineHandle> m_Routines;
};

}  // namespace Runtime
