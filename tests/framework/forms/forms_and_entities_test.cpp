/*
 * Checks the life of forms and entities by the order in which their hooks run. Page and Actor
 * write each hook with the id of their form or entity into one shared diary, and a test compares
 * the whole text after the application has settled. A reaction filed under an entry runs inside
 * that hook, which is how the tests close or hide things in the middle of a change. Instances come
 * from pools, so an "init" shows a new instance and its absence a reused one.
 */
#include "framework/base/helper.h"
#include "framework/entities/entity_component.h"
#include "framework/forms/ui_component.h"
#include "framework/resources/resource_component.h"
#include "runtime/reflect/reflect.h"
#include "tests/framework/framework_test.h"

namespace Framework {
namespace {

using namespace Runtime;
using testing::ElementsAre;

// Entries are the hook and then the id, each followed by a space, as in "init1 open1 ". The diary
// outlives a test, so what one leaves unread would show up in the next.
std::string s_Diary;
// Runs inside the hook whose entry it is filed under.
std::map<std::string, Action> s_Reactions;

void Note(int id, std::string_view hook) {
  const std::string entry = fmt::format("{}{}", hook, id);
  s_Diary += entry + " ";
  // The reaction is taken out of the map before it runs, so it runs once even if it brings about
  // the same entry again. The entry is already written by then, so hooks that the reaction causes
  // come after it.
  if (const auto reaction = s_Reactions.extract(entry)) reaction.mapped()();
}

class Page final : public UIFormLogic {
  void Tell(std::string_view hook) const { Note(GetUIForm()->SerialId(), hook); }

  void OnInit(const Value&) override { Tell("init"); }
  // Opening and resuming are told after the base has done its part, closing before it, while the
  // form is still open.
  void OnOpen(const Value& userData) override { UIFormLogic::OnOpen(userData), Tell("open"); }
  void OnClose(bool isShutdown, const Value& userData) override {
    Tell(isShutdown ? "shutdown" : "close"), UIFormLogic::OnClose(isShutdown, userData);
  }
  void OnRecycle() override { Tell("recycle"); }
  void OnPause() override { UIFormLogic::OnPause(), Tell("pause"); }
  void OnResume() override { UIFormLogic::OnResume(), Tell("resume"); }
  // With a form given, the entry names both: form 2 over form 1 writes "2covers1". Without one it
  // is "cover" and the form's own id.
  void OnCover(Handle<UIForm> by) override { Tell(by ? fmt::format("{}covers", by->SerialId()) : "cover"); }
  void OnReveal() override { Tell("reveal"); }
};

class Actor final : public EntityLogic {
  void Tell(std::string_view hook) const { Note(GetEntity()->EntityId(), hook); }

  void OnInit(const Value&) override { Tell("init"); }
  void OnShow(const Value& userData) override { EntityLogic::OnShow(userData), Tell("show"); }
  void OnHide(bool isShutdown, const Value& userData) override {
    Tell("hide"), EntityLogic::OnHide(isShutdown, userData);
  }
  void OnRecycle() override { Tell("recycle"); }
  void OnDetached(Handle<EntityLogic>, const Value&) override { Tell("detached"); }
};

class RefusingHelper final : public DefaultUIFormHelper {
  Handle<UIForm> CreateUIForm(GameObject&, UIGroup&, const Value&) override { return nullptr; }
};

// Reflection lets the prefab, the scene and the scripts name these types as text, such as "Page"
// or "Actor".
REFLECT(RefusingHelper, type) { OfferAsHelper(type); }
REFLECT(Page, type) {}
REFLECT(Actor, type) {}

class InstancesTest : public Testing::FrameworkTest {
 protected:
  static constexpr char kPage[] = "Assets/Main/page.prefab";

  // The pools, the UI and the entities are members with initializers, so they exist before this
  // body adds the resource component and the groups.
  InstancesTest()
      : FrameworkTest(
            {.files = {{kPage, R"({"rect": {}, "components": [{"type": "Page"}]})"}, {"Assets/Main/note.txt", "text"}},
             .settings = {{"mode", "editor"}}}) {
    Add<ResourceComponent>();
    ui->AddUIGroup("Normal");
    entities->AddEntityGroup("Default", {});
  }

