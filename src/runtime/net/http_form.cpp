#include "runtime/net/http_form.h"

#include <fmt/format.h>

#include <random>

namespace Runtime::Http {
namespace {

// As browsers do it, so that a name cannot end its quotes or its line.
std::string Quoted(std::string_view name) {
  return '"' + ReplaceAll(ReplaceAll(ReplaceAll(name, "\"", "%22"), "\r", "%0D"), "\n", "%0A") + '"';
}

}  // namespace

Form::Form() {
  std::random_device random;
  m_Boundary = fmt::format("{:08x}{:08x}{:08x}{:08x}", random(), random(), random(), random());
}

void Form::AddFile(std::string_view field, std::string_view content, std::string_view fileName,
                   std::string_view contentType) {
  const Headers headers{
      {"Content-Disposition", fmt::format("form-data; name={}; filename={}", Quoted(field), Quoted(fileName))},
      {"Content-Type", std::string(contentType)}};
  m_Sections += fmt::format("--{}\r\n", m_Boundary);
  for (const auto& [name, value] : headers) m_Sections += fmt::format("{}: {}\r\n", name, value);
  m_Sections.append("\r\n").append(content).append("\r\n");
}

Bytes Form::Body() const { return m_Sections + fmt::format("--{}--\r\n", m_Boundary); }

Headers Form::GetHeaders() const { return {{"Content-Type", "multipart/form-data; boundary=" + m_Boundary}}; }

}  // namespace Runtime::Http
