/*
 * Three read-only views sit behind Archive: a folder on disk, a zip, and a folder within another
 * archive. The folder view asks the file system on each call, while the zip view indexes its
 * entries once in the constructor and then answers from that index, going back to the library only
 * to read content. The third adds its prefix to a name and passes the call on. Zip content passes
 * from ReadAsStored, under a lock, through Inflate if it is deflated, to a check of length and
 * checksum in Unpack.
 */
#include "runtime/assets/archive.h"

#include <sys/stat.h>
#include <zip.h>

#include <algorithm>
#include <map>
#include <mutex>

#include "runtime/core/compression.h"
#include "runtime/core/error.h"
#include "runtime/core/scoped.h"

namespace Runtime {
namespace {

namespace fs = std::filesystem;

class FolderArchive final : public Archive {
 public:
  explicit FolderArchive(Path folder) : m_Folder(std::move(folder)) {}

  std::optional<Bytes> Read(std::string_view name) const override {
    // SizeOf also turns away names that lead outside, so no second check is needed here. Asking
    // for the size first means that a file over the limit is refused before memory is taken for
    // it; one of exactly 1 GiB still passes.
    const auto size = SizeOf(name);
    if (!size) return std::nullopt;
    const Path path = m_Folder / name;
    if (*size > kLargestFile) throw Error("Cannot read '{}': it is too large.", path.string());
    return ReadFileIfPresent(path);
  }

  bool Contains(std::string_view name) const override {
    std::error_code ignored;
    return StaysInsideFolder(name) && fs::is_regular_file(m_Folder / name, ignored);
  }

  std::optional<uint64_t> SizeOf(std::string_view name) const override {
    if (!StaysInsideFolder(name)) return std::nullopt;
    std::error_code notAFile;
    const uint64_t size = fs::file_size(m_Folder / name, notAFile);
    return notAFile ? std::nullopt : std::optional(size);
  }

  std::vector<std::string> List(std::string_view prefix) const override {
    const size_t slash = prefix.rfind('/');
    // Only the folder part of the prefix picks where the walk starts, because the rest may be half
    // a file name: "ui/ic" walks "ui" and keeps what starts with "ui/ic". The folder part is
    // checked before the walk, or "../x" would list the parent.
    if (slash != prefix.npos && !StaysInsideFolder(prefix.substr(0, slash))) return {};
    const Path start = slash == prefix.npos ? m_Folder : m_Folder / prefix.substr(0, slash);

    std::vector<std::string> names;
    std::error_code ignored;  // a folder that is not there holds nothing
    for (const auto& entry : fs::recursive_directory_iterator(start, ignored)) {
      std::string name = entry.path().lexically_relative(m_Folder).generic_string();
      // The walk also yields folders, which Contains drops since it accepts regular files only.
      if (name.starts_with(prefix) && Contains(name)) names.push_back(std::move(name));
    }
    // Directory iteration has no set order, and callers are promised sorted names.
    std::ranges::sort(names);
    return names;
  }

 private:
  Path m_Folder;
};

class ZipArchive final : public Archive {
 public:
  ZipArchive(const Path& file, std::string name) : m_Name(name.empty() ? file.string() : std::move(name)) {
    Open([&](zip_error_t& error) { return zip_source_file_create(file.c_str(), 0, -1, &error); });
  }

  ZipArchive(Bytes bytes, std::string name) : m_Name(std::move(name)), m_Bytes(std::move(bytes)) {
    // The library would take no bytes for a new, empty archive.
    if (m_Bytes.empty()) throw Error("Cannot open '{}': it is empty.", m_Name);
    // The 0 tells the library not to free the buffer. It reads straight from m_Bytes, which
    // therefore must stay unchanged for as long as m_Zip is open.
    Open([&](zip_error_t& error) { return zip_source_buffer_create(m_Bytes.data(), m_Bytes.size(), 0, &error); });
  }

  std::optional<Bytes> Read(std::string_view name) const override {
    const auto found = m_Entries.find(name);
    if (found == m_Entries.end()) return std::nullopt;
    try {
      return Unpack(found->second);
    } catch (const Error& error) {
      // The errors thrown below this point say only what is wrong; the entry and the archive are
      // named here.
      throw Error("Cannot read '{}' in '{}': {}", name, m_Name, error.what());
    }
  }

