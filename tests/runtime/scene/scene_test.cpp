/*
 * Exercises the life of scene objects: hooks, transforms, templates and clones, assets, scene
 * loads, routines, tasks, worker jobs and preferences. Probe components write their hooks into one
 * shared diary, which a test empties and compares as a single line, so the order of events is
 * checked along with their presence. Time moves when a test steps its TestApp, and errors thrown
 * inside hooks or routines are collected there and read with TakeErrors. Counts of live objects
 * before and after show that nothing is left behind.
 */
#include <gmock/gmock.h>

#include "runtime/assets/asset_store.h"
#include "runtime/assets/builtin_resources.h"
#include "runtime/core/maths/color.h"
#include "runtime/core/threads.h"
#include "runtime/os/preferences.h"
#include "runtime/reflect/reflect.h"
#include "runtime/reflect/saved_event.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/rect_transform.h"
#include "runtime/scene/scenes.h"
#include "runtime/scene/task.h"
#include "runtime/scene/template.h"
#include "runtime/scene/time.h"
#include "tests/support/test_app.h"

namespace Runtime {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using Testing::TestApp;

std::vector<std::string> s_Diary;

void Note(std::string entry) { s_Diary.push_back(std::move(entry)); }
// Empties the diary as it reads it, so each expectation sees just what was noted since the last
// call.
std::string TakeDiary() { return Join(std::exchange(s_Diary, {}), ", "); }

enum class Mood { Calm, Wild };

struct Link {
  Handle<Transform> target;
  Mood mood = Mood::Calm;
};

struct INoisy {
  virtual ~INoisy() = default;
};

// Writes each of its hooks into the diary.
class Probe final : public Behaviour, public INoisy {
 public:
  void Ring(int times) { Note(fmt::format("{} rang {}", Name(), times)); }

  // Code that a test hangs on a hook. The hooks call these without a check, so an unset action has
  // to be callable and do nothing. They are not registered for reflection, unlike the fields saved
  // below.
  Action onUpdate, onDestroy, onResized, onChildrenChanged;
  int size = 3;
  Color tint;
  std::vector<Link> links;
  Handle<TextAsset> letter;
  SavedEvent<int> onKnock;

 private:
  void Awake() override { Note(Name() + " woke"); }
  void OnEnable() override { Note(Name() + " on"); }
  void Start() override { Note(Name() + " started"); }
  void Update() override { onUpdate(); }
  void OnDisable() override { Note(Name() + " off"); }
  // The note comes first, so the diary shows the owner's end before anything that the action
  // writes.
  void OnDestroy() override { Note(Name() + " gone"), onDestroy(); }
  void OnRectSizeChanged() override { Note(Name() + " resized"), onResized(); }
  // Takes the action out before running it. It therefore runs once, and a change of children made
  // by the action itself finds an empty one instead of recursing.
  void OnChildrenChanged() override { std::exchange(onChildrenChanged, {})(); }
};

REFLECT_ENUM(Mood, Calm, Wild)

REFLECT(Link, type) {
  type.Saved("target", &Link::target);
  type.Saved("mood", &Link::mood);
}

// The names registered here are the keys that templates use, and the fields are those a clone
// carries over. Ring is registered so that a saved event can find it by name.
REFLECT(Probe, type) {
  type.Saved("size", &Probe::size);
  type.Saved("tint", &Probe::tint);
  type.Saved("links", &Probe::links);
  type.Saved("letter", &Probe::letter);
  type.Saved("onKnock", &Probe::onKnock);
  type.Method("Ring", &Probe::Ring);
}

// Allows for rounding in rotations. A NaN in the value fails the match, because its distance
// compares as not less than the limit.
MATCHER_P(IsNear, expected, "") { return Vector3::Distance(arg, expected) < 1e-3f; }

class SceneTest : public testing::Test {
 protected:
  // The diary is global, so entries left by an earlier test, or written while the app started, are
  // dropped here.
  SceneTest() { TakeDiary(); }

  static Handle<Probe> MakeProbe(std::string name, Handle<Transform> parent = nullptr) {
    return GameObject::MakeRect(std::move(name), parent)->AddComponent<Probe>();
  }