  // Reading empties the diary, so each check sees only what happened since the last one.
  std::string Settle() {
    app.StepUntilIdle();
    return std::exchange(s_Diary, "");
  }

  Handle<ObjectPoolComponent> pools = Add<ObjectPoolComponent>();
  Handle<UIComponent> ui = Add<UIComponent>("UI");
  Handle<EntityComponent> entities = Add<EntityComponent>("Entities");
};

TEST_F(InstancesTest, FormsCoverPauseAndComeBackFromThePool) {
  const auto opened = Record<OpenUIFormSuccessEventArgs>();
  app.Lua().DoString("page = 'Assets/Main/page.prefab' UI:OpenUIForm(page, 'Normal') UI:OpenUIForm(page, 'Normal')");
  EXPECT_EQ(Settle(), "init1 open1 resume1 reveal1 init2 open2 resume2 reveal2 2covers1 ");

  EXPECT_EQ(ui->OpenUIForm(kPage, "Normal", 0, true), 3);
  // Form 3 pauses what it covers. Form 2 is both covered and paused, while form 1, already covered
  // by form 2, is only paused.
  EXPECT_EQ(Settle(), "init3 open3 resume3 reveal3 cover2 pause2 pause1 ");
  EXPECT_FALSE(ui->GetUIForm(1)->GetGameObject()->IsActiveSelf());
  const auto third = ui->GetUIForm(3);
  ui->CloseUIForm(3);
  // On the way back form 1 resumes without a reveal, since form 2 still lies over it. The
  // recycling comes last, after the others have woken.
  EXPECT_EQ(Settle(), "cover3 pause3 close3 resume2 reveal2 resume1 recycle3 ");

  ui->OpenUIForm(kPage, "Normal");
  EXPECT_TRUE(ui->IsLoadingUIForm(4) && !ui->HasUIForm(4));
  // There is no "init4": form 4 takes over the instance that form 3 gave back, which is why
  // `third` is the same object.
  EXPECT_EQ(Settle(), "open4 resume4 reveal4 4covers2 ");
  EXPECT_TRUE(ui->GetUIForm(4) == third && third->DepthInUIGroup() == 3 && opened->size() == 4);

  Entry::Shutdown(ShutdownType::None);
  EXPECT_THAT(Settle(), testing::EndsWith("shutdown1 "));
  EXPECT_FALSE(third);
}

TEST_F(InstancesTest, AFormThatFailsOrIsClosedEarlyLeavesNothing) {
  const auto failed = Record<OpenUIFormFailureEventArgs>();
  const auto opened = Record<OpenUIFormSuccessEventArgs>();
  // Fetching the pool before counting keeps whatever that call creates out of the difference.
  ui->InstancePool();
  const size_t before = Object::LiveCount();
  // The missing group is refused at once and takes no id. The three requests that follow take 1 to
  // 3, so the next form that loads is 4.
  EXPECT_THROW(ui->OpenUIForm(kPage, "Absent"), Error);
  ui->CloseUIForm(ui->OpenUIForm(kPage, "Normal"));
  ui->OpenUIForm("Assets/Main/absent.prefab", "Normal");
  ui->OpenUIForm("Assets/Main/note.txt", "Normal");
  // Form 4 is closed during its init and so never opens, yet its instance goes to the pool. Form 5
  // reuses it, closes during its open, and is recycled although its OnClose throws.
  s_Reactions["init4"] = [&] { ui->CloseUIForm(4); };
  s_Reactions["open5"] = [&] { ui->CloseUIForm(5); };
  s_Reactions["close5"] = [] { throw Error("broken"); };
  ui->OpenUIForm(kPage, "Normal");
  EXPECT_EQ(Settle(), "init4 recycle4 ");
  ui->OpenUIForm(kPage, "Normal");
  EXPECT_EQ(Settle(), "open5 close5 recycle5 ");
  // The failures are the absent asset and the text file, which is no prefab. Form 1, closed while
  // loading, counts as neither, and only form 5 reports success.
  EXPECT_TRUE(failed->size() == 2 && opened->size() == 1);
  EXPECT_THAT(app.TakeErrors(), ElementsAre("UI form '[5]Assets/Main/page.prefab' OnClose with exception 'broken'."));
  EXPECT_FALSE(ui->InstanceRoot()->GetComponentInChildren<Page>());

  pools->ReleaseAllUnused();
  Entry::Require<ResourceComponent>()->UnloadUnusedAssets();
  app.Step();
  EXPECT_LE(Object::LiveCount(), before + 1);  // the resource component's loader
}

TEST_F(InstancesTest, AFormThatIsDestroyedWakesThoseBelowAndLeavesThePool) {
  ui->OpenUIForm(kPage, "Normal");
  ui->OpenUIForm(kPage, "Normal", 0, true);
  Settle();
  Destroy(ui->GetUIForm(2)->GetGameObject());
  // Form 1 wakes as if form 2 had been closed, but the destroyed form tells no close or recycle of
  // its own.
  EXPECT_EQ(Settle(), "resume1 reveal1 ");
  pools->Release();
  // Only the instance of form 1 is left in the pool.
  EXPECT_EQ(ui->InstancePool()->Count(), 1);
}

TEST_F(InstancesTest, AnInstanceThatTheHelperRefusesDoesNotStayOnTheScreen) {
  // The fixture's UI component has to be gone before the scene brings its own, which names the
  // refusing helper.
  DestroyImmediate(ui);
  ui = app.Spawn(R"({"name": "UI", "components": [
    {"type": "UIComponent", "m_UIFormHelperTypeName": "RefusingHelper", "m_UIGroups": [{"Name": "Normal"}]}]})")
           ->GetComponent<UIComponent>();
  const auto failed = Record<OpenUIFormFailureEventArgs>();
  ui->OpenUIForm(kPage, "Normal");
  Settle();
  EXPECT_EQ(failed->size(), 1u);
  // The search includes inactive objects, so an instance that was merely hidden would be found
  // too.
  EXPECT_FALSE(ui->GetComponentInChildren<Page>(true));
}

