/*
 * Checks the bridge between C++ types and Lua scripts by running short chunks against a reflected
 * sample component. The REFLECT blocks give scripts the names they may use, and the fixture puts
 * one lamp into the environment's globals, where chunks read, call and change it. Some tests look
 * at the result from the C++ side, through the same lamp, to show that both sides share one
 * object. Others drive errors, memory limits, module loading and closing, where the host has to
 * stay in control of what a script does.
 */
#include <gmock/gmock.h>

#include "runtime/core/maths/vector.h"
#include "runtime/reflect/reflect.h"
#include "runtime/scene/behaviour.h"
#include "runtime/scene/transform.h"
#include "tests/support/temp_folder.h"
#include "tests/support/test_app.h"

namespace Sample {
namespace {

using namespace Runtime;
using testing::ElementsAre;
using testing::EndsWith;
using testing::Eq;
using testing::HasSubstr;

// The values leave a gap, so 2 lies between the members but is none of them, which the misuse test
// relies on.
enum class Fuel { Oil = 1, Gas = 4 };

struct Wick {
  std::string brand;
  std::vector<int> knots;
};

struct Spark {
  int heat = 0;
};

// A type of its own lets a test tell whether the very exception thrown by the host comes back out
// of Lua, and not a general script error with the same text.
struct OutOfFuel : Error {
  OutOfFuel() : Error("out of fuel") {}
};

// A view of a Lua table as a C++ interface: the call looks the function up by name and passes the
// table as self.
struct IKeeper : Lua::Interface {
  int Count(int step) const { return CallMethod<int>("Count", step); }
};

class Lamp : public Behaviour {
 public:
  std::string Light(float seconds, bool loud) const { return fmt::format("{} {}", seconds, loud); }
  std::string Take(int) { return "int"; }
  std::string Take(float) { return "float"; }
  std::string Take(const std::string&) { return "text"; }
  std::string Take(Lua::Table) { return "table"; }
  std::string Take(Handle<Transform>, int) { return "object, int"; }
  // A tuple reaches Lua as separate results. INT64_MAX has no exact double, so it would not equal
  // math.maxinteger if it went through a floating-point number on the way.
  std::tuple<bool, int64_t> Measure() const { return {true, INT64_MAX}; }

  Fuel fuel = Fuel::Oil;
  Value note;
  Vector3 glow;
  std::vector<int> marks;
  std::map<std::string, int> stock;
  std::shared_ptr<Wick> wick;
  std::shared_ptr<Spark> spark;
  Callback<int(int)> onAsk;
  Event<int> onLit;
};

// Has no REFLECT block, so scripts find its members through Lamp while messages and tostring show
// the name StreetLamp.
class StreetLamp final : public Lamp {};

REFLECT_ENUM(Fuel, Oil, Gas)

REFLECT(Wick, type) {
  type.Constructor<>();
  type.Field("Brand", &Wick::brand);
  type.Field("Knots", &Wick::knots);
  // Runs the script's function first and reads the brand only afterwards, so the wick has to
  // outlive whatever that function does, a full garbage collection included.
  type.Method("BrandAfter", [](const Wick& wick, const Action& action) { return action(), wick.brand; });
}

REFLECT(Spark, type) {
  type.Constructor<>();
  type.Field("Heat", &Spark::heat);
}

REFLECT(Lamp, type) {
  type.Method("Light", &Lamp::Light, Defaults(0.5f, true));
  // The float overload is registered before the int one, so Take(1) picking int shows that the
  // choice goes by fit and not by order.
  type.Method("Take", Overloaded<float>(&Lamp::Take));
  type.Method("Take", Overloaded<int>(&Lamp::Take));
  type.Method("Take", Overloaded<const std::string&>(&Lamp::Take));
  type.Method("Take", Overloaded<Lua::Table>(&Lamp::Take));
  type.Method("Take", Overloaded<Handle<Transform>, int>(&Lamp::Take));
  type.Method("Measure", &Lamp::Measure);
  type.Field("Fuel", &Lamp::fuel);
  type.Field("Note", &Lamp::note);
  type.Field("Glow", &Lamp::glow);
  type.Field("Marks", &Lamp::marks);
  type.Field("Stock", &Lamp::stock);
  type.Field("Wick", &Lamp::wick);
  type.Field("Spark", &Lamp::spark);
  type.Field("OnAsk", &Lamp::onAsk);
  type.Field("OnLit", &Lamp::onLit);
  // The trailing Values takes in all further arguments, nil among them: ('a', 1, nil, 3) leaves 3.
  type.Static("CountRest", [](std::string_view, const Values& rest) { return rest.size(); });
  type.Static("Fail", [] { throw OutOfFuel(); });
  type.Constant("Limit", 7);
}

// Adds to the members that the block above registers. The method takes a Handle, so it can be
// called on a destroyed lamp and answer false.
REFLECT_MORE(Lamp, type) {
  type.Method("IsThere", [](Handle<Lamp> lamp) { return bool(lamp); });
}

class BindingTest : public testing::Test {
 protected:
  // The members are initialised before this body runs, so the environment and the lamp both exist
  // here.
  BindingTest() { lua.Globals().Set("lamp", lamp); }