  // One prefab refers to a text asset, one names itself as its template to force a cycle, and in
  // the scene x refers to y, which is created after it.
  TestApp app{
      {.files = {{"Assets/letter.txt", "dear"},
                 {"Assets/inner.prefab",
                  R"({"components": [{"type": "Probe", "size": 8, "letter": {"asset": "Assets/letter.txt"}}]})"},
                 {"Assets/loop.prefab", R"({"template": "Assets/loop.prefab"})"},
                 {"Builtin/Scenes/Next.scene", R"({"children": [
                            {"name": "x", "components": [{"type": "Probe", "links": [{"target": {"ref": "/y"}}]}]},
                            {"name": "y", "components": [{"type": "Probe"}]}]})"}}}};
};

// The parent starts inactive and the probe disabled, so the two conditions can be lifted one at a
// time. Waking needs only an active object, the other hooks need the enabled flag too.
TEST_F(SceneTest, HooksFollowActivityAndTheEnabledFlag) {
  const auto parent = GameObject::Make("parent");
  parent->SetActive(false);
  const auto probe = MakeProbe("a", parent->GetTransform());
  int updates = 0;
  // Throws on every update. The error must be reported each time without stopping later updates,
  // hence three updates and three errors at the end.
  probe->onUpdate = [&] { ++updates, throw Error("broken"); };
  probe->SetEnabled(false);
  // The search goes by interface and finds the probe even though its object is inactive and it is
  // disabled.
  EXPECT_EQ(parent->GetComponentInChildren<INoisy>(), probe);
  EXPECT_EQ(TakeDiary(), "");

  parent->SetActive(true);
  app.Step();
  EXPECT_EQ(TakeDiary(), "a woke");

  // Two updates run here, none while the parent is inactive, and a third in the last step. Start
  // comes once, although the probe is switched on twice.
  probe->SetEnabled(true);
  app.Step(2);
  parent->SetActive(false);
  app.Step();
  parent->SetActive(true);
  // Destroy waits for the next step, so the handle is still valid just after it. DestroyImmediate,
  // used in other tests, does not wait.
  Destroy(parent);
  EXPECT_TRUE(probe);
  app.Step();
  EXPECT_FALSE(probe);
  EXPECT_THROW(probe->Ring(1), Error);
  EXPECT_EQ(TakeDiary(), "a on, a started, a off, a on, a off, a gone");
  EXPECT_EQ(updates, 3);
  EXPECT_EQ(app.TakeErrors().size(), 3u);
}

// Destroy hooks change the tree while it is being taken down. A child moved out in time survives,
// an object added to the dying parent goes with it, and a child may destroy its own parent from
// inside its hook. The live count shows that nothing leaked or was freed twice.
TEST_F(SceneTest, DestroyHooksMayRescueAddAndDestroy) {
  const size_t before = Object::LiveCount();
  const auto parent = MakeProbe("parent");
  const auto rescued = MakeProbe("rescued", parent->GetTransform());
  const auto lost = MakeProbe("lost", parent->GetTransform());
  parent->onDestroy = [&] { rescued->GetTransform()->SetParent(nullptr); };
  lost->onDestroy = [&] { GameObject::Make("late", parent->GetTransform()); };
  DestroyImmediate(parent->GetGameObject());
  EXPECT_FALSE(parent || lost);
  ASSERT_TRUE(rescued && rescued->IsActiveAndEnabled());

  const auto child = MakeProbe("child", rescued->GetTransform());
  child->onDestroy = [&] { DestroyImmediate(rescued->GetGameObject()); };
  DestroyImmediate(child->GetGameObject());
  EXPECT_EQ(Object::LiveCount(), before);
  EXPECT_THAT(app.TakeErrors(), IsEmpty());
}

TEST_F(SceneTest, AParentThatHearsOfALostChildCannotBringItBack) {
  const size_t before = Object::LiveCount();
  const auto parent = MakeProbe("parent");
  const auto child = GameObject::Make("child", parent->GetTransform());
  // Set after the child was made, because the action runs only once and is meant for the child's
  // loss. It then tries to give the dying child a component, a child and its old parent back.
  parent->onChildrenChanged = [&] {
    child->AddComponent<Probe>();
    GameObject::Make("late", child->GetTransform());
    child->GetTransform()->SetParent(parent->GetTransform());
  };
  DestroyImmediate(child);
  EXPECT_EQ(parent->GetTransform()->ChildCount(), 0);
  DestroyImmediate(parent->GetGameObject());
  EXPECT_EQ(Object::LiveCount(), before);
  EXPECT_THAT(app.TakeErrors(), IsEmpty());
}

TEST_F(SceneTest, AHookThatRemovesItsOwnerDoesNotCostTheNextOneItsTurn) {
  const auto parent = GameObject::MakeRect("parent")->GetRectTransform();
  const auto first = MakeProbe("first", parent), second = MakeProbe("second", parent);
  const auto neighbour = second->GetGameObject()->AddComponent<Probe>();
  // Stretched before the actions are set, so the resize that this may cause destroys nothing yet.
  for (const auto& probe : {first, second}) probe->GetRectTransform()->Stretch();
  first->onResized = [&] { DestroyImmediate(first->GetGameObject()); };
  // Removes just the component and not its object, so the neighbour on the same object is next in
  // turn and must still hear of the resize.
  second->onResized = [&] { DestroyImmediate(second); };
  float heard = 0;
  neighbour->onResized = [&] { heard = neighbour->GetRectTransform()->GetRect().width; };
  parent->SetSizeDelta({7, 7});
  EXPECT_EQ(heard, 7);
}

// The first rotation turns right into up. The second holds a NaN and must leave that rotation as
// it was.
TEST_F(SceneTest, ARotationThatIsNoNumberIsIgnored) {
  const auto transform = GameObject::Make("a")->GetTransform();
  transform->SetEulerAngles({0, 0, 90});
  transform->SetEulerAngles({0, NAN, 0});
  EXPECT_THAT(transform->Right(), IsNear(Vector3::Up()));
}

TEST_F(SceneTest, TransformsComposeAndSurviveDegenerateValues) {
  const auto parent = GameObject::Make("parent")->GetTransform();
  const auto child = GameObject::Make("child")->GetTransform();
  parent->SetLocalEulerAngles({0, 0, 90});
  parent->SetLocalScale({2, 2, 2});
  child->SetPosition({0, 4, 0});
  // Taking a parent keeps the world placement. Undoing the quarter turn takes (0, 4, 0) to (4, 0,
  // 0), and the scale of 2 halves it to (2, 0, 0).
  child->SetParent(parent);
  EXPECT_THAT(child->LocalPosition(), IsNear(Vector3(2, 0, 0)));
  EXPECT_THAT(child->WorldScale(), IsNear(Vector3::One()));
  // The child is already below the parent, so this would close a loop.
  EXPECT_THROW(parent->SetParent(child), Error);

  parent->SetLocalPosition({1, 0, 0});
  child->SetLocalPosition({NAN, 0, 0});
  EXPECT_THAT(child->Position(), IsNear(Vector3(1, 4, 0)));
  // With a scale of zero the world placement cannot be kept, as that would divide by zero. The new
  // child falls on the parent's own position instead, and the sibling index of -5 is clamped to
  // the first place.
  parent->SetLocalScale({});
  const auto other = GameObject::Make("other")->GetTransform();
  other->SetParent(parent);
  other->SetSiblingIndex(-5);
  EXPECT_THAT(other->Position(), IsNear(Vector3(1, 0, 0)));
  EXPECT_EQ(parent->GetChild(0), GameObject::Find("parent/other")->GetTransform());
}

// Whatever changed, and whether or not the placement was read in between, it is the product down from the root.
TEST_F(SceneTest, AWorldPlacementIsTheProductOfThoseAboveAfterAnyChanges) {
  const auto root = GameObject::Make("root")->GetTransform();
  const auto arm = GameObject::Make("arm", root)->GetTransform();
  const auto hand = GameObject::Make("hand", arm)->GetTransform();
  const Handle<Transform> chain[] = {root, arm, hand};
  // The slow reference: it multiplies the local matrices from the root down on each call and keeps
  // nothing. It is a std::function because it calls itself.
  const std::function<Matrix4(const Transform&)> product = [&](const Transform& t) {
    return t.Parent() ? product(*t.Parent()) * t.LocalToParent() : t.LocalToParent();
  };
  const std::pair<std::string_view, std::function<void()>> steps[] = {
      {"the root turns and grows", [&] { root->SetLocalEulerAngles({10, 20, 30}), root->SetLocalScale({2, 3, 1}); }},
      {"the hand moves", [&] { hand->SetLocalPosition({1, 2, 3}); }},
      {"the arm moves, then the hand",
       [&] { arm->SetLocalPosition({-1, 0.5f, 0}), hand->SetLocalPosition({4, 0, 1}); }},
      {"the hand moves, then the root turns", [&] { hand->SetLocalPosition({0, 1, 0}), root->Rotate({0, 0, 45}); }},
      {"the arm moves, then shrinks", [&] { arm->SetLocalPosition({3, 3, 3}), arm->SetLocalScale({0.5f, 1, 1}); }},
      {"the root moves", [&] { root->SetLocalPosition({7, -2, 1}); }},
  };
  // The first pass reads all placements after each step, so each change meets fresh results. The
  // second reads once at the end, so changes pile up on objects whose placement is already out of
  // date.
  for (const bool readEachTime : {true, false}) {
    for (const auto& [step, make] : steps) {
      make();
      if (!readEachTime) continue;
      for (const auto& t : chain) EXPECT_EQ(t->LocalToWorld(), product(*t)) << step << " " << t->Name();
    }
    for (const auto& t : chain) EXPECT_EQ(t->LocalToWorld(), product(*t)) << t->Name();
  }
}

TEST_F(SceneTest, APathStepsDownByNameUpByTwoDotsAndSkipsEmptySteps) {
  const auto root = GameObject::Make("root")->GetTransform();
  const auto arm = GameObject::Make("arm")->GetTransform();
  const auto hand = GameObject::Make("hand")->GetTransform();
  arm->SetParent(root);
  hand->SetParent(arm);
  // An empty path is the object itself, going above the root finds nothing, and a name must match
  // whole, so "han" does not find "hand".
  const std::pair<std::string_view, Handle<Transform>> paths[] = {{"", root},
                                                                  {"arm", arm},
                                                                  {"arm/hand", hand},
                                                                  {"arm//hand/", hand},
                                                                  {"./arm/./hand", hand},
                                                                  {"arm/hand/..", arm},
                                                                  {"arm/../arm/hand", hand},
                                                                  {"..", nullptr},
                                                                  {"leg/hand", nullptr},
                                                                  {"arm/han", nullptr}};
  for (const auto& [path, found] : paths) EXPECT_EQ(root->Find(path), found) << path;
  EXPECT_EQ(hand->Find("../../arm"), arm);
}

TEST_F(SceneTest, RectanglesFollowTheirParentAtOnce) {
  const auto parent = GameObject::MakeRect("parent")->GetRectTransform();
  const auto child = MakeProbe("child", parent)->GetRectTransform();
  // The parent spans -100 to 100 by -200 to 200 once resized. The anchors take its full width and
  // lower half, and the offsets move the left edge to -90 and the right edge to 80.
  child->SetAnchors({0, 0}, {1, 0.5f});
  child->SetOffsets({10, 0}, {-20, 0});
  TakeDiary();
  parent->SetSizeDelta({200, 400});
  EXPECT_EQ(TakeDiary(), "child resized");
  EXPECT_THAT(child->WorldCorners()[0], IsNear(Vector3(-90, -200, 0)));
  EXPECT_THAT(child->WorldCorners()[2], IsNear(Vector3(80, 0, 0)));
  child->SetLocalPosition({0, 0, 0});
  // The middle of the anchors lies a quarter of the way up the parent, at y = -200 + 100 = -100.
  // The local origin is 100 above that.
  EXPECT_EQ(child->AnchoredPosition(), Vector2(0, 100));

  const auto plain = GameObject::Make("plain", parent);
  GameObject::Make("below", plain->GetTransform());
  // The new component takes the place of the plain transform, and the child below must then name
  // it as its parent.
  const auto rect = plain->AddComponent<RectTransform>();
  EXPECT_EQ(parent->Find("plain/below/.."), rect);
}

// A reference to something inside the cloned tree must point to its copy, while one to an object
// outside stays as it is. The saved event follows the same rule.
TEST_F(SceneTest, TemplatesSetFieldsAndClonesRemapInnerReferences) {
  const auto original = app.Spawn(R"({"name": "a", "components": [{"type": "Probe", "tint": "#FF0000",
      "links": [{"target": {"ref": "b"}, "mood": "Wild"}],
      "onKnock": [{"ref": "b", "type": "Probe", "method": "Ring"}]}],
    "children": [{"name": "b", "template": "Assets/inner.prefab", "rect": {"m_SizeDelta": [4, 5]}}]})")
                            ->GetComponent<Probe>();
  const auto outside = GameObject::Make("outside")->GetTransform();
  original->links.push_back({outside});

  const auto clone = Instantiate(original, outside);
  const auto inner = clone->GetTransform()->Find("b");
  EXPECT_EQ(clone->Name(), "a(Clone)");
  EXPECT_EQ(clone->tint, Color(1, 0, 0, 1));
  EXPECT_TRUE(clone->size == 3 && clone->links[0].mood == Mood::Wild);
  EXPECT_TRUE(clone->links[0].target == inner && clone->links[1].target == outside);
  EXPECT_EQ(inner->GetRectTransform()->Size(), Vector2(4, 5));
  EXPECT_EQ(inner->GetComponent<Probe>()->letter->Text(), "dear");

  // Renames the copy alone, so the diary tells whether the event rang the copy or the original.
  inner->SetName("renamed");
  TakeDiary();
  clone->onKnock.Raise(2);
  EXPECT_EQ(TakeDiary(), "renamed rang 2");
}