  bool Contains(std::string_view name) const override { return m_Entries.contains(name); }

  std::optional<uint64_t> SizeOf(std::string_view name) const override {
    const auto found = m_Entries.find(name);
    return found == m_Entries.end() ? std::nullopt : std::optional(found->second.size);
  }

  std::vector<std::string> List(std::string_view prefix) const override {
    std::vector<std::string> names;
    // Names with a common prefix are neighbours in the sorted map, so the loop starts at the first
    // candidate and stops at the first mismatch. The result is sorted without further work.
    for (auto at = m_Entries.lower_bound(prefix); at != m_Entries.end() && at->first.starts_with(prefix); ++at)
      names.push_back(at->first);
    return names;
  }

 private:
  template <class MakeSource>
  void Open(MakeSource makeSource) {
    zip_error_t error;
    zip_error_init(&error);
    // The error text belongs to `error`, so it is released on leaving the function, after the
    // message below has been built from it.
    const ScopeExit releasing([&] { zip_error_fini(&error); });
    zip_source_t* source = makeSource(error);
    if (source) m_Zip.reset(zip_open_from_source(source, ZIP_RDONLY, &error));
    if (!m_Zip) {
      // An opened zip owns its source, but after a failed open the source is still ours to free.
      // It is null when makeSource itself failed, which zip_source_free accepts.
      zip_source_free(source);
      throw Error("Cannot open '{}': {}", m_Name, zip_error_strerror(&error));
    }
    for (zip_int64_t index = 0, count = zip_get_num_entries(m_Zip.get(), 0); index < count; ++index) Enter(index);
  }

  // Checks one entry and adds it to the index. A bad name or a link fails the whole archive, and
  // folder entries go through both checks before they are skipped. When two entries share a name,
  // emplace keeps the first.
  void Enter(zip_uint64_t index) {
    zip_stat_t entry;
    if (zip_stat_index(m_Zip.get(), index, ZIP_FL_ENC_RAW, &entry) != 0 || !entry.name)
      throw Error("Cannot open '{}': {}", m_Name, zip_strerror(m_Zip.get()));
    const std::string_view name = entry.name;
    const bool isFolder = name.ends_with('/');
    // The closing "/" that marks a folder is cut off first, so "ui/" is checked as "ui".
    if (!StaysInsideFolder(isFolder ? name.substr(0, name.size() - 1) : name))
      throw Error("Cannot open '{}': the name '{}' leads outside it.", m_Name, name);
    if (IsLink(index)) throw Error("Cannot open '{}': '{}' is a link.", m_Name, name);
    if (isFolder) return;
    // Both sizes are limited, since one buffer is filled with the stored bytes and another with
    // the inflated ones.
    if (std::max(entry.size, entry.comp_size) > kLargestFile)
      throw Error("Cannot open '{}': '{}' is too large.", m_Name, name);
    m_Entries.emplace(name, entry);
  }

  // Whoever unpacks the archive elsewhere would make it one.
  bool IsLink(zip_uint64_t index) const {
    zip_uint8_t system = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(m_Zip.get(), index, 0, &system, &attributes) != 0) return false;
    // For entries made on Unix the upper 16 bits hold the file mode: 0xA1FF0000 gives 0xA1FF,
    // whose type bits 0xA000 mean a symbolic link.
    return system == ZIP_OPSYS_UNIX && (attributes >> 16 & S_IFMT) == S_IFLNK;
  }

  // Inflating is left out of the lock, so that workers can read one archive side by side.
  Bytes Unpack(const zip_stat_t& entry) const {
    if (entry.comp_method != ZIP_CM_STORE && entry.comp_method != ZIP_CM_DEFLATE)
      throw Error("Its compression is unknown.");
    Bytes content = ReadAsStored(entry);
    if (entry.comp_method == ZIP_CM_DEFLATE) content = Inflate(content, entry.size);
    // Reading the stored bytes raw bypasses the library's own checksum test, so it is done here,
    // on the unpacked content. The length test also catches an uncompressed entry whose two sizes
    // differ.
    if (content.size() != entry.size || Crc32(content) != entry.crc) throw Error("It is damaged.");
    return content;
  }

