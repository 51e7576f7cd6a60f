/*
 * Checks that an archive gives the same answers whether it is a folder, a ZIP file or a ZIP in
 * memory, that a ZIP can be read from several threads, and that a bad one is refused with a
 * telling message. The ZIPs come from the project's own writer, and the damaged ones are sound
 * archives with a few bytes changed.
 */
#include "runtime/assets/archive.h"

#include <gmock/gmock.h>

#include <thread>

#include "runtime/core/error.h"
#include "tests/support/packed_content.h"
#include "tools/pack/zip_writer.h"

namespace Runtime {
namespace {

using Pack::ZipMethod;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(Archive, AFolderAndAZipOfItAnswerAlike) {
  // The names cover an empty file, a name outside ASCII, a nested folder and a neighbour, "ab",
  // that merely begins like the folder "a".
  const Pack::Files files = {{"a/empty", ""}, {"a/灯.txt", Testing::Noise(3 << 20, 1)}, {"ab", "x"}, {"a/b/c", "y"}};
  const Testing::TempFolder temp;
  for (const auto& [name, content] : files) ReplaceFile(temp / "folder" / name, content);
  const Path secret = temp / "secret";
  ReplaceFile(secret, "outside");
  ReplaceFile(temp / "files.zip", Pack::WriteZip(files, ZipMethod::Deflate));

  for (const auto& archive : {Archive::OpenFolder(temp / "folder/"), Archive::OpenZip(temp / "files.zip"),
                              Archive::OpenZipBytes(Pack::WriteZip(files, ZipMethod::Store), "stored")}) {
    for (const auto& [name, content] : files) {
      EXPECT_TRUE(archive->Read(name) == content) << name;
      EXPECT_EQ(archive->SizeOf(name), content.size());
    }
    // The argument is a prefix of the text and not a folder, so "a" finds "ab" as well.
    EXPECT_THAT(archive->List("a"), ElementsAre("a/b/c", "a/empty", "a/灯.txt", "ab"));
    EXPECT_THAT(Archive::Under(archive, "a")->List("b/"), ElementsAre("b/c"));
    EXPECT_THAT(archive->List("../"), ElementsAre());
    // The secret exists on the disk, so a folder archive that followed "../secret" or the absolute
    // path would find it.
    for (const std::string name : {"a", "missing", "../secret", "a/../ab", secret.c_str()})
      EXPECT_FALSE(archive->Contains(name) || archive->Read(name) || archive->SizeOf(name)) << name;
    EXPECT_FALSE(Archive::Under(archive, "a")->Read("../ab"));
  }
}

TEST(Archive, AZipIsReadFromManyThreadsAtOnce) {
  Pack::Files files;
  for (int i = 0; i < 4; ++i) files[std::to_string(i)] = Testing::Noise(20'000, i);
  const auto archive = Archive::OpenZipBytes(Pack::WriteZip(files, ZipMethod::Deflate), "shared");
  // Declared after the archive and the files, so the threads are joined before what they read is
  // destroyed.
  std::vector<std::jthread> readers;
  for (const auto& file : files) {
    readers.emplace_back([&] {
      for (int round = 0; round < 50; ++round) EXPECT_TRUE(archive->Read(file.first) == file.second);
    });
  }
}

TEST(Archive, RefusesAHostileOrDamagedZip) {
  // Opens and reads in one go, since some faults show on opening and others only when the entry is
  // read.
  const auto reading = [](const Bytes& zip) { return [zip] { Archive::OpenZipBytes(zip, "bad.zip")->Read("file"); }; };
  const Bytes sound = Pack::WriteZip({{"file", "content"}}, ZipMethod::Store);
  Bytes huge = sound;
  // The seven bytes of "content" now claim to be 0x7F000007, about two thousand million.
  huge[sound.find("PK\1\2") + 27] = 0x7F;  // the top byte of the size in the directory
  // Made on a Unix system, as a symbolic link: the high byte of "made by", and the mode in the external attributes.
  Bytes link = sound;
  link[sound.find("PK\1\2") + 5] = 3;
  link[sound.find("PK\1\2") + 41] = static_cast<char>(0xA1);

  // One bad name condemns the whole archive, even if another entry is asked for. Changing
  // "content" to "CONTENT" keeps the length, so the ZIP still opens and the checksum gives it away
  // on reading.
  const std::pair<Bytes, const char*> cases[] = {
      {Pack::WriteZip({{"../file", "x"}}, ZipMethod::Store), "leads outside"},
      {Pack::WriteZip({{"/file", "x"}}, ZipMethod::Store), "leads outside"},
      {Pack::WriteZip({{"C:/file", "x"}}, ZipMethod::Store), "leads outside"},
      {Pack::WriteZip({{"../folder/", ""}, {"file", "x"}}, ZipMethod::Store), "leads outside"},
      {link, "is a link"},
      {huge, "too large"},
      {ReplaceAll(sound, "content", "CONTENT"), "Cannot read 'file' in 'bad.zip'"},
      {sound.substr(0, sound.size() - 5), "Cannot open 'bad.zip'"},
      {"", "Cannot open 'bad.zip'"},
  };
  for (const auto& [zip, message] : cases) EXPECT_THAT(reading(zip), ThrowsMessage<Error>(HasSubstr(message)));
}

}  // namespace
}  // namespace Runtime
