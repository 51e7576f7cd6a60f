/*
 * Lets scripts and C++ subscribe to events and fire them, by number or by name. Script
 * subscriptions are kept in one shared record under a key of instance and id, so that a script can
 * end one without holding its handler. Current() must be used to reach that record, because it
 * discards what belongs to an earlier event component. Firing wraps the arguments in an event
 * object and passes it to Deliver, which either queues it or sends it at once.
 */
#include "client/shell/event_ext.h"

#include "client/scripting/lua_component.h"
#include "client/shell/component_manager.h"
#include "client/shell/game_main.h"
#include "runtime/core/error.h"
#include "runtime/core/scoped.h"
#include "runtime/reflect/reflect.h"

namespace GamePlay::EventExt {

using namespace Runtime;
using Engine::ComponentManager::GetEventComponent;
using Framework::EventHandler;

namespace {

struct Subscription {
  int id = 0;
  EventHandler handler;
};

// `droppedOnError` holds a single subscription, the latest one made with unSubscribeWhenError.
struct LuaSubscriptions {
  Handle<Framework::EventComponent> events;
  std::map<std::string, EventHandler> handlers;
  Subscription droppedOnError;
};

// They end with the event component that they were made with.
LuaSubscriptions& Current() {
  auto& subscriptions = Immortal<LuaSubscriptions>();
  // The old keys go together with the old component. If they stayed, subscribing again under the
  // same key would throw as a duplicate.
  if (const auto events = GetEventComponent(); subscriptions.events != events) subscriptions = {.events = events};
  return subscriptions;
}

// Without Lua there are no named events, and the result is 0. Callers take only ids above 0 and
// otherwise do nothing.
int IdOf(const std::string& eventName) { return GameMain::Lua ? GameMain::Lua->GetEventId(eventName) : 0; }

void SafeUnSubscribe(int id, const EventHandler& handler) {
  LuaSubscriptions& current = Current();
  if (current.droppedOnError.id == id && current.droppedOnError.handler == handler) current.droppedOnError = {};
  // Check makes a repeated removal harmless. It relies on copies of a handler comparing equal, as
  // the one passed in may be a copy.
  if (current.events && current.events->Check(id, handler)) current.events->Unsubscribe(id, handler);
}

void Deliver(const Value& sender, std::shared_ptr<Framework::EventArgs> arguments, bool immediately) {
  const auto events = GetEventComponent();
  immediately ? events->FireNow(sender, std::move(arguments)) : events->Fire(sender, std::move(arguments));
}

// The forms are told apart by exact kinds: as overloads, an event's id would pass for a key.
void FireFromScript(const Value& sender, const Values& values) {
  // A bool at the end is the "immediately" flag and does not count as an argument. For ("key",
  // table, true), `count` is 2 and `now` is true, which picks the form with key and table.
  const bool* immediately = values.empty() ? nullptr : values.back().If<bool>();
  const size_t count = values.size() - (immediately ? 1 : 0);
  const bool now = immediately && *immediately;
  const std::string* text = count > 0 ? values[0].If<std::string>() : nullptr;
  if (count == 1 && text) return Fire(sender, *text, now);
  if (count == 2 && text && values[1].AsTable()) return Fire(sender, *text, values[1].AsTable(), now);
  if (count == 2 && values[0].AsInteger() && values[1].AsInteger()) {
    return Fire(sender, static_cast<int>(*values[0].AsInteger()), static_cast<int>(*values[1].AsInteger()), now);
  }
  // Takes the untouched list, flag included, since that form looks for the trailing bool itself.
  // An id with a table and a bool ends up here.
  Fire(sender, values);
}

}  // namespace

void Subscribe(const std::string& eventName, const EventHandler& handler) {
  if (const int id = IdOf(eventName); id > 0) GetEventComponent()->Subscribe(id, handler);
}

void Unsubscribe(const std::string& eventName, const EventHandler& handler) {
  if (const int id = IdOf(eventName); id > 0) GetEventComponent()->Unsubscribe(id, handler);
}

void SafeUnsubscribe(const std::string& eventName, const EventHandler& handler) {
  if (const int id = IdOf(eventName); id > 0) SafeUnSubscribe(id, handler);
}

void Add(EventId id, const EventHandler& handler) { GetEventComponent()->Subscribe(static_cast<int>(id), handler); }

void Fire(const Value& sender, int eventId, int param, bool immediately) {
  Deliver(sender, CommonEventArgs::Create(eventId, param), immediately);
}

void Fire(const Value& sender, std::string text, bool immediately) {
  Deliver(sender, LuaEvent::Create(EventId::ServerDataUpdate, std::move(text)), immediately);
}

void Fire(const Value& sender, std::string key, Runtime::Lua::Table table, bool immediately) {
  Deliver(sender, LuaEvent::Create(EventId::OnReceiveServerData, std::move(key), table), immediately);
}

void Fire(const Value& sender, const Values& values) {
  // Exactly an id, a table and a bool fire the event with that id. Any other list becomes the
  // payload of ServerDataUpdate as a whole and is queued.
  if (values.size() == 3 && values[0].If<int64_t>() && values[1].AsTable() && values[2].If<bool>()) {
    const auto id = static_cast<int>(*values[0].If<int64_t>());
    Deliver(sender, CommonEventArgs::Create(id, values[1]), *values[2].If<bool>());
  } else {
    Deliver(sender, LuaEvent::Create(EventId::ServerDataUpdate, Value::Array(values)), false);
  }
}

void Subscribe(int id, const std::string& instance, Runtime::Lua::Table table, Runtime::Lua::Function func,
               bool unSubscribeWhenError) {
  LuaSubscriptions& current = Current();
  const std::string key = GetLuaHandlerKey(id, instance);
  // Thrown before anything has changed, so the first subscription stays intact.
  if (current.handlers.contains(key)) throw Error("duplicated event handler {} on instance {}", id, instance);

  // The table and function are captured by value and live as long as the handler. The table is
  // passed first, like `self` in a Lua method, and the sender is left out.
  const EventHandler handler = [table, func](const Value&, const std::shared_ptr<Framework::EventArgs>& arguments) {
    func.Call(table, arguments);
  };
  // The key is recorded only after this succeeds; if it throws, the same key can be tried again.
  current.events->Subscribe(id, handler);
  current.handlers.emplace(key, handler);
  if (unSubscribeWhenError) current.droppedOnError = {id, handler};
}

void Unsubscribe(int id, const std::string& instance) {
  // extract takes the entry out and yields its handler in one step. An unknown key gives an empty
  // node, and nothing happens.
  if (const auto entry = Current().handlers.extract(GetLuaHandlerKey(id, instance)))
    SafeUnSubscribe(id, entry.mapped());
}

void OnErrorOccurred() {
  // A copy, because SafeUnSubscribe clears droppedOnError before it uses the handler. A reference
  // would be empty by then. The key stays in `handlers` until Unsubscribe.
  const Subscription dropped = Current().droppedOnError;
  SafeUnSubscribe(dropped.id, dropped.handler);
}

// Id 12 on instance "Bag" gives "Bag_12".
std::string GetLuaHandlerKey(int id, const std::string& instance) { return fmt::format("{}_{}", instance, id); }

REFLECT_STATICS("GamePlay.EventExt", type) {
  using Runtime::Lua::Function;
  using Runtime::Lua::Table;
  type.Static("SafeUnsubscribe", &SafeUnsubscribe);
  type.Static("Add", &Add);
  type.Static("Fire", &FireFromScript);
  // For scripts, Subscribe and Unsubscribe are the forms with an id and an instance. The last
  // argument may be left out and is then false.
  type.Static("Subscribe", Overloaded<int, const std::string&, Table, Function, bool>(&Subscribe), Defaults(false));
  type.Static("Unsubscribe", Overloaded<int, const std::string&>(&Unsubscribe));
  type.Static("OnErrorOccurred", &OnErrorOccurred);
}

}  // namespace GamePlay::EventExt