// Past the room that it was given, as a tree of templates within templates may take it.
TEST_F(SceneTest, ARemapFindsEveryCopyHoweverManyAndKeepsWhatLiesOutside) {
  std::vector<std::pair<Handle<GameObject>, Handle<GameObject>>> pairs;
  Remap remap;
  // Enough pairs to make the table grow several times over, after which the early entries must
  // still be found.
  for (int i = 0; i < 300; ++i) {
    const auto& [original, copy] = pairs.emplace_back(GameObject::Make("original"), GameObject::Make("copy"));
    remap.Add(original.Id(), copy);
  }
  const auto outside = GameObject::Make("outside");
  const auto gone = GameObject::Make("gone");
  const ObjectId goneId = gone.Id();
  DestroyImmediate(gone);
  for (const auto& [original, copy] : pairs) ASSERT_EQ(remap(original.Id()), copy);
  // Calling the remap with an object it has no copy for gives back that object, whereas CopyOf
  // gives nothing. Ids of destroyed objects and empty ids give nothing either way.
  EXPECT_EQ(remap(outside.Id()), outside);
  EXPECT_FALSE(remap.CopyOf(outside.Id()));
  EXPECT_FALSE(remap(goneId));
  EXPECT_FALSE(remap(ObjectId()));
}

// Each case fails at another stage, from parsing to resolving references, and its message must say
// where. The live count at the end shows that objects built before the failure were removed again.
TEST_F(SceneTest, ABrokenTemplateNamesThePlaceAndLeavesNothing) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"name": )", "test.prefab: parse error at line 1"},
      {R"({"nmae": "a"})", "/nmae: unknown field"},
      {R"({"children": [{"components": [{"type": "Nope"}]}]})", "/children/0/components/0/type: unknown"},
      {R"({"components": [{"type": "Probe", "sise": 1}]})", "Probe has no field \"sise\"; did you mean `size`?"},
      {R"({"components": [{"type": "Probe", "size": "big"}]})", "/components/0/size: expected a whole number"},
      {R"({"components": [{"type": "Probe", "links": [{"mood": "Sad"}]}]})", "\"Sad\" is no Mood"},
      {R"({"components": [{"type": "Probe", "links": [{"target": {"ref": "b"}}]}]})", "there is no object \"b\""},
      {R"({"components": [{"type": "Probe", "letter": {"asset": "Assets/no.txt"}}]})",
       "'Assets/no.txt' does not exist"},
      {R"({"components": [{"type": "Probe", "onKnock": [{"ref": "", "type": "Probe", "method": "No"}]}]})",
       "no method"},
      {R"({"template": "Assets/loop.prefab"})", "depends on itself"},
  };
  const size_t before = Object::LiveCount();
  for (const auto& [json, message] : cases) {
    EXPECT_THAT([&] { app.Spawn(json); }, testing::ThrowsMessage<Error>(HasSubstr(message))) << json;
  }
  EXPECT_EQ(Object::LiveCount(), before);
}

