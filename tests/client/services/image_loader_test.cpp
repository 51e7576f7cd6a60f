/*
 * Checks the file loader: how many tasks run at once, how web pictures pass through the cache on
 * disk, which addresses are refused, and that each request is answered once. The callbacks note
 * names in order of arrival, and the name tells the source, since a downloaded picture answers
 * with its address and a cached one with its file path. Cache files may be written after the
 * answer, so tests that look at them wait for the file separately.
 */
#include "client/foundation/utils/paths.h"
#include "runtime/os/files.h"
#include "runtime/scene/application.h"
#include "tests/client/services/images_fixture.h"

namespace Engine {
namespace {

using namespace Runtime;
using testing::ElementsAre;
using testing::HasSubstr;

class ImageLoaderTest : public Testing::ImagesFixture {
 protected:
  // Each answer as "name" or "name!error", in the order they came.
  Framework::LoadAssetCallbacks Noting() {
    // Only downloads that hold a picture add a colour, so `colours` can be shorter than `answers`
    // when plain text is loaded.
    const auto onSuccess = [this](const std::string& name, const Value& asset, float, const Value&) {
      answers.push_back(name);
      if (const auto download = asset.AsShared<FileDownload>(); download && download->Picture()) {
        colours.push_back(CentreOf(*download->Picture()));
      }
    };
    const auto onFailure = [this](const std::string& name, Framework::LoadResourceStatus, const std::string& error,
                                  const Value&) { answers.push_back(name + "!" + error); };
    return {onSuccess, onFailure};
  }
  void AwaitAnswers(size_t count) {
    app.StepUntil([&] { return answers.size() >= count; });
  }
  static std::string CacheOf(const std::string& url) { return Utils::GetImageCachePath(url); }