  // Each chunk has to return exactly one value, true. Chunks run in order in one environment, so a
  // global set by one is there for the next.
  void ExpectTrue(std::initializer_list<std::string_view> chunks) {
    for (const std::string_view chunk : chunks) EXPECT_THAT(lua.DoString(chunk), ElementsAre(Value(true))) << chunk;
  }

  // Declared first because the two members below depend on it: the environment belongs to the app,
  // and the lamp is made while the app is running.
  Testing::TestApp app;
  Lua::Environment& lua = app.Lua();
  Handle<Lamp> lamp = GameObject::Make("lamp")->AddComponent<StreetLamp>();
};

TEST_F(BindingTest, CallsFindTheirOverloadDefaultsAndResults) {
  // A nil argument takes the default, so Light(nil, false) still uses 0.5, and surplus nils are
  // accepted, as in Measure(nil, nil). Reading Glow gives a copy of the vector: setting x on it to
  // 9 leaves the lamp's own x at 1.
  ExpectTrue({
      "return lamp:Take(1) == 'int' and lamp:Take(1.5) == 'float' and lamp:Take('1') == 'text'",
      "return lamp:Take({}) == 'table' and lamp:Take(lamp.Transform, 2) == 'object, int'",
      "return lamp:Light() == '0.5 true' and lamp:Light(2) == '2 true' and lamp:Light(nil, false) == '0.5 false'",
      "local found, size = lamp:Measure() return found and size == math.maxinteger and lamp:Measure(nil, nil)",
      "return Host.Sample.Lamp.CountRest('a') == 0 and Host.Sample.Lamp.CountRest('a', 1, nil, 3) == 3",
      "lamp.Fuel = Host.Sample.Fuel.Gas return lamp.Fuel == 4 and Host.Sample.Lamp.Limit == 7",
      "lamp.Glow = Host.Runtime.Vector3(1, 2, 3) lamp.Glow.x = 9 return lamp.Glow.x == 1",
  });
}

TEST_F(BindingTest, ThingsKeepTheirIdentityAndShowTheirRealType) {
  // The same object has to come back as the same Lua value, even when it is fetched by a base type
  // or by name. The spark is changed after it was assigned, and the lamp sees the new heat because
  // both hold one shared object.
  ExpectTrue({
      "return rawequal(lamp.GameObject:GetComponent(Host.Runtime.Behaviour), lamp)",
      "return lamp:GetComponent('Lamp') == lamp and tostring(lamp) == 'Sample.StreetLamp (lamp)'",
      "local wick = Host.Sample.Wick() lamp.Wick = wick return rawequal(lamp.Wick, wick)",
      "local note = {} lamp.Note = note return rawequal(lamp.Note, note)",
      "local spark = Host.Sample.Spark() lamp.Spark = spark spark.Heat = 3 return lamp.Spark.Heat == 3",
  });
}

TEST_F(BindingTest, ListsAndMapsAreLive) {
  // Lists count from 0 and are views, not copies. With 4, 6 and 7 in the list the sum is 0*4 + 1*6
  // + 2*7 = 20. The map is walked in key order, so gas comes before oil although it was added
  // later. The last chunk drops the wick and collects garbage, yet its list of knots must still
  // work.
  ExpectTrue({
      "lamp.Marks = {5, 6} marks = lamp.Marks marks:Add(7) marks[0] = 4 return marks.Count == 3 and marks[2] == 7",
      "local sum = 0 for i, mark in pairs(marks) do sum = sum + i * mark end return sum == 20",
      "return marks:Remove(6) and not marks:Contains(6) and #marks == 2",
      "lamp.Stock = {oil = 1} lamp.Stock.gas = 2 return lamp.Stock.Count == 2 and lamp.Stock.coal == nil",
      "local all = '' for k, v in pairs(lamp.Stock) do all = all .. k .. v end return all == 'gas2oil1'",
      "local knots = Host.Sample.Wick().Knots collectgarbage() knots:Add(1) return knots.Count == 1",
  });
  // The script's changes are in the component's own vector: 5 became 4, 6 was removed and 7 was
  // added.
  EXPECT_THAT(lamp->marks, ElementsAre(4, 7));
  DestroyImmediate(lamp);
  app.Step();
  // The global marks still refers to the list of a lamp that is gone, so using it must raise an
  // error instead of touching the old vector.
  EXPECT_THAT(app.LuaError("marks:Add(1)"), HasSubstr("destroyed"));
}

TEST_F(BindingTest, MisuseIsAnErrorThatNamesTheMember) {
  // Messages give the receiver by its real type, StreetLamp, but name Lamp as the type expected,
  // since that is where the members are declared. A wrong receiver, a wrong argument and a
  // misspelt field each have their own wording, down to a hint when a similar name exists.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"lamp:Light('x')", "StreetLamp.Light: argument 1: expected a number, found string"},
      {"lamp:Light(1, true, 3)", "StreetLamp.Light: cannot be called with"},
      {"lamp.Light(1)", "called with a colon"},
      {"lamp.Light(io.stdout)", "expected Sample.Lamp, found userdata"},
      {"lamp.Light(lamp.Transform)", "expected Sample.Lamp, found Runtime.Transform"},
      {"lamp:Take(true)", "StreetLamp.Take: cannot be called with (Sample.StreetLamp, boolean)"},
      {"lamp:Measure(1)", "StreetLamp.Measure: cannot be called with (Sample.StreetLamp, number)"},
      {"lamp.Measure()", "StreetLamp.Measure: expected Sample.Lamp, found no value (a method is called with a colon)"},
      {"Host.Sample.Wick():BrandAfter(1)", "Wick.BrandAfter: argument 1: expected a function, found the number 1"},
      {"lamp.Fuel = 2", "StreetLamp.Fuel: expected Sample.Fuel"},
      {"lamp.Marks = {1, 'x'}", "StreetLamp.Marks: expected a whole number"},
      {"lamp.Marks:Add(1 << 40)", "expected a number from"},
      {"return lamp.Marks[0]", "outside the list"},
      {"lamp.Colour = 1", "has no field 'Colour' to assign"},
      {"lamp.note = 'x'", "has no field 'note' to assign; did you mean `Note`?"},
      {"lamp.Gloww = 1", "did you mean `Glow`?"},
      {"lamp.Transform = nil", "read-only"},
      {"Host.Sample.Lamp()", "cannot be constructed"},
      {"assert(load(string.dump(function() end)))", "binary chunk"},
      {"debug.setupvalue(lamp.Light, 1, 0)", "own functions"},
  };
  for (const auto& [chunk, message] : cases) EXPECT_THAT(app.LuaError(chunk), HasSubstr(message)) << chunk;
}

TEST_F(BindingTest, ADestroyedObjectServesOnlyOperationsThatAcceptOne) {
  DestroyImmediate(lamp);
  app.Step();
  for (const std::string_view call : {"lamp:Light()", "lamp:Measure()"}) {
    EXPECT_THAT(app.LuaError(call), HasSubstr("expected Sample.Lamp, found a destroyed Sample.StreetLamp")) << call;
  }
  // IsThere and IsAlive still answer for a destroyed lamp, while Light and Measure above need a
  // living one.
  ExpectTrue({"return lamp:IsThere() == false and not lamp:IsAlive()"});
}

TEST_F(BindingTest, FunctionsBecomeCallbacksAndHandlers) {
  // Both functions pull away their own footing: hear removes itself while the event is being
  // raised, and the OnAsk function clears the field that holds it and collects garbage before it
  // returns.
  lua.DoString(R"(
    heard = 0
    function hear(n) heard = heard + n lamp.OnLit:Remove(hear) end
    lamp.OnLit:Add(hear)
    lamp.OnAsk = function(n) lamp.OnAsk = nil collectgarbage() return n * 2 end)");
  lamp->onLit.Raise(3);
  // The handler is gone by now, so heard stays at 3 instead of reaching 6.
  lamp->onLit.Raise(3);
  EXPECT_EQ(lamp->onAsk(4), 8);
  EXPECT_FALSE(lamp->onAsk);
  // The other direction: a C++ lambda in the same field is called from Lua, where OnAsk(1) gives 1
  // + 1 = 2.
  lamp->onAsk = [](int n) { return n + 1; };
  ExpectTrue({"return heard == 3 and lamp.OnAsk(1) == 2"});
}

TEST_F(BindingTest, TablesImplementInterfacesAndResultsAreCounted) {
  // Count sits in the metatable's __index, not in the table itself, so the lookup has to honour
  // metatables. With n = 1 and a step of 2 it returns 3.
  lua.DoString("Keeper = setmetatable({n = 1}, {__index = {Count = function(self, step) return self.n + step end}})");
  EXPECT_EQ(lua.Globals().Get<IKeeper>("Keeper").Count(2), 3);
  EXPECT_THAT([&] { Lua::ViewAs<IKeeper>(lua.NewTable()).Count(1); },
              testing::ThrowsMessage<Error>("no such function Count"));
  EXPECT_THROW(lua.Globals().Get<IKeeper>("Nobody").Count(1), Error);
  // No result and a single nil differ: the first gives an empty list, the second a list of one.
  EXPECT_EQ(lua.DoString("return").size(), 0u);
  EXPECT_EQ(lua.DoString("return nil").size(), 1u);
}

TEST_F(BindingTest, ErrorsPassTheHookAndHostExceptionsKeepTheirIdentity) {
  std::vector<std::string> heard;
  lua.SetErrorHandler([&](Lua::Environment&, const std::string& message) { heard.push_back(message); });
  EXPECT_THROW(lua.DoString("Host.Sample.Lamp.Fail()"), OutOfFuel);
  EXPECT_THROW(lua.DoString("error()"), Lua::ScriptError);
  // The addition keeps f() from being a tail call, so every level needs a stack frame and the
  // recursion must run out.
  EXPECT_THROW(lua.DoString("local function f() return 1 + f() end f()"), Lua::ScriptError);
  ExpectTrue({"return select(2, pcall(Host.Sample.Lamp.Fail)) == 'out of fuel'"});
  // Three entries for four failures: the one that the script caught with pcall never reaches the
  // handler. An error raised without a value is reported under a fixed text.
  EXPECT_THAT(heard, ElementsAre(EndsWith("out of fuel"), "Unknown Lua Error", HasSubstr("stack overflow")));
}

TEST_F(BindingTest, ReferencesIntoAClosedEnvironmentAreInert) {
  const auto other = Lua::Environment::Open();
  other->Globals().Set("lamp", lamp);
  other->Globals().Set("close", Action([&] { other->Close(); }));
  const Lua::Table table = other->NewTable();
  lamp->note = table;
  // A table belongs to the environment that made it, so the fixture's environment reads the other
  // one's table as nil.
  ExpectTrue({"return lamp.Note == nil"});

  // The script closes its own environment while it is running. The chunk still runs to its end and
  // hands back its result, and only afterwards are the references found dead.
  EXPECT_THAT(other->DoString("lamp.OnAsk = function() return 1 end close() return 'ran on'"),
              ElementsAre(Value("ran on")));
  EXPECT_FALSE(table || lamp->onAsk);
  // Calling the dead callback does nothing and gives the default int.
  EXPECT_EQ(lamp->onAsk(1), 0);
  EXPECT_TRUE(table.Get("anything").IsNothing());
}

// In the first chunk each of 50,000 maps holds the one before, so freeing them by plain recursion
// would nest as deep. In the second, dive(60) goes down through 60 gsub callbacks and at 0 enters
// the host again, which starts another coroutine at 60. No level returns, so only a limit on the
// nesting can end it.
TEST_F(BindingTest, EndlessChainsDoNotOverflowTheNativeStack) {
  ExpectTrue({R"(local chain
                 for _ = 1, 50000 do chain = Host.Runtime.ValueMap{next = chain} end
                 chain = nil collectgarbage() return true)"});

  // Each visit to the host leaves a coroutine behind that is deep in native calls.
  EXPECT_THAT(app.LuaError(R"(
    local function dive(depth)
      if depth == 0 then Host.Sample.Wick():BrandAfter(function() coroutine.wrap(dive)(60) end) end
      string.gsub("a", ".", function() dive(depth - 1) end)
    end
    dive(0))"),
              HasSubstr("nested too deeply"));

  int reports = 0;
  // The handler itself raises an error. It must not be called again for that one, or it would
  // never finish, and the first error must remain the one reported.
  lua.SetErrorHandler([&](Lua::Environment& failed, const std::string&) { ++reports, failed.DoString("error()"); });
  EXPECT_THAT(app.LuaError("error('first')"), HasSubstr("first"));
  EXPECT_EQ(reports, 1);
}

TEST_F(BindingTest, FinalisersAndTheDebugLibraryCannotReachFreedOrForeignMemory) {
  // In the first chunk the wick and 499 tables with finalisers become garbage together, and one of
  // the tables puts the wick back into a global, after which it must still be whole. In the
  // second, level 1 is the callback and level 2 the native function that called it: the script may
  // see that it is C but gets no function value for it.
  ExpectTrue({
      // Finalisers run youngest first and a few in each step, so the wick is revived well before its own is due.
      R"(collectgarbage() collectgarbage("stop") collectgarbage("incremental", 100, 1, 1)
         do
           local all = {Host.Sample.Wick()}
           all[1].Brand = "tallow"
           for i = 2, 500 do all[i] = setmetatable({}, {__gc = function() revived = all[1] end}) end
         end
         repeat collectgarbage("step") until revived
         return revived:BrandAfter(function() collectgarbage() end) == "tallow")",
      R"(local caller
         Host.Sample.Wick():BrandAfter(function() caller = debug.getinfo(2, "Sf") end)
         return caller.what == "C" and caller.func == nil and debug.getinfo(1, "f").func ~= nil)",
  });
}