TEST_F(SceneTest, AnAssetKeepsItsDependenciesUntilItIsReleased) {
  AssetStore store(Application::Package());
  const std::string path = "Assets/inner.prefab";
  // The prefab is acquired by its path, while the text comes along as its dependency and is never
  // acquired itself. Being a template, the object runs no hooks, so the diary stays empty.
  const auto inner = store.Acquire(path, AssetStore::Decode(*store.Files(), path, {}))[0].As<GameObject>();
  const auto letter = inner->GetComponent<Probe>()->letter;
  store.UnloadUnused();
  // Gives any deferred destruction the time to happen, so a wrong unload would show in the next
  // check.
  app.Step();
  EXPECT_TRUE(letter && inner->IsTemplate() && TakeDiary().empty());
  store.Release(path);
  store.UnloadUnused();
  app.Step();
  EXPECT_FALSE(inner || letter);
}

TEST_F(SceneTest, ASceneLoadSparesOnlySurvivors) {
  const auto survivor = MakeProbe("survivor");
  survivor->GetGameObject()->SetSurvivesSceneLoad(true);
  const auto asset = Create<TextAsset>("made at run time");
  // Reads the asset while the old scene is taken down. Assets without users must therefore go
  // after the objects' destroy hooks have run.
  MakeProbe("old")->onDestroy = [&] { Note(std::string(asset->Text())); };
  // A load that fails must leave the present scene alone: "old" is still there to be switched off
  // by the next load.
  Scenes::Load("Missing");
  app.Step();
  EXPECT_THAT(app.TakeErrors(), ElementsAre("The application has no scene 'Missing'."));

  TakeDiary();
  Scenes::Load("Next");
  app.Step(2);
  // The old scene goes first, then each new probe wakes and is switched on in tree order, and both
  // start only after that.
  EXPECT_EQ(TakeDiary(), "old off, old gone, made at run time, x woke, x on, y woke, y on, x started, y started");
  EXPECT_TRUE(survivor && !asset);
  EXPECT_EQ(GameObject::Find("/x")->GetComponent<Probe>()->links[0].target, GameObject::Find("y")->GetTransform());
}

