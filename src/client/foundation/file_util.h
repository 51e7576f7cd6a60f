#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/core/text.h"

// Files and folders of the device's storage, synchronously and from any thread. A blank or missing input gives false or
// nothing; any other failure of the file system is thrown. Nothing here logs.
namespace Engine::FileUtil {

using Paths = std::vector<std::string>;
using Check = std::function<bool(const std::string& path)>;

// How names are cased on their way into a target folder.
enum class NameType { None, Lower, Upper };
enum class CompareType { None, Size, SizeAndModifyTime, Content, MD5 };
enum class SearchOption { TopDirectoryOnly, AllDirectories };
// Of text that is written. What is read is UTF-8 as it stands.
enum class Encoding { Utf8, Utf8WithBom };

inline constexpr Encoding DefaultEncoding = Encoding::Utf8;
inline constexpr Encoding UTF8WithBom = Encoding::Utf8WithBom;
inline constexpr size_t ContentBlockSize = 2048;

// Names with the wildcards * and ?: one, several, or none for every file.
struct Patterns : Paths {
  using Paths::Paths;
  Patterns(const char* pattern) : Paths{pattern} {}
  Patterns(const std::string& pattern) : Paths{pattern} {}
};

// ---- Tests, names and paths ----

bool FileExist(const std::string& file);
bool PathExist(const std::string& path);
int64_t GetFileLength(const std::string& file);
std::string GetName(std::string_view name, NameType nameType);
std::string ToOneUpper(std::string_view text);
std::string ToOneLower(std::string_view text);
// Cuts at the last dot, even one in a folder's name.
std::string RemoveExtension(const std::string& file);
std::string ChangeExtension(const std::string& file, std::string_view extension);
// With its dot.
std::string GetExtension(const std::string& file);
std::string GetFileName(const std::string& path);
std::string GetFileNameWithoutExtension(const std::string& path);
// Of a file that lies below `path`.
std::string GetRelativePath(const std::string& file, const std::string& path);

// Each answers whether a folder was made.
bool CreateDirectory(const std::string& path);
bool CreateDirectory(const Paths& paths);
bool CreateDirectoryByFile(const std::string& file);

// ---- Listings ----

// Pattern by pattern: a file that two of them match is listed twice.
Paths GetFiles(const std::string& path, const Patterns& searchPatterns = {}, SearchOption searchOption = {});
Paths GetFiles(const std::string& path, const Patterns& searchPatterns, bool recursive);
Paths GetDirectories(const std::string& path, SearchOption searchOption = {});
// Empty on any failure.
Paths GetDirectories(const std::string& path, const std::string& searchPattern, SearchOption searchOption = {});
std::optional<std::string> Find(const std::string& path, const Check& check);
std::optional<std::string> Find(const std::string& path, SearchOption searchOption, const Check& check);

// ---- Single files ----

std::optional<Runtime::Bytes> GetFileBuffer(const std::string& fileName);
std::string GetFileString(const std::string& fileName);
void CreateFile(const std::string& fileName, std::string_view buffer, Encoding encoding = DefaultEncoding);
// Under that name in each of the folders.
void CreateFile(const std::string& fileName, std::string_view buffer, const Paths& filePath,
                Encoding encoding = DefaultEncoding);

bool DeleteFile(const std::string& file);
bool DeleteFile(const Paths& files);
void CopyFile(const std::string& source, const std::string& target, bool overwrite);
// Without `overwrite`, a target that exists is an error.
void MoveFile(const std::string& source, const std::string& target, bool overwrite);

// True when they are the same.
bool CompareFile(const std::string& sourceFile, const std::string& targetFile,
                 CompareType compareType = CompareType::Content);
// An empty digest, and a length of 0 or less, are not compared.
bool CompareFile(const std::string& file, std::string_view md5, int64_t length);
// True when they differed.
bool SyncFile(const std::string& source, const std::string& target, CompareType compareType = CompareType::Content);

// ---- Folders ----
// A symbolic link to a folder is never entered by an operation that deletes or moves.

bool DeleteFolderIfEmpty(const std::string& folder);
bool DeleteEmptyFolder(const std::string& folder, bool recursive);
void DeleteFolder(const std::string& folder, const Patterns& searchPatterns, bool recursive,
                  bool deleteRootPath = true);
void DeleteFolder(const std::string& folder, bool deleteRootPath = true);
void DeleteFiles(const std::string& folder, const std::string& searchPattern, bool recursive);

void CopyFolder(const std::string& source, const std::string& target, const Patterns& searchPatterns = {},
                bool recursive = true, NameType nameType = {});
void CopyFiles(const std::string& source, const std::string& target, const std::string& searchPattern, bool recursive);
void MoveFolder(const std::string& source, const std::string& target, const Patterns& searchPatterns = {},
                bool recursive = true, bool overwrite = true, NameType nameType = {});
void MoveFiles(const std::string& source, const std::string& target, const std::string& searchPattern, bool recursive,
               bool overwrite);
// Makes the target mirror the source, and answers whether that changed it. Extra folders go even when not recursive.
bool SyncFolder(const std::string& source, const std::string& target, const Patterns& searchPatterns = {},
                bool recursive = true, CompareType compareType = CompareType::Content, NameType nameType = {});
bool SyncFiles(const std::string& source, const std::string& target, const std::string& searchPattern,
               bool recursive = true, CompareType compareType = CompareType::Content, NameType nameType = {});

// Each deletes what `check` selects, or what `exists` does not name, and answers whether there was any.
bool CleanFiles(const Paths& files, const Check& check);
bool CleanFiles(const std::string& path, const Check& check, const Patterns& searchPatterns = {},
                SearchOption searchOption = {});
bool CleanFiles(const std::string& path, const std::set<std::string>& exists, const Patterns& searchPatterns = {},
                SearchOption searchOption = {}, bool withoutExtension = false);
bool CleanPaths(const Paths& paths, const Check& check);
bool CleanPaths(const std::string& path, const Check& check, const std::string& searchPattern = "*",
                SearchOption searchOption = {});
bool CleanPaths(const std::string& path, const std::set<std::string>& exists, const std::string& searchPattern = "*",
                SearchOption searchOption = {});

// ---- Digests: 16 bytes, or 32 lower-case digits ----

Runtime::Bytes GetMD5(std::string_view buffer);
std::string GetMD5FromBuffer(std::string_view buffer);
std::string GetMD5FromString(std::string_view text);
std::string GetMD5FromStream(std::istream& stream);
std::string GetMD5FromFile(const std::string& fileName);
std::string GetMD5FromFileStream(const std::string& fileName);

}  // namespace Engine::FileUtil