  std::vector<std::string> answers;
  std::vector<Color32> colours;
};

TEST_F(ImageLoaderTest, OnlyTheFirstTwoTasksAreInFlight) {
  std::vector<Backend::HeldReplies> holds;
  for (int i = 1; i <= 5; ++i) {
    Serve(fmt::format("/{}", i), fmt::format("body {}", i));
    // Only the first two replies are held, which keeps both places in the queue occupied.
    if (i <= 2) holds.push_back(web.Hold(fmt::format("/{}", i)));
    files->LoadAsset(web.Url(fmt::format("/{}", i)), Noting());
  }
  app.StepUntil([&] { return Requests("/*") == 2; });
  // Gives a third request time to show itself, if the limit did not hold.
  app.Step(5);
  EXPECT_EQ(Requests("/*"), 2);

  holds[0].Release();
  AwaitAnswers(1);
  app.StepUntil([&] { return Requests("/*") == 3; });
  // The free place goes to the task that was asked for next.
  EXPECT_EQ(web.Received().back().path, "/3");
  holds[1].Release();
  AwaitAnswers(5);
  // Only the first answer has a certain position: the second was held until it had come.
  EXPECT_EQ(answers[0], web.Url("/1"));
  EXPECT_THAT(answers,
              testing::UnorderedElementsAre(web.Url("/1"), web.Url("/2"), web.Url("/3"), web.Url("/4"), web.Url("/5")));
  EXPECT_EQ(files->TaskCount(), 0);
}

TEST_F(ImageLoaderTest, WebPicturesAreCachedAsPngAndReadBack) {
  const std::string url = web.Url("/face.jpg");
  // One flat colour, so that lossy JPEG coding does not blur what is compared.
  Bitmap red(4, 4);
  red.Fill({255, 0, 0});
  Serve("/face.jpg", red.EncodeJpeg(95));
  files->LoadImageByUrl(url, Noting());
  AwaitAnswers(1);
  EXPECT_EQ(answers[0], url);
  app.StepUntil([&] { return std::filesystem::exists(CacheOf(url)); });
  // The server sent a JPEG, so the cache holds a re-encoded picture and not the bytes received.
  EXPECT_TRUE(ReadFile(CacheOf(url)).starts_with("\x89PNG"));

  files->LoadImageByUrl(url, Noting());
  AwaitAnswers(2);
  EXPECT_EQ(answers[1], CacheOf(url));
  EXPECT_EQ(Requests("/face.jpg"), 1);

  Serve("/face.jpg", Picture({0, 0, 255}));
  // The last argument passes over the cached file: the picture is fetched again and the file
  // replaced.
  files->LoadImageByUrl(url, Noting(), nullptr, true);
  AwaitAnswers(3);
  // The old red file exists all along, so waiting for existence would prove nothing. The content
  // has to be decoded until it turns blue.
  app.StepUntil([&] { return CentreOf(Bitmap::Decode(ReadFile(CacheOf(url)))) == Color32(0, 0, 255); });
  EXPECT_EQ(Requests("/face.jpg"), 2);
  EXPECT_THAT(colours[2], testing::Eq(Color32(0, 0, 255)));
}

TEST_F(ImageLoaderTest, FailuresReachTheCallerAndCacheNothing) {
  web.Route("/gone.png", Backend::Reply{.status = 404});
  Serve("/stall.png", Picture({0, 255, 0}));
  // The reply stops after ten bytes, so the connection is open but makes no progress.
  const auto stall = web.HoldAfter("/stall.png", 10);
  // A component of its own with a stall limit of 0.3, so that the test need not wait for the usual
  // one.
  const auto impatient = app.Spawn(R"({"components": [{"type": "CustomFileComponent", "m_StallLimit": 0.3}]})")
                             ->GetComponent<CustomFileComponent>();

  // Pictures that the server names come over https or from this device, on every hop.
  web.Route("/moved.png", {302, "", {{"Location", ReplaceAll(web.Url("/stall.png"), "127.0.0.1", "127.0.0.2")}}});

  // Six requests fail for six reasons: an error status, a scheme that is not accepted, a missing
  // file, a stalled reply, a redirect to another host, and plain http to a host that is not this
  // device.
  files->LoadImageByUrl(web.Url("/gone.png"), Noting());
  files->LoadImageByUrl("ftp://127.0.0.1/x.png", Noting());
  files->LoadAsset(app.Folder() / "nothing.txt", Noting());
  impatient->LoadImageByUrl(web.Url("/stall.png"), Noting());
  files->LoadImageByUrl(web.Url("/moved.png"), Noting());
  files->LoadImageByUrl("http://pictures.invalid/x.png", Noting());
  AwaitAnswers(6);
  EXPECT_THAT(answers, testing::UnorderedElementsAre(
                           HasSubstr("/gone.png!"), HasSubstr("ftp://127.0.0.1/x.png!"), HasSubstr("nothing.txt!"),
                           HasSubstr("/stall.png!"), HasSubstr("/moved.png!The redirect to 127.0.0.2"),
                           "http://pictures.invalid/x.png!" + std::string(Http::kUntrustedOrigin)));
  EXPECT_THAT(answers, testing::Contains(HasSubstr("404")));
  // With no callbacks to tell, the failure goes to the log.
  files->LoadAsset(app.Folder() / "nothing.txt", {});
  app.StepUntil([&] { return app.Logged("LoadAsset failed: "); });
  app.Step(3);
  EXPECT_FALSE(std::filesystem::exists(CacheOf(web.Url("/gone.png"))));
  // The ten bytes that did arrive must not end up as a cache file.
  EXPECT_FALSE(std::filesystem::exists(CacheOf(web.Url("/stall.png"))));
}

TEST_F(ImageLoaderTest, CallbackThatRaisesIsAnsweredOnceAndLetsTheQueueGoOn) {
  Serve("/a.txt", "a");
  Serve("/b.txt", "b");
  // Both are in flight at once: "b" waits until "a" has been answered, so that the two answers come in this order.
  auto later = web.Hold("/b.txt");
  // The first callback notes its call and then raises. If the loader took that for a failed load
  // and answered again, or stopped its queue, `seen` would not end as "ab".
  EXPECT_EQ(app.LuaError(fmt::format(R"(
      seen = ""
      local raise = Host.Framework.LoadAssetCallbacks(function(name) seen = seen .. "a" error("broken") end)
      local note = Host.Framework.LoadAssetCallbacks(function(name, asset) seen = seen .. asset.text end)
      Files:LoadAsset("{}", raise)
      Files:LoadAsset("{}", note))",
                                     web.Url("/a.txt"), web.Url("/b.txt"))),
            "no error");
  app.StepUntil([&] { return app.Lua().Globals().Get("seen").ToString() == "a"; });
  later.Release();
  app.StepUntil([&] { return app.Lua().Globals().Get("seen").ToString() == "ab"; });
  // Extra steps in which a second answer would show.
  app.Step(5);
  EXPECT_EQ(app.Lua().Globals().Get("seen").ToString(), "ab");
  // The script's error is reported, and just once.
  EXPECT_THAT(app.TakeErrors(), ElementsAre(HasSubstr("broken")));
  EXPECT_EQ(files->TaskCount(), 0);
}

TEST_F(ImageLoaderTest, CacheWriteThatFailsLeavesNoPartOfAFile) {
  const std::string url = web.Url("/p.png");
  Serve("/p.png", Picture({255, 255, 0}));
  std::filesystem::create_directories(CacheOf(url));  // where the file should go, a folder stands
  files->LoadImageByUrl(url, Noting());
  AwaitAnswers(1);
  // The answer does not wait for the cache write, so the write must be given time to fail before
  // the folder is inspected.
  app.Step(3);
  app.StepUntilIdle();
  for (const auto& entry : std::filesystem::directory_iterator(Path(CacheOf(url)).parent_path())) {
    // A temporary file left beside the target would appear here under another path.
    EXPECT_EQ(entry.path().string(), CacheOf(url));
  }
  EXPECT_TRUE(std::filesystem::is_directory(CacheOf(url)));
}

TEST_F(ImageLoaderTest, LocalPathsBecomeFileUris) {
  // In a URI a "#" starts the fragment and a space is not allowed, so the path loads only if both
  // are escaped.
  app.Folder().Write("a dir/#1.txt", "one");
  files->LoadAsset((app.Folder() / "a dir/#1.txt").string(), Noting());
  AwaitAnswers(1);
  // The caller gets back the path it asked for, not the URI made from it.
  EXPECT_EQ(answers[0], (app.Folder() / "a dir/#1.txt").string());
}

}  // namespace
}  // namespace Engine