// Parameters are taken by value, because the coroutine goes on after the call and references to
// temporaries would dangle.
Routine Pause(Wait wait, std::string then) {
  co_await wait;
  Note(then);
}

// Runs an action between two routines, from inside the routine itself, so the action can stop or
// destroy what is running it.
Routine Chain(Routine first, Action between, Routine second) {
  co_await first;
  between();
  co_await second;
}

TEST_F(SceneTest, RoutinesResumeInTheirPhaseAndByTheirClock) {
  const auto probe = MakeProbe("a");
  app.Step();
  TakeDiary();
  Time::SetScale(0.5f);
  probe->StartRoutine(Pause(Wait::Seconds(0.1f), "scaled"));
  probe->StartRoutine(Pause(Wait::RealSeconds(0.1f), "real"));
  probe->StartRoutine(Pause(Wait::EndOfFrame(), "end"));
  probe->StartRoutine(Pause(Wait::FixedStep(), "fixed"));
  // One step has run already, so the three steps of the loop are frames 2, 3 and 4.
  probe->StartRoutine(Pause(Wait::Until([] { return Time::FrameCount() == 4; }), "until"));
  // Disabling the component does not stop its routines. The first step of 0.1 s completes the real
  // wait but adds only 0.05 s of scaled time, so "scaled" needs the second.
  probe->SetEnabled(false);
  for (const char* expected : {"a off, fixed, real, end", "scaled", "until"}) {
    app.Step(1, 0.1);
    EXPECT_EQ(TakeDiary(), expected);
  }
}

