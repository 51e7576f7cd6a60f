#pragma once

#include <span>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/handle.h"

// In a class whose descriptor (runtime/reflect/reflect.h) names private members.
#define REFLECTED(Class) friend void Describe(::Runtime::Descriptor<Class>&)

namespace Runtime {

template <class T>
class Descriptor;

// The base of everything that scripts and late callbacks may outlive: scene objects, components, assets, modules.
//
// An object is made by Create, referred to by Handle and ended by Destroy. Its memory stays until the frame is over,
// so `this` is still good in a method that has destroyed its own object. Main thread only.
class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  virtual const std::string& Name() const { return m_Name; }
  virtual void SetName(std::string name) { m_Name = std::move(name); }
  ObjectId Id() const { return m_Id; }

  // True from the start of the destroy hooks, while handles are still true.
  bool IsDying() const { return m_Dying; }

  // Whether it outlives a scene load. A scene object does when its root does.
  bool SurvivesSceneLoad() const { return m_SurvivesSceneLoad; }
  void SetSurvivesSceneLoad(bool survives) { m_SurvivesSceneLoad = survives; }

  // Bits for the tools that list objects. They change nothing at run time.
  int HideFlags() const { return m_HideFlags; }
  void SetHideFlags(int flags) { m_HideFlags = flags; }

  static Handle<Object> Find(ObjectId id);
  static size_t LiveCount();
  static std::vector<Handle<Object>> AllLive();

  // For the frame loop: carries out the pending Destroy calls, then frees what has been destroyed.
  static void FinishDestruction();

 protected:
  // The objects that go down together. All their hooks run before any of their handles turns false.
  class Teardown {
   public:
    void Add(Object& object);

   private:
    friend void DestroyTogether(std::span<const Handle<Object>> objects);
    std::vector<Handle<Object>> m_Dying;
  };

  Object();

  // The first step of destruction: run hooks, and add whatever this object owns.
  virtual void Dismantle(Teardown&) {}
  // The last step, just before handles turn false: leave the structures that hold this object.
  virtual void Unlink() {}

 private:
  friend void DestroyTogether(std::span<const Handle<Object>> objects);

  std::string m_Name;
  ObjectId m_Id;
  int m_HideFlags = 0;
  bool m_Dying = false;
  bool m_SurvivesSceneLoad = false;
};

// Makes an object, which goes with the current scene unless it is destroyed earlier or marked to survive.
//
// This is the only way to make one. A class that only it and its friends may make still has public constructors, for
// Create to call, but their first parameter is its own private `struct Passkey { explicit Passkey() = default; };`,
// which nobody else can name or write: `Create<GameObject>(Passkey(), name)`.
template <std::derived_from<Object> T, class... Arguments>
Handle<T> Create(Arguments&&... arguments) {
  return new T(std::forward<Arguments>(arguments)...);
}

// Each of these accepts a false handle.
void Destroy(Handle<Object> object);  // at the end of the frame
void DestroyImmediate(Handle<Object> object);
void DestroyTogether(std::span<const Handle<Object>> objects);  // at once

}  // namespace Runtime