TEST_F(BindingTest, PastItsMemoryLimitAScriptGetsLuasOwnErrorAndTheEnvironmentGoesOn) {
  constexpr size_t kLimit = 16 << 20;
  lua.SetMemoryLimit(kLimit);
  // Each string has its own number at the end and stays in the table, so nothing can be collected
  // and memory only grows.
  constexpr std::string_view kEndless = "local all = {} while true do all[#all + 1] = ('x'):rep(4096) .. #all end";
  const std::string caught = fmt::format("local ok, why = pcall(function() {} end) return why", kEndless);
  EXPECT_THAT(lua.DoString(caught), ElementsAre(Value("not enough memory")));
  EXPECT_EQ(app.LuaError(kEndless), "not enough memory");
  EXPECT_LE(lua.MemoryInUse(), kLimit);
  // What the host hands over counts too.
  EXPECT_EQ(app.LuaError("local all = {} for i = 1, 1e6 do all[i] = Host.Runtime.Vector3(i, 0, 0) end"),
            "not enough memory");
  // Once the garbage is collected, there is room under the same limit for a string of 1 MiB.
  ExpectTrue({"collectgarbage() return #('x'):rep(1 << 20) == 1 << 20"});

  // Zero lifts the limit. The strings below need at least 5000 * 4096 = 20,480,000 bytes, more
  // than the 16,777,216 allowed before.
  lua.SetMemoryLimit(0);
  ExpectTrue({"local all = {} for i = 1, 5000 do all[i] = ('x'):rep(4096) .. i end return #all == 5000"});
}