TEST_F(SceneTest, ARoutineEndsWhenStoppedFromInsideDeactivatedOrBroken) {
  const auto probe = MakeProbe("a");
  // Each ending runs between "first" and "second", and all but the empty one must keep "second"
  // from being written. The one that destroys the probe has to come last, since the others need
  // it.
  const std::pair<Action, std::string_view> endings[] = {
      {[] {}, "first, second"},
      {[&] { probe->StopAllRoutines(); }, "first"},
      {[] { throw Error("broken"); }, "first"},
      {[&] { DestroyImmediate(probe); }, "first, a off, a gone"},
  };
  app.Step();
  for (const auto& [ending, expected] : endings) {
    TakeDiary();
    const RoutineHandle routine = probe->StartRoutine(Chain(Pause({}, "first"), ending, Pause({}, "second")));
    EXPECT_TRUE(routine);
    app.Step(3);
    EXPECT_FALSE(routine);
    EXPECT_EQ(TakeDiary(), expected);
  }
  EXPECT_THAT(app.TakeErrors(), ElementsAre("broken"));
}

TEST_F(SceneTest, AScriptCanBeTheBodyOfARoutine) {
  app.Lua().Globals().Set("probe", MakeProbe("a"));
  // Three steps of 0.25 s make 0.75 s, which is short of the wait. Two more pass it and also give
  // the bare yield its next frame, where the error is raised and reported.
  app.Lua().DoString(R"(
    probe:StartRoutine(function()
      stage = 1
      coroutine.yield(Host.Runtime.Wait.Seconds(1))
      stage = 2
      coroutine.yield()
      error("broken")
    end))");
  app.Step(3, 0.25);
  EXPECT_EQ(app.Lua().Globals().Get<int>("stage"), 1);
  app.Step(2, 0.25);
  EXPECT_EQ(app.Lua().Globals().Get<int>("stage"), 2);
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("broken")));
}