TEST_F(InstancesTest, EntitiesGoDownWithTheirParentAndAreRecycledOnRequest) {
  app.Lua().DoString(R"(
    for id = 1, 3 do Entities:ShowEntity(id, "Actor", "Assets/Main/page.prefab", "Default") end
    -- The id of one that was hidden while it loaded is free at once.
    Entities:HideEntity(3)
    Entities:ShowEntity(3, "Actor", "Assets/Main/absent.prefab", "Default"))");
  const auto failed = Record<ShowEntityFailureEventArgs>();
  EXPECT_EQ(Settle(), "init1 show1 init2 show2 ");
  // This is the second request for id 3. The first was hidden while loading and leaves no entry in
  // the diary.
  EXPECT_EQ(failed->at(0).entityId, 3);
  EXPECT_THROW(entities->ShowEntity<Actor>(1, kPage, "Default"), Error);

  app.Lua().DoString("Entities:AttachEntity(2, 1)");
  const auto child = entities->GetEntity(2)->GetTransform();
  EXPECT_EQ(child->Parent(), entities->GetEntity(1)->GetTransform());
  // Entity 2 already hangs under 1, so the reverse would close a circle. Entity 9 does not exist.
  EXPECT_THROW(entities->AttachEntity(1, 2), Error);
  EXPECT_THROW(entities->AttachEntity(2, 9), Error);
  EXPECT_TRUE(entities->GetParentEntity(2));

  // Hiding everything from within the hiding of the child must not hide either of them twice:
  // "hide2" and "hide1" each appear once.
  s_Reactions["hide2"] = [&] { entities->HideAllLoadedEntities(); };
  entities->HideEntity(1);
  entities->FlushRecycleQueue();
  // The child is detached and hidden before its parent. The recycling was flushed by hand, so the
  // diary is read here without stepping a frame.
  EXPECT_EQ(std::exchange(s_Diary, ""), "detached1 hide2 hide1 recycle2 recycle1 ");
  EXPECT_EQ(child->Parent(), entities->GetEntityGroup("Default")->GetTransform());

  // Wherever a pooled instance has been left, it shows in its group.
  child->SetParent(nullptr);
  // Two entities use up both pooled instances, as the missing "init" shows, so `child` is
  // certainly one of those shown again.
  for (const int id : {7, 8}) entities->ShowEntity<Actor>(id, kPage, "Default");
  EXPECT_EQ(Settle(), "show7 show8 ");
  EXPECT_EQ(child->Parent(), entities->GetEntityGroup("Default")->GetTransform());
}

}  // namespace
}  // namespace Framework