TEST_F(BindingTest, ModulesComeFromOpenersAndLoaders) {
  lua.RegisterModule("cjson", Lua::OpenCjson);
  // A loader answers with the source and the file name to show in errors, or with nullopt for a
  // name it does not know. The source 'return ...' gives back the module's name, which require
  // passes as an argument.
  lua.AddLoader([](const std::string& name) -> std::optional<Lua::Environment::Module> {
    if (name == "a.b") return {{"return ...", ""}};
    if (name == "faulty") return {{"local nothing\nreturn nothing.field", "Scripts/faulty.lua.txt"}};
    return std::nullopt;
  });
  ExpectTrue({"return require('a.b') == 'a.b' and require('cjson').decode('[4]')[1] == 4"});
  EXPECT_THAT(app.LuaError("require('absent')"), HasSubstr("module 'absent' not found"));
  EXPECT_THAT(app.LuaError("require('cjson').decode('[')"), HasSubstr("Expected value"));
  EXPECT_THAT(app.LuaError("require('faulty')"), HasSubstr("Scripts/faulty.lua.txt:2: attempt to index"));

  // Nor from the machine: a module that the process's environment or the working folder would offer is not found.
  const Testing::TempFolder stray;
  stray.Write("stray.lua", "return 'ran'");
  const std::filesystem::path before = std::filesystem::current_path();
  // Lua takes this variable up when its package library is opened, so it has to be set before the
  // fresh environment is made.
  setenv("LUA_PATH", (stray.Path() / "?.lua").c_str(), 1);
  std::filesystem::current_path(stray.Path());
  const auto fresh = Lua::Environment::Open();
  // The parentheses keep only pcall's first result and drop the error message.
  const auto found = fresh->DoString("return (pcall(require, 'stray'))");
  // The folder and the variable belong to the whole process, so both are put back before the
  // check.
  std::filesystem::current_path(before);
  unsetenv("LUA_PATH");
  EXPECT_THAT(found, ElementsAre(Value(false)));
}

