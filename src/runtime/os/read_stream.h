#pragma once

#include <cstdint>
#include <istream>
#include <memory>

#include "runtime/os/files.h"

namespace Runtime {

// Bytes that are read front to back, a piece at a time. Whoever opens it shares it, scripts included.
class ReadStream {
 public:
  // An Error when the file cannot be opened.
  static std::shared_ptr<ReadStream> OpenFile(const Path& path);
  static std::shared_ptr<ReadStream> Over(Bytes bytes);

  ReadStream(std::unique_ptr<std::istream> source, int64_t length) : m_Source(std::move(source)), m_Length(length) {}

  int64_t Length() const { return m_Length; }
  int64_t Position() const { return m_Position; }

  // Fewer than `count` only at the end. Reading a closed stream is an Error.
  Bytes Read(int64_t count);
  Bytes ReadToEnd() { return Read(m_Length); }
  void Close() { m_Source.reset(); }

 private:
  std::unique_ptr<std::istream> m_Source;
  int64_t m_Length;
  int64_t m_Position = 0;
};

}  // namespace Runtime
