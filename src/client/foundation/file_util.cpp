/*
 * Works on files and folders by path, in layers: a few private helpers list, match and compare,
 * the single-file functions use them, and the folder functions apply those to a listing and call
 * themselves for subfolders. Listings are complete before anything is changed, so deleting or
 * copying does not disturb a walk. No state is kept between calls. Functions that answer with a
 * bool go through the whole list and report whether at least one item was affected.
 */
#include "client/foundation/file_util.h"

#include <fnmatch.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <fstream>

#include "client/foundation/md5.h"
#include "runtime/core/error.h"
#include "runtime/os/files.h"

namespace Engine::FileUtil {
namespace {

using namespace Runtime;
namespace fs = std::filesystem;

// Makes paths comparable as text: under /x, "a/b/../c/" becomes "/x/a/c". A path that ends in a
// slash has no file name, and its parent is the same path without that slash. Symbolic links are
// not resolved.
std::string Absolute(const std::string& path) {
  const Path full = fs::absolute(path).lexically_normal();
  return full.has_filename() ? full : full.parent_path();
}

// Different spellings, links and hard links can lead to one entry, which equal text would not
// show. The error code makes a missing path answer false instead of throwing.
bool AreOneEntry(const std::string& a, const std::string& b) {
  std::error_code missing;
  return a == b || fs::equivalent(a, b, missing);
}

// Only * and ? are wildcards.
bool Matches(const std::string& pattern, const Path& path) {
  // "*.*" also has to find names without a dot. A bracket would open a character set in fnmatch,
  // so "a[1]*" is turned into "a[[]1]*", where the set holds just the bracket itself.
  const std::string glob = pattern == "*.*" ? "*" : ReplaceAll(pattern, "[", "[[]");
  // Without FNM_PERIOD, * also matches names that begin with a dot. FNM_NOESCAPE makes a backslash
  // an ordinary character.
  return fnmatch(glob.c_str(), path.filename().c_str(), FNM_NOESCAPE) == 0;
}

Paths List(const std::string& folder, const std::string& pattern, SearchOption option, fs::file_type type) {
  Paths found;
  for (fs::recursive_directory_iterator entry(folder); entry != fs::end(entry); ++entry) {
    if (option == SearchOption::TopDirectoryOnly) entry.disable_recursion_pending();
    // A link to a file counts as a file, but a link to a folder does not count as a folder. The
    // iterator does not enter such links either, so the callers stay inside the tree they were
    // given.
    const auto status = type == fs::file_type::directory ? entry->symlink_status() : entry->status();
    if (status.type() == type && Matches(pattern, entry->path())) found.push_back(entry->path());
  }
  return found;
}

// Unlike any_of, it goes on to the end.
bool ForEach(const Paths& paths, const Check& action) { return std::ranges::count_if(paths, action) > 0; }

// Changes the first codePoints characters and copies the rest byte for byte. With u_toupper and 1,
// "élan" becomes "Élan", although its first letter takes two bytes. One character always gives one
// character, so "ß" stays as it is in upper case.
std::string WithCase(std::string_view text, UChar32 (*change)(UChar32), size_t codePoints = SIZE_MAX) {
  std::string result;
  size_t offset = 0;
  while (offset < text.size() && codePoints-- > 0)
    AppendCodePoint(result, change(static_cast<UChar32>(NextCodePoint(text, offset))));
  return result.append(text.substr(offset));
}

// Where something of one folder belongs in another.
std::string Counterpart(const std::string& source, const std::string& targetFolder, NameType nameType) {
  // Just the last name is cased: "/a/Sub/X.TXT" for the folder "/B" with Lower gives "/B/x.txt".
  return Path(targetFolder) / GetName(GetFileName(source), nameType);
}

// The names as they will be in the target, cased as Counterpart does it, so that SyncFolder can
// tell which entries there are extra.
std::set<std::string> NamesOf(const Paths& paths, NameType nameType) {
  std::set<std::string> names;
  for (const std::string& path : paths) names.insert(GetName(GetFileName(path), nameType));
  return names;
}

// A target inside its source would be walked as it grows.
Paths SubfoldersBesides(const std::string& source, const std::string& target) {
  // The closing slashes keep "/a/b" from passing for a parent of "/a/bc". With the source "/a" and
  // the target "/a/out/x", the subfolder "/a/out" is left out with all it holds.
  const std::string inside = Absolute(target) + "/";
  Paths folders = GetDirectories(source);
  std::erase_if(folders, [&](const std::string& folder) { return inside.starts_with(Absolute(folder) + "/"); });
  return folders;
}

std::ifstream OpenForReading(const std::string& file) {
  std::ifstream stream(file, std::ios::binary);
  if (!stream) throw Error("Cannot read '{}'.", file);
  // With badbit set to throw, a read error is not mistaken for the end of the file.
  stream.exceptions(std::ios::badbit);
  return stream;
}

bool HaveSameContent(const std::string& a, const std::string& b) {
  const auto nextBlock = [](std::istream& stream) {
    Bytes block(ContentBlockSize, '\0');
    // The last block is cut to what was read, so files of unequal length differ in the size of
    // some block. When a length is a multiple of the block size, one more round compares two empty
    // blocks and ends the loop.
    block.resize(stream.read(block.data(), ContentBlockSize).gcount());
    return block;
  };
  for (auto first = OpenForReading(a), second = OpenForReading(b); first;) {
    if (nextBlock(first) != nextBlock(second)) return false;
  }
  return true;
}

}  // namespace

// ---- Tests, names and paths ----

bool FileExist(const std::string& file) {
  // With an error code, a path that cannot be examined counts as absent instead of throwing.
  std::error_code unreachable;
  return !IsBlank(file) && fs::is_regular_file(file, unreachable);
}

bool PathExist(const std::string& path) {
  std::error_code unreachable;
  return !IsBlank(path) && fs::is_directory(path, unreachable);
}

int64_t GetFileLength(const std::string& file) { return static_cast<int64_t>(fs::file_size(file)); }

std::string GetName(std::string_view name, NameType nameType) {
  return nameType == NameType::None ? std::string(name)
                                    : WithCase(name, nameType == NameType::Upper ? u_toupper : u_tolower);
}

std::string ToOneUpper(std::string_view text) { return WithCase(text, u_toupper, 1); }

std::string ToOneLower(std::string_view text) { return WithCase(text, u_tolower, 1); }

// Without a dot rfind gives npos and the whole text is kept; ".config" leaves nothing.
std::string RemoveExtension(const std::string& file) { return file.substr(0, file.rfind('.')); }

std::string ChangeExtension(const std::string& file, std::string_view extension) {
  if (file.empty()) return file;
  // The dot is looked for in the file name alone, so "v1.2/readme" with "txt" becomes
  // "v1.2/readme.txt" and is not cut inside the folder's name.
  return fmt::format("{}{}{}", Contains(GetFileName(file), ".") ? RemoveExtension(file) : file,
                     extension.starts_with('.') ? "" : ".", extension);
}

std::string GetExtension(const std::string& file) {
  const std::string name = GetFileName(file);
  // The extension is what RemoveExtension cuts off: ".gz" for "a.tar.gz", nothing for "readme". A
  // lone dot at the end does not count as one.
  return name.ends_with('.') ? "" : name.substr(RemoveExtension(name).size());
}

// Without a slash, npos + 1 wraps to 0 and the whole path is the name. A path that ends in a slash
// has an empty name.
std::string GetFileName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

std::string GetFileNameWithoutExtension(const std::string& path) { return RemoveExtension(GetFileName(path)); }

std::string GetRelativePath(const std::string& file, const std::string& path) {
  // Works on the text alone, so neither path has to exist: "/a/b/c.txt" from "/a" gives "b/c.txt".
  return ReplaceAll(Path(Absolute(file)).lexically_relative(Absolute(path)).string(), "\\", "/");
}

bool CreateDirectory(const std::string& path) {
  // Makes missing parents too. A folder that is already there gives false, not an error.
  return !IsBlank(path) && !PathExist(path) && fs::create_directories(Absolute(path));
}

bool CreateDirectory(const Paths& paths) {
  return ForEach(paths, [](const std::string& path) { return CreateDirectory(path); });
}

// A bare file name has an empty parent, which is blank and so gives false.
bool CreateDirectoryByFile(const std::string& file) { return CreateDirectory(Path(file).parent_path()); }

// ---- Listings ----

Paths GetFiles(const std::string& path, const Patterns& searchPatterns, SearchOption searchOption) {
  Paths files;
  for (const std::string& pattern : searchPatterns.empty() ? Patterns("*") : searchPatterns) {
    std::ranges::move(List(path, pattern, searchOption, fs::file_type::regular), std::back_inserter(files));
  }
  return files;
}

Paths GetFiles(const std::string& path, const Patterns& searchPatterns, bool recursive) {
  return GetFiles(path, searchPatterns, recursive ? SearchOption::AllDirectories : SearchOption::TopDirectoryOnly);
}

Paths GetDirectories(const std::string& path, SearchOption searchOption) {
  return GetDirectories(path, "*", searchOption);
}

Paths GetDirectories(const std::string& path, const std::string& searchPattern, SearchOption searchOption) {
  // Unlike GetFiles, this does not throw for a missing folder, so DeleteEmptyFolder can call it
  // without a test. A failure halfway discards what was found until then.
  try {
    return List(path, searchPattern, searchOption, fs::file_type::directory);
  } catch (const fs::filesystem_error&) {
    return {};
  }
}

std::optional<std::string> Find(const std::string& path, const Check& check) { return Find(path, {}, check); }

std::optional<std::string> Find(const std::string& path, SearchOption searchOption, const Check& check) {
  // The listing is in no fixed order, so when several files pass the check, which one is returned
  // is not determined.
  const Paths files = PathExist(path) ? GetFiles(path, {}, searchOption) : Paths();
  const auto found = std::ranges::find_if(files, check);
  return found == files.end() ? std::nullopt : std::optional(*found);
}

// ---- Single files ----

std::optional<Bytes> GetFileBuffer(const std::string& fileName) {
  return FileExist(fileName) ? ReadFileIfPresent(fileName) : std::nullopt;
}

// A missing file and an empty one look the same here; GetFileBuffer tells them apart.
std::string GetFileString(const std::string& fileName) { return GetFileBuffer(fileName).value_or(""); }

void CreateFile(const std::string& fileName, std::string_view buffer, Encoding encoding) {
  // The mark takes three bytes in UTF-8, so "hi" is written as five.
  if (!fileName.empty()) ReplaceFile(fileName, fmt::format("{}{}", encoding == UTF8WithBom ? "\uFEFF" : "", buffer));
}

void CreateFile(const std::string& fileName, std::string_view buffer, const Paths& filePath, Encoding encoding) {
  for (const std::string& folder : filePath) CreateFile(folder + "/" + fileName, buffer, encoding);
}

// For a link to a file, the link is removed and the file stays.
bool DeleteFile(const std::string& file) { return FileExist(file) && fs::remove(file); }

bool DeleteFile(const Paths& files) {
  return ForEach(files, [](const std::string& file) { return DeleteFile(file); });
}

void CopyFile(const std::string& source, const std::string& target, bool overwrite) {
  if (!FileExist(source) || (!overwrite && FileExist(target))) return;
  CreateDirectoryByFile(target);
  fs::copy_file(source, target, fs::copy_options::overwrite_existing);
  // The copy takes over the source's time, or SizeAndModifyTime would find the two different at
  // the next comparison.
  fs::last_write_time(target, fs::last_write_time(source));
}

void MoveFile(const std::string& source, const std::string& target, bool overwrite) {
  if (!FileExist(source) || AreOneEntry(source, target)) return;
  // Tested here because rename would replace the target without asking.
  if (!overwrite && FileExist(target)) throw Error("Cannot move '{}': '{}' exists.", source, target);
  CreateDirectoryByFile(target);
  std::error_code error;
  fs::rename(source, target, error);
  // A rename cannot cross from one file system to another. There the file is copied first and the
  // source deleted after, so a copy that throws leaves the source in place.
  if (error == std::errc::cross_device_link) {
    CopyFile(source, target, true);
    DeleteFile(source);
  } else if (error) {
    throw Error("Cannot move '{}' to '{}': {}", source, target, error.message());
  }
}

bool CompareFile(const std::string& sourceFile, const std::string& targetFile, CompareType compareType) {
  if (!FileExist(sourceFile) || !FileExist(targetFile)) return false;
  if (sourceFile == targetFile) return true;
  // None never finds two paths equal, which makes SyncFile copy each time. Unequal lengths settle
  // the other types before any content is read.
  if (compareType == CompareType::None || GetFileLength(sourceFile) != GetFileLength(targetFile)) return false;
  if (compareType == CompareType::MD5) return GetMD5FromFile(sourceFile) == GetMD5FromFile(targetFile);
  if (compareType == CompareType::Content) return HaveSameContent(sourceFile, targetFile);
  // Size and SizeAndModifyTime are left here; the lengths are known to be equal, so just the
  // latter looks at the times.
  return compareType == CompareType::Size || fs::last_write_time(sourceFile) == fs::last_write_time(targetFile);
}

bool CompareFile(const std::string& file, std::string_view md5, int64_t length) {
  // The digest is compared as text, so it has to be in lower case. With a length above 0, a
  // missing file throws.
  return (length <= 0 || GetFileLength(file) == length) && (md5.empty() || GetMD5FromFile(file) == md5);
}

bool SyncFile(const std::string& source, const std::string& target, CompareType compareType) {
  if (CompareFile(source, target, compareType)) return false;
  CopyFile(source, target, true);
  return true;
}

// ---- Folders ----

bool DeleteFolderIfEmpty(const std::string& folder) {
  return PathExist(folder) && fs::is_empty(folder) && fs::remove(folder);
}

bool DeleteEmptyFolder(const std::string& folder, bool recursive) {
  // Subfolders go first, since a folder that holds nothing but empty folders becomes empty that
  // way. Without recursive, a subfolder that holds an empty folder stays, and so does its parent.
  const bool inside = ForEach(GetDirectories(folder), [recursive](const std::string& subfolder) {
    return recursive ? DeleteEmptyFolder(subfolder, true) : DeleteFolderIfEmpty(subfolder);
  });
  // The deletion stands on the left because || would skip it once something inside had been
  // deleted.
  return DeleteFolderIfEmpty(folder) || inside;
}

void DeleteFolder(const std::string& folder, const Patterns& searchPatterns, bool recursive, bool deleteRootPath) {
  if (!PathExist(folder)) return;
  // Files go one by one and folders only once they are empty, so a file that matches no pattern
  // keeps its folder and all the parents of that folder.
  DeleteFile(GetFiles(folder, searchPatterns));
  for (const std::string& subfolder : recursive ? GetDirectories(folder) : Paths())
    DeleteFolder(subfolder, searchPatterns, true);
  if (deleteRootPath) DeleteFolderIfEmpty(folder);
}

void DeleteFolder(const std::string& folder, bool deleteRootPath) { DeleteFolder(folder, {}, true, deleteRootPath); }

void DeleteFiles(const std::string& folder, const std::string& searchPattern, bool recursive) {
  // The folder itself also goes if this leaves it empty, as deleteRootPath is true by default.
  DeleteFolder(folder, searchPattern, recursive);
}

void CopyFolder(const std::string& source, const std::string& target, const Patterns& searchPatterns, bool recursive,
                NameType nameType) {
  if (!PathExist(source)) return;
  // Made before the files are listed, so folders without a matching file are copied as empty ones.
  CreateDirectory(target);
  for (const std::string& file : GetFiles(source, searchPatterns))
    CopyFile(file, Counterpart(file, target, nameType), true);
  for (const std::string& folder : recursive ? SubfoldersBesides(source, target) : Paths()) {
    CopyFolder(folder, Counterpart(folder, target, nameType), searchPatterns, true, nameType);
  }
}

void CopyFiles(const std::string& source, const std::string& target, const std::string& searchPattern, bool recursive) {
  CopyFolder(source, target, searchPattern, recursive);
}

void MoveFolder(const std::string& source, const std::string& target, const Patterns& searchPatterns, bool recursive,
                bool overwrite, NameType nameType) {
  if (!PathExist(source)) return;
  CreateDirectory(target);
  for (const std::string& file : GetFiles(source, searchPatterns))
    MoveFile(file, Counterpart(file, target, nameType), overwrite);
  for (const std::string& folder : recursive ? SubfoldersBesides(source, target) : Paths()) {
    MoveFolder(folder, Counterpart(folder, target, nameType), searchPatterns, true, overwrite, nameType);
  }
  // A source that is its own target must stay, even when it is empty. Otherwise it goes, unless
  // something that was not moved is left in it.
  if (!AreOneEntry(source, target)) DeleteFolderIfEmpty(source);
}

void MoveFiles(const std::string& source, const std::string& target, const std::string& searchPattern, bool recursive,
               bool overwrite) {
  MoveFolder(source, target, searchPattern, recursive, overwrite);
}

bool SyncFolder(const std::string& source, const std::string& target, const Patterns& searchPatterns, bool recursive,
                CompareType compareType, NameType nameType) {
  if (!PathExist(source) || AreOneEntry(source, target)) return false;
  CreateDirectory(target);
  const Paths files = GetFiles(source, searchPatterns);
  const Paths folders = SubfoldersBesides(source, target);

  // Extra files go before the copying. On storage that ignores case, a target "A.txt" for which
  // "a.txt" is wanted would otherwise be taken for extra after it had been updated. Files that
  // match no pattern are left alone.
  bool changed = CleanFiles(target, NamesOf(files, nameType), searchPatterns);
  changed |= ForEach(
      files, [&](const std::string& file) { return SyncFile(file, Counterpart(file, target, nameType), compareType); });
  // Extra folders are deleted whole, whatever the patterns say about the files in them.
  changed |= CleanPaths(target, NamesOf(folders, nameType));
  changed |=
      recursive && ForEach(folders, [&](const std::string& folder) {
        return SyncFolder(folder, Counterpart(folder, target, nameType), searchPatterns, true, compareType, nameType);
      });
  return changed;
}

bool SyncFiles(const std::string& source, const std::string& target, const std::string& searchPattern, bool recursive,
               CompareType compareType, NameType nameType) {
  return SyncFolder(source, target, searchPattern, recursive, compareType, nameType);
}

bool CleanFiles(const Paths& files, const Check& check) {
  // Existence is tested again because a list made from two patterns can name a file twice; the
  // second time, the check is not asked.
  return ForEach(files, [&](const std::string& file) { return FileExist(file) && check(file) && DeleteFile(file); });
}

bool CleanFiles(const std::string& path, const Check& check, const Patterns& searchPatterns,
                SearchOption searchOption) {
  return PathExist(path) && CleanFiles(GetFiles(path, searchPatterns, searchOption), check);
}

bool CleanFiles(const std::string& path, const std::set<std::string>& exists, const Patterns& searchPatterns,
                SearchOption searchOption, bool withoutExtension) {
  // Without extensions, one name such as "icon" in the set keeps both "icon.png" and "icon.json".
  const auto nameOf = withoutExtension ? GetFileNameWithoutExtension : GetFileName;
  return CleanFiles(
      path, [&](const std::string& file) { return !exists.contains(nameOf(file)); }, searchPatterns, searchOption);
}

bool CleanPaths(const Paths& paths, const Check& check) {
  // A folder listed after its parent may already have gone with it, so each one is tested again
  // before the check sees it.
  return ForEach(paths,
                 [&](const std::string& path) { return PathExist(path) && check(path) && fs::remove_all(path) > 0; });
}

bool CleanPaths(const std::string& path, const Check& check, const std::string& searchPattern,
                SearchOption searchOption) {
  return CleanPaths(GetDirectories(path, searchPattern, searchOption), check);
}

bool CleanPaths(const std::string& path, const std::set<std::string>& exists, const std::string& searchPattern,
                SearchOption searchOption) {
  return CleanPaths(
      path, [&](const std::string& folder) { return !exists.contains(GetFileName(folder)); }, searchPattern,
      searchOption);
}

// ---- Digests ----

Bytes GetMD5(std::string_view buffer) { return MD5().ComputeHash(buffer); }
std::string GetMD5FromBuffer(std::string_view buffer) { return MD5::GetMd5String(buffer); }
std::string GetMD5FromString(std::string_view text) { return MD5::GetMd5String(text); }
std::string GetMD5FromStream(std::istream& stream) { return MD5::GetMd5String(stream); }
std::string GetMD5FromFile(const std::string& fileName) { return GetMD5FromFileStream(fileName); }

std::string GetMD5FromFileStream(const std::string& fileName) {
  // The file is hashed as a stream, without being loaded whole into a buffer here, and one that
  // cannot be opened throws.
  std::ifstream stream = OpenForReading(fileName);
  return GetMD5FromStream(stream);
}

}  // namespace Engine::FileUtil