  Bytes ReadAsStored(const zip_stat_t& entry) const {
    constexpr size_t kFirstPiece = 1 << 20;
    // A zip_t must not be used by two threads at once. The lock is declared before `closing`, so
    // the file is closed while the lock is still held.
    const std::scoped_lock lock(m_Mutex);
    zip_file_t* file = zip_fopen_index(m_Zip.get(), entry.index, ZIP_FL_COMPRESSED);
    if (!file) throw Error(zip_strerror(m_Zip.get()));
    const ScopeExit closing([file] { zip_fclose(file); });

    // The size is only a claim, so memory is taken as the data arrives.
    Bytes stored;
    while (stored.size() < entry.comp_size) {
      const size_t filled = stored.size();
      // Each piece is up to three times what has arrived, so the buffer grows fourfold at most: an
      // entry of 10 MiB is read as 1, 3 and 6 MiB. A false size thus costs little before the data
      // runs out.
      const size_t piece = std::min<size_t>(entry.comp_size - filled, std::max(filled * 3, kFirstPiece));
      stored.resize(filled + piece);
      if (zip_fread(file, stored.data() + filled, piece) != static_cast<zip_int64_t>(piece))
        throw Error("It is cut short.");
    }
    return stored;
  }

  std::string m_Name;
  Bytes m_Bytes;
  // m_Bytes is declared above, so it is destroyed after the zip that reads from it. zip_discard
  // closes without writing anything back.
  std::unique_ptr<zip_t, void (*)(zip_t*)> m_Zip{nullptr, zip_discard};
  // Filled only during construction, so lookups need no lock. std::less<> lets a string_view be
  // looked up without making a string.
  std::map<std::string, zip_stat_t, std::less<>> m_Entries;
  mutable std::mutex m_Mutex;
};

class SubArchive final : public Archive {
 public:
  SubArchive(std::shared_ptr<Archive> whole, std::string prefix)
      : m_Whole(std::move(whole)), m_Prefix(std::move(prefix)) {}

  std::optional<Bytes> Read(std::string_view name) const override { return m_Whole->Read(InWhole(name)); }
  bool Contains(std::string_view name) const override { return m_Whole->Contains(InWhole(name)); }
  std::optional<uint64_t> SizeOf(std::string_view name) const override { return m_Whole->SizeOf(InWhole(name)); }

  std::vector<std::string> List(std::string_view prefix) const override {
    std::vector<std::string> names = m_Whole->List(InWhole(prefix));
    // With the prefix "ui/", "ui/icons/a.png" becomes "icons/a.png". Cutting the same start off
    // every name leaves the order as it was.
    for (std::string& name : names) name.erase(0, m_Prefix.size());
    return names;
  }

 private:
  std::string InWhole(std::string_view name) const { return m_Prefix + std::string(name); }

  std::shared_ptr<Archive> m_Whole;
  std::string m_Prefix;
};

}  // namespace

// The fallback reads the whole file just to count its bytes; the three archives above override it
// with something cheaper.
std::optional<uint64_t> Archive::SizeOf(std::string_view name) const {
  const auto content = Read(name);
  return content ? std::optional(content->size()) : std::nullopt;
}

std::shared_ptr<Archive> Archive::OpenFolder(Path folder) {
  std::error_code ignored;
  if (!fs::is_directory(folder, ignored)) throw Error("Cannot open '{}': there is no such folder.", folder.string());
  // The canonical path is absolute, so a later change of the working directory does not move the
  // archive.
  return std::make_shared<FolderArchive>(fs::canonical(folder));
}

std::shared_ptr<Archive> Archive::OpenZip(const Path& file, std::string name) {
  return std::make_shared<ZipArchive>(file, std::move(name));
}

std::shared_ptr<Archive> Archive::OpenZipBytes(Bytes bytes, std::string name) {
  return std::make_shared<ZipArchive>(std::move(bytes), std::move(name));
}

std::shared_ptr<Archive> Archive::Under(std::shared_ptr<Archive> archive, std::string prefix) {
  // The "/" keeps "ui" from also matching "ui2/a.png". An empty prefix stays empty and shows the
  // whole archive.
  if (!prefix.empty() && !prefix.ends_with('/')) prefix += '/';
  return std::make_shared<SubArchive>(std::move(archive), std::move(prefix));
}

}  // namespace Runtime
