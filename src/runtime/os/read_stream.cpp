#include "runtime/os/read_stream.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "runtime/core/error.h"
#include "runtime/reflect/reflect.h"

namespace Runtime {

std::shared_ptr<ReadStream> ReadStream::OpenFile(const Path& path) {
  std::error_code problem;
  const auto length = static_cast<int64_t>(std::filesystem::file_size(path, problem));
  if (problem) throw Error("Cannot read '{}': {}", path.string(), problem.message());
  auto file = std::make_unique<std::ifstream>(path, std::ios::binary);
  if (!*file) throw Error("Cannot open '{}'.", path.string());
  return std::make_shared<ReadStream>(std::move(file), length);
}

std::shared_ptr<ReadStream> ReadStream::Over(Bytes bytes) {
  const int64_t length = std::ssize(bytes);
  return std::make_shared<ReadStream>(std::make_unique<std::istringstream>(std::move(bytes)), length);
}

Bytes ReadStream::Read(int64_t count) {
  if (!m_Source) throw Error("The stream is closed.");
  Bytes piece(std::clamp<int64_t>(count, 0, m_Length - m_Position), '\0');
  if (!m_Source->read(piece.data(), std::ssize(piece))) throw Error("The stream cannot be read.");
  m_Position += std::ssize(piece);
  return piece;
}

REFLECT(ReadStream, type) {
  type.Property("Length", &ReadStream::Length);
  type.Property("Position", &ReadStream::Position);
  type.Method("Read", &ReadStream::Read);
  type.Method("ReadToEnd", &ReadStream::ReadToEnd);
  type.Method("Close", &ReadStream::Close);
}

}  // namespace Runtime