// What the host is told of an error names the file that its chunk was read from, and where it was raised.
TEST_F(BindingTest, ErrorsNameTheFileOfTheirChunkAndCarryTheTraceback) {
  const Lua::Function form = lua.Load("function Open()\n  local nothing\n  return nothing.field\nend", "Form",
                                      "Assets/Main/Lua/UI/Form.lua.txt");
  // Load only compiles the chunk. Running it is what defines Open.
  form.Call();
  try {
    lua.DoString("local function open() Open() end\nopen()", "caller");
    ADD_FAILURE() << "no error";
  } catch (const Lua::ScriptError& error) {
    EXPECT_THAT(error.what(), HasSubstr("Assets/Main/Lua/UI/Form.lua.txt:3: attempt to index a nil value"));
    EXPECT_THAT(error.StackTrace(), HasSubstr("Assets/Main/Lua/UI/Form.lua.txt:3: in function 'Open'"));
    EXPECT_THAT(error.StackTrace(), HasSubstr("[string \"caller\"]:1: in local 'open'"));
  }
  EXPECT_THAT(app.LuaError("getfenv("), HasSubstr("[string \"chunk\"]:1:"));
  EXPECT_THAT(app.LuaError(""), Eq("no error"));
  try {
    // A syntax error already comes out of Load, before there is anything to call.
    lua.Load("return return", "Broken", "Assets/Main/Lua/UI/Broken.lua.txt");
    ADD_FAILURE() << "no error";
  } catch (const Lua::ScriptError& error) {
    EXPECT_THAT(error.what(), HasSubstr("Assets/Main/Lua/UI/Broken.lua.txt:1:"));
  }

  // A line that the host writes while it handles the error shows the traceback below it.
  std::vector<std::string> traces;
  // Kept in a variable because Remove has to be given the callback that was added.
  const Callback<void(const std::string&, const std::string&, LogKind)> listen =
      [&](const std::string&, const std::string& trace, LogKind) { traces.push_back(trace); };
  Console::OnMessage().Add(listen);
  try {
    lua.DoString("Open()");
  } catch (const std::exception& error) {
    Console::Error(fmt::format("Opening failed: '{}'.", error.what()));
    Console::Error("Something else failed.");
  }
  Console::OnMessage().Remove(listen);
  ASSERT_EQ(traces.size(), 2u);
  EXPECT_THAT(traces[0], HasSubstr("stack traceback:"));
  EXPECT_THAT(traces[0], HasSubstr("in function 'Open'"));
  // Both lines are written in the same catch block, but only the first, which quotes the error,
  // carries the traceback.
  EXPECT_EQ(traces[1], "");
}

TEST_F(BindingTest, JsonDepthLimitsCannotBeRaisedPastTheNativeStack) {
  lua.RegisterModule("cjson", Lua::OpenCjson);
  // The table contains itself, so only the depth limit ends its encoding. The last depth is
  // -3294967296, whose low 32 bits are 1,000,000,000, so cutting it to an int would bring the huge
  // limit back. The pcalls let the setter refuse or clamp, as what counts is that nesting still
  // fails afterwards, while a low limit such as 2 is obeyed.
  ExpectTrue({R"(
      local cjson, loop = require "cjson", {}
      loop[1] = loop
      for _, json in ipairs { cjson, cjson.new(), cjson.new().new() } do
        for _, depth in ipairs { 1e9, "1000000000", 1000000000 - (1 << 32) } do
          pcall(json.encode_max_depth, depth)
          pcall(json.decode_max_depth, depth)
          assert(select(2, pcall(json.encode, loop)):find "excessive nesting")
          assert(select(2, pcall(json.decode, ("["):rep(1e6))):find "too many nested")
        end
        assert(json.decode_max_depth(2) == 2 and json.decode_max_depth() == 2 and not pcall(json.decode, "[[[]]]"))
      end
      return true)"});
}

}  // namespace
}  // namespace Sample
