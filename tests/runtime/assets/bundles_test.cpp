/*
 * Tests the way of content into bundles and back: the ciphers that go over a bundle's bytes, the
 * version list that names the bundles, and the packing that writes both. PackTest builds a small
 * content folder afresh for each test, packs it and reads the results through Archive and
 * BundleSet. Many checks rest on exact bytes or names, because a shipped package and a list must
 * still be understood by their readers.
 */
#include <gmock/gmock.h>

#include "runtime/assets/bundles/bundle_set.h"
#include "runtime/core/error.h"
#include "tests/support/packed_content.h"

namespace Runtime {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

// Zero bytes bring out the key bytes themselves. The keystream gives one byte for each step of the
// generator, the lowest: 0x00042021 gives 21, 0x04080601 gives 01, and so on.
TEST(Cipher, KeystreamAndRepeatedKeyAreThoseOfTheFormat) {
  const auto applied = [](Cipher cipher, uint32_t key) {
    Bytes bytes(5, '\0');
    ApplyFromStart(cipher, bytes, key, false);
    return ToHex(bytes);
  };
  // From the seed 1, xorshift32 goes 0x00042021, 0x04080601, 0x9DCCA8C5, 0x1255994F, 0x8EF917D1.
  EXPECT_EQ(applied(ApplyKeystream, 1), "2101c54fd1");
  // Xorshift never leaves the state 0, so used as it is this key would change nothing.
  EXPECT_NE(applied(ApplyKeystream, 0), "0000000000");
  // The key is used from its lowest byte up and starts again at the fifth byte.
  EXPECT_EQ(applied(ApplyRepeatedKey, 0x11223344), "4433221144");
}

TEST(Cipher, GoesThroughAStreamInPiecesAsThroughTheWhole) {
  const Bytes input = Testing::Noise(1000, 3);
  for (const Cipher cipher : {ApplyKeystream, ApplyRepeatedKey}) {
    for (const bool quick : {false, true}) {
      Bytes whole = input;
      ApplyFromStart(cipher, whole, 0xC0FFEE, quick);
      Bytes pieces = input;
      CipherState state(0xC0FFEE);
      // The pieces are 1, 4, 13, 40, 121 and 364 bytes long and then the remaining 457, so they
      // begin at odd places within the four bytes of the key. The state has to carry that place,
      // and how far the quick way has come, from piece to piece.
      for (size_t at = 0, size = 1; at < pieces.size(); at += size, size = size * 3 + 1)
        cipher(std::span(pieces).subspan(at, std::min(size, pieces.size() - at)), state, quick);
      EXPECT_EQ(pieces, whole);
      // The quick way leaves the bytes past kQuickCipherLength as they were and the full way does
      // not. This needs an input longer than that length.
      EXPECT_EQ(whole.substr(kQuickCipherLength) == input.substr(kQuickCipherLength), quick);
    }
  }
}

TEST(VersionList, RefusesWhatContradictsItselfOrLeadsOutside) {
  // A valid list to spoil: A depends on B, and B is of the load type that must hold exactly one
  // file.
  const std::string sound =
      VersionList(3, {{.name = "A", .plain = {10, 0xFFFFFFFF}, .assets = {"Assets/a"}, .dependencies = {"B"}},
                      {.name = "B", .loadType = LoadType::LoadFromBinary, .assets = {"Assets/b"}}})
          .Write();
  EXPECT_EQ(VersionList::Parse(sound).Write(), sound);

  // Each case replaces one text of the written list. The quotes keep "A" from matching inside
  // "Assets", and a text that no longer occurs would leave the list sound and fail the case. A
  // length of 4000000000 is refused although it fits in 32 unsigned bits.
  const std::array<const char*, 3> cases[] = {
      {R"("A")", R"("../A")", "cannot be the name of a bundle"},
      {R"("A")", R"("/A")", "cannot be the name of a bundle"},
      {R"("A")", R"("A?x")", "cannot be the name of a bundle"},
      {R"("A")", R"("B")", "listed twice"},
      {"Assets/a", "Assets/b", "listed twice"},
      {"Assets/a", "Assets/../../a", "cannot be the name of an asset"},
      {R"(["B"])", R"(["C"])", "which is not listed"},
      {R"(["Assets/b"])", "[]", "must hold one file"},
      {":10,", ":-10,", "/bundles/0/length"},
      {":10,", ":4000000000,", "/bundles/0/length"},
      {"LoadFromFile", "LoadFromTape", "no load type"},
      {R"("format":1)", R"("format":2)", "only format 1"},
  };
  for (const auto& [from, to, message] : cases) {
    const std::string text = ReplaceAll(sound, from, to);
    EXPECT_THAT([&] { VersionList::Parse(text); }, ThrowsMessage<Error>(HasSubstr(message))) << to;
  }
}

// Content with one bundle inside the folder of another, one bundle without files, and a prefab
// that refers to a picture in the inner bundle.
class PackTest : public testing::Test {
 protected:
  PackTest() {
    content.AddBundle("UI");
    content.AddBundle("UI/Art", LoadType::LoadFromMemoryAndDecrypt);
    content.AddBundle("Unused");
    // The reference carries a "#ok" after the path; the dependency on UI/Art must be found all the
    // same.
    content.AddAsset("UI/form.prefab", R"({"components": [{"m_Sprite": {"asset": "Assets/Main/UI/Art/a.png#ok"}}]})");
    content.AddAsset("UI/Art/a.png", "picture");
    content.AddAsset("UI/.form.prefab.swp", "an editor's");
    ReplaceFile(content.Content() / "Builtin/Scenes/Start.scene", "{}");
  }

  Testing::PackedContent content;
};

TEST_F(PackTest, SortsFilesIntoBundlesAndShipsThem) {
  const VersionList list = content.Pack().list;
  // Unused has no files and is left out. The picture lies below both UI and UI/Art and goes to the
  // inner one, and the editor's hidden file goes nowhere.
  ASSERT_EQ(list.Bundles().size(), 2);
  EXPECT_THAT(list.FindBundle("UI")->assets, ElementsAre("Assets/Main/UI/form.prefab"));
  EXPECT_THAT(list.FindBundle("UI")->dependencies, ElementsAre("UI/Art"));

  const auto package = Archive::OpenZip(content.Package());
  EXPECT_TRUE(package->Contains("app.json") && package->Contains("assets/Scenes/Start.scene"));
  const auto shipped = Archive::Under(package, "assets");
  // The cipher is chosen by the reader and must be the one used in packing; with another, the
  // bundle is reported as damaged instead of giving wrong bytes.
  EXPECT_EQ(BundleSet::Shipped(shipped, ApplyRepeatedKey)->Read("Assets/Main/UI/Art/a.png"), "picture");
  EXPECT_THAT([&] { BundleSet::Shipped(shipped, ApplyKeystream)->Read("Assets/Main/UI/Art/a.png"); },
              ThrowsMessage<Error>(HasSubstr("Bundle 'UI/Art' is damaged")));
}

TEST_F(PackTest, SameInputGivesSameBytesAndAChangeANewVersion) {
  const Pack::Result first = content.Pack();
  const Bytes package = ReadFile(content.Package());
  // In a ZIP entry the time stands at byte 10 and the date at byte 12. 0x0021 is year 0, month 1,
  // day 1, the first day the format can express. The length is given because the text holds null
  // bytes.
  EXPECT_EQ(package.substr(10, 4), Bytes("\0\0\x21\0", 4)) << "an entry's time is not the fixed one";
  // Without the old package, the comparison below cannot pass on a leftover.
  std::filesystem::remove(content.Package());
  EXPECT_EQ(content.Pack().VersionInfo(), first.VersionInfo());
  EXPECT_TRUE(ReadFile(content.Package()) == package);

  content.AddAsset("UI/Art/a.png", "another picture");
  const VersionList second = content.Pack().list;
  EXPECT_NE(second.Version(), first.list.Version());
  EXPECT_NE(second.FindBundle("UI/Art")->FileName(), first.list.FindBundle("UI/Art")->FileName());
  // UI refers to the changed picture but holds none of its bytes, so its file keeps its name.
  EXPECT_EQ(second.FindBundle("UI")->FileName(), first.list.FindBundle("UI")->FileName());
}

TEST_F(PackTest, AMaterialMayNameAShaderThatTheApplicationCarries) {
  // A shader goes by its path below Builtin/Shaders, without the ending.
  ReplaceFile(content.Content() / "Builtin/Shaders/UI/Here.shader", "");
  content.AddAsset("UI/compiled.mat", R"({"shader": "UI/Default"})");
  content.AddAsset("UI/shipped.mat", R"({"shader": "UI/Here"})");
  const VersionList list = content.Pack().list;
  // The shaders are the package's own, so the bundle depends on no other for them.
  EXPECT_THAT(list.FindBundle("UI")->dependencies, ElementsAre("UI/Art"));
}

TEST_F(PackTest, FaultyContentIsNamedAndNothingIsWritten) {
  // Harmless alone; it is the partner for the last case, where a second Form.lua.txt in another
  // folder clashes with it.
  content.AddAsset("UI/a/Form.lua.txt", "");
  const std::array<const char*, 3> cases[] = {
      {"Stray/x.txt", "", "No bundle of bundles.json includes 'Assets/Main/Stray/x.txt'"},
      {"UI/x.mat", R"({"asset": "Assets/Main/UI/gone.png"})", "refers to 'Assets/Main/UI/gone.png'"},
      {"UI/y.mat", R"({"shader": "UI/Nowhere"})", "'Assets/Main/UI/y.mat' names the shader 'UI/Nowhere'"},
      {"UI/b/Form.lua.txt", "", "have the same file name"},
  };
  for (const auto& [path, text, message] : cases) {
    const std::string asset = content.AddAsset(path, text);
    EXPECT_THAT([&] { content.Pack(); }, ThrowsMessage<Error>(HasSubstr(message)));
    // Taken away again, so that the next case has a single fault to report.
    std::filesystem::remove(content.Content() / asset);
  }
  EXPECT_FALSE(exists(content.Package()) || exists(content.Server()));
}

}  // namespace
}  // namespace Runtime