// Waits a frame after its input arrives, so chained calls finish in different frames and a result
// has to be kept for those who wait.
Task<int> Doubled(Task<int> input) {
  const int value = co_await input;
  co_await Wait::NextFrame();
  co_return value * 2;
}

Routine Report(Task<int> task) { Note(std::to_string(co_await task)); }

// Completing with 3 gives 6, and doubling that task gives 12. The stopped report adds no second 6,
// the failed task that nobody awaits reports its error, and the one whose source never completes
// stays silent.
TEST_F(SceneTest, TasksCarryResultsAndErrorsToEveryWaiter) {
  const auto probe = MakeProbe("a");
  const Task<int>::Source good, bad, never;
  const Task<int> doubled = Doubled(good.GetTask());
  probe->StartRoutine(Report(doubled));
  probe->StartRoutine(Report(Doubled(doubled)));
  probe->StartRoutine(Report(doubled)).Stop();
  Doubled(bad.GetTask());
  Doubled(never.GetTask());
  app.Step();
  TakeDiary();

  good.Complete(3);
  bad.Fail(std::make_exception_ptr(Error("nobody asked")));
  app.Step(4);
  EXPECT_EQ(TakeDiary(), "6, 12");
  EXPECT_THAT(app.TakeErrors(), ElementsAre("nobody asked"));
}

TEST_F(SceneTest, AShutdownEndsTheTasksUnderWayAndTheNextApplicationRunsItsOwnTasksOnItsOwnFiles) {
  const Task<int>::Source before, after;
  const Task<int> cut = Doubled(before.GetTask());
  // Loaded here so that a copy kept beyond the shutdown would show when the next application,
  // whose files lack this scene, asks for it.
  EXPECT_TRUE(BuiltinResources::Load<GameObject>("Scenes/Next.scene"));
  app.Quit();
  // Its waiter was destroyed with the application.
  before.Complete(1);
  EXPECT_FALSE(cut.IsDone());

  TestApp next({.files = {{"Builtin/Scenes/Other.scene", "{}"}}});
  const Task<int> doubled = Doubled(after.GetTask());
  after.Complete(4);
  next.StepUntil([&] { return doubled.IsDone(); });
  EXPECT_EQ(doubled.Result(), 8);
  EXPECT_FALSE(BuiltinResources::Load<GameObject>("Scenes/Next.scene"));
  EXPECT_TRUE(BuiltinResources::Load<GameObject>("Scenes/Other.scene"));
}

TEST_F(SceneTest, WorkersReportOnTheMainThreadAndLogUnheard) {
  // The job runs on a worker and the second function on the main thread, which matters because the
  // diary has no lock. What the worker logs must not appear among the app's errors.
  Workers::Compute([] { return Console::Error("from a worker"), 7; },
                   [](Outcome<int> done) { Note(std::to_string(*done.value)); });
  app.StepUntilIdle();
  // The return type is spelled out because a body that only throws would be deduced as void. The
  // exception arrives as text in the outcome and is not logged.
  Workers::Compute([]() -> int { throw Error("failed"); }, [](Outcome<int> done) { Note(done.error); });
  app.StepUntilIdle();
  EXPECT_EQ(TakeDiary(), "7, failed");
  EXPECT_THAT(app.TakeErrors(), IsEmpty());
}

TEST_F(SceneTest, DamagedPreferencesAreSetAsideAndNewOnesSavedAtExit) {
  const Path file = Application::PersistentPath() / "preferences.json";
  // Written before the first use of Preferences, so the unreadable file is what gets loaded. Its
  // content must survive under the new name, and the fresh values reach the old name on quitting.
  ReplaceFile(file, "{ cut");
  Preferences().Set("language", "ja");
  app.Quit();
  EXPECT_EQ(ReadFile(file.string() + ".damaged"), "{ cut");
  EXPECT_EQ(KeyValueFile(file).Find("language"), "ja");
}

}  // namespace
}  // namespace Runtime
