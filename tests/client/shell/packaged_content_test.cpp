/*
 * Packs content on the fly and reads it back through three routes: an update downloaded from a
 * local server, the component that scripts use for shipped files, and the zip index. The update
 * tests share a fixture whose helper packs, serves, spawns the framework and steps the app until
 * the update reports, leaving the results in members for the test to inspect. The other tests
 * write their files into the content folder before packing, so that the package holds them too.
 */
#include <gmock/gmock.h>

#include "client/shell/stream_asset_component.h"
#include "framework/base/base_component.h"
#include "framework/download/download_component.h"
#include "framework/resources/resource_component.h"
#include "runtime/assets/asset_kind.h"
#include "runtime/scene/transform.h"
#include "tests/support/packed_content.h"
#include "tests/support/test_app.h"
#include "tools/backend/server.h"

namespace Engine {
namespace {

using namespace Framework;
using namespace Runtime;
using testing::Contains;
using testing::HasSubstr;

// Updates from a server whose one bundle has the stream cipher.
class StreamCipherBundleTest : public testing::Test {
 protected:
  // Answers whether the update succeeded.
  bool UpdateWithHelper(std::string_view typeName) {
    content.UseCipher("stream");
    content.AddBundle("Lua", LoadType::LoadFromMemoryAndDecrypt);
    asset = content.AddAsset("Lua/main.lua.txt", "return 1");
    packed = content.Pack();
    server.ServeContent(content.Server());
    // The JSON is a format string, so literal braces are doubled; the single pair takes typeName,
    // which selects the decryption helper.
    resources = app.Spawn(fmt::format(R"({{"name": "Framework", "components": [{{"type": "BaseComponent"}},
        {{"type": "DownloadComponent"}}, {{"type": "ResourceComponent", "m_DecryptionHelperTypeName": "{}"}}]}})",
                                      typeName))
                    ->GetComponent<ResourceComponent>();
    resources->SetUpdatePrefixUri(server.Url("/assets/Android"));

    // Empty means that no answer has come yet, which the stepping below waits on; false means that
    // the update ended in failure.
    std::optional<bool> result;
    // The steps run as a chain of callbacks: the version list calls check, check calls update, and
    // update fills result. All of them capture locals by reference, so the function must not
    // return before result is set.
    const auto update = [&](auto...) { resources->UpdateResources([&](auto, bool succeeded) { result = succeeded; }); };
    const auto check = [&](auto...) { resources->CheckResources(update); };
    const auto [plain, compressed] = std::pair(packed->plainList, packed->compressedList);
    resources->UpdateVersionList(plain.length, plain.hashCode, compressed.length, compressed.hashCode, {check});
    app.StepUntil([&] { return result.has_value(); });
    return result == true;
  }

  // Members are destroyed in reverse order, so the app goes before the server it downloads from.
  Testing::PackedContent content;
  std::optional<Pack::Result> packed;
  std::string asset;
  Backend::Server server;
  Testing::TestApp app;
  Handle<ResourceComponent> resources;
};

TEST_F(StreamCipherBundleTest, TheNamedHelperVerifiesAndDecrypts) {
  ASSERT_TRUE(UpdateWithHelper("Engine.StreamCipherDecryptionHelper"));
  EXPECT_TRUE(GameObject::Find("Framework/Decryption Helper"));
  std::string text;
  resources->LoadAsset(asset,
                       {[&](auto&, const Value& loaded, auto...) { text = loaded.AsObject<TextAsset>()->Text(); }});
  app.StepUntilIdle();
  EXPECT_EQ(text, "return 1");

  // The file on disk still needs the helper: the checksum computed from its stored bytes has to
  // equal the plain hash in the list.
  const BundleInfo& bundle = packed->list.Bundles().front();
  const Bytes stored = ReadFile(Application::PersistentPath() / "Resources" / bundle.FileName());
  EXPECT_EQ(resources->ComputeResourcePlaintextCrc(stored, bundle.plain.hashCode, bundle.loadType),
            bundle.plain.hashCode);
}

TEST_F(StreamCipherBundleTest, AHelperThatCannotBeMadeIsLoggedAndTheBundleIsRefused) {
  // Transform is a real type but no decryption helper, so the update has to end with false and a
  // logged error.
  EXPECT_FALSE(UpdateWithHelper("Transform"));
  EXPECT_THAT(app.TakeErrors(), Contains(HasSubstr("Decryption Helper failed to create (type 'Transform').")));
  EXPECT_THROW(resources->ComputeResourcePlaintextCrc("", 0, LoadType::LoadFromMemoryAndDecrypt), Error);
}

// The parameter picks what the app opens: true for the package, false for the plain content
// folder. Both must behave alike.
class StreamAssetTest : public testing::TestWithParam<bool> {};
INSTANTIATE_TEST_SUITE_P(PackageOrFolder, StreamAssetTest, testing::Bool());

TEST_P(StreamAssetTest, ScriptsReadShippedFilesWhateverTheirCase) {
  Testing::PackedContent content;
  const std::string big = Testing::Noise(300'000, 1);
  ReplaceFile(content.Content() / "Builtin/Data/Été.bin", big);
  content.Pack();
  Testing::TestApp app({.app = GetParam() ? content.Package() : content.Content()});
  const Lua::Table globals = app.Lua().Globals();
  globals.Set("Files", GameObject::Make("Files")->AddComponent<StreamAssetComponent>());
  globals.Set("big", big);
  globals.Set("outside", (content.Content() / "app.json").string());
  EXPECT_TRUE(app.Logged("SyncStreamingAssetsLoader Init !"));
  // The first lookup differs from the file's name in the case of accented letters as well as plain
  // ones. Read(10) moves the position, so ReadToEnd returns the other 299,990 bytes and a further
  // Read gives an empty string, whereas reading after Close raises an error. The names in the loop
  // have to be refused although app.json exists one level up; GetStream alone opens it, by its
  // full path.
  EXPECT_EQ(app.LuaError(R"(
    assert(Files:FileExists("data/éTÉ.BIN") and Files:GetStreamBytes("Data/Été.bin") == big)
    local stream = Files:GetAssetStream("Data/Été.bin")
    assert(stream.Length == #big and stream:Read(10) .. stream:ReadToEnd() == big and stream:Read(1) == "")
    stream:Close()
    assert(not pcall(stream.Read, stream, 1))
    for _, absent in ipairs {"none", "../app.json", "app.json", ""} do
      assert(not Files:FileExists(absent) and not Files:GetStreamBytes(absent) and not Files:GetAssetStream(absent))
    end
    assert(Files:GetStream(outside):ReadToEnd() == "{}" and not Files:GetStream(outside .. "x")))"),
            "no error");
}

TEST(ZipHelperTest, IndexesWhatItsMatcherAcceptsUntilItIsClosed) {
  Testing::PackedContent content;
  ReplaceFile(content.Content() / "Builtin/table.bytes", "12345");
  content.Pack();
  ZipHelper zip;
  // A failed Init on something that is no archive leaves the object usable for the next one.
  EXPECT_THROW(zip.Init(content.Content() / "app.json"), Error);
  zip.Init(content.Package());
  EXPECT_EQ(zip.GetFileSize("assets/TABLE.bytes"), 5);
  EXPECT_EQ(zip.GetFileSize("app.json"), 0);
  zip.Close();
  // Spelled exactly as packed, so the miss comes from Close and not from the name.
  EXPECT_FALSE(zip.GetStreamBytes("assets/table.bytes"));
}

}  // namespace
}  // namespace Engine
