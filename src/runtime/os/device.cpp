#include "runtime/os/device.h"

#include <GLES3/gl3.h>
#include <openssl/sha.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <fstream>

#include "runtime/core/numbers.h"
#include "runtime/core/scoped.h"
#include "runtime/core/text.h"
#include "runtime/os/app_settings.h"
#include "runtime/os/window.h"
#include "runtime/reflect/reflect.h"

namespace Runtime {
namespace {

// By the start of a locale's name; the first that fits holds.
constexpr std::pair<std::string_view, std::string_view> kLanguages[] = {{"zh_TW", "ChineseTraditional"},
                                                                        {"zh_HK", "ChineseTraditional"},
                                                                        {"zh_MO", "ChineseTraditional"},
                                                                        {"zh_", "ChineseSimplified"},
                                                                        {"en_", "English"},
                                                                        {"C_", "English"},
                                                                        {"POSIX_", "English"},
                                                                        {"ja_", "Japanese"},
                                                                        {"ko_", "Korean"},
                                                                        {"ar_", "Arabic"},
                                                                        {"de_", "German"},
                                                                        {"es_", "Spanish"},
                                                                        {"fr_", "French"},
                                                                        {"id_", "Indonesian"},
                                                                        {"it_", "Italian"},
                                                                        {"nl_", "Dutch"},
                                                                        {"pl_", "Polish"},
                                                                        {"pt_", "Portuguese"},
                                                                        {"ru_", "Russian"},
                                                                        {"th_", "Thai"},
                                                                        {"tr_", "Turkish"},
                                                                        {"vi_", "Vietnamese"}};

// What follows `key` and its ":" or "=" on the first line that starts with it.
std::string ReadFact(const char* path, std::string_view key = {}) {
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) {
    if (!line.starts_with(key)) continue;
    const size_t value = key.empty() ? 0 : line.find_first_of(":=") + 1;
    return ReplaceAll(Trim(line.substr(value)), "\"", "");
  }
  return {};
}

std::string Or(std::string text, std::string fallback) { return text.empty() ? fallback : text; }

std::string SystemLanguage() {
  std::string locale;
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    if (const char* value = std::getenv(variable); value && locale.empty()) locale = value;
  }
  locale = Or(locale.substr(0, locale.find_first_of(".@")), "C") + "_";
  for (const auto& [start, language] : kLanguages) {
    if (locale.starts_with(start)) return std::string(language);
  }
  return "Unknown";
}

// The machine's own id is confidential, so only a digest of it leaves the process.
std::string UniqueId(std::string_view hostName) {
  const std::string seed = "Zuvi device " + Or(ReadFact("/etc/machine-id"), std::string(hostName));
  Bytes digest(SHA256_DIGEST_LENGTH, '\0');
  SHA256(reinterpret_cast<const uint8_t*>(seed.data()), seed.size(), reinterpret_cast<uint8_t*>(digest.data()));
  return ToHex(digest.substr(0, 16));
}

int ProcessorMegahertz() {
  const auto kilohertz = Parse<int>(ReadFact("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"));
  return kilohertz ? *kilohertz / 1000 : RoundToInt(Parse<float>(ReadFact("/proc/cpuinfo", "cpu MHz")).value_or(0));
}

MachineFacts ReadMachine() {
  utsname system{};
  uname(&system);
  const std::string systemName = fmt::format("{} {} {}", system.sysname, system.release, system.machine);
  const auto memory = static_cast<int>(int64_t{sysconf(_SC_PHYS_PAGES)} * sysconf(_SC_PAGESIZE) >> 20);
  return {
      .mobile = AppSettings::Bool("device.mobile", true),
      .model = AppSettings::Text("device.model", Or(ReadFact("/sys/class/dmi/id/product_name"), "PC")),
      .name = system.nodename,
      .uniqueId = AppSettings::Text("device.uniqueId", UniqueId(system.nodename)),
      .operatingSystem = systemName,
      .language = AppSettings::Text("device.language", SystemLanguage()),
      .processor = Or(ReadFact("/proc/cpuinfo", "model name"), system.machine),
      .processorCount = AppSettings::Int("device.processorCount", static_cast<int>(sysconf(_SC_NPROCESSORS_ONLN))),
      .processorMegahertz = AppSettings::Int("device.processorMegahertz", ProcessorMegahertz()),
      .memoryMegabytes = AppSettings::Int("device.memoryMegabytes", memory),
  };
}

std::string DriverText(GLenum name) {
  const GLubyte* text = glGetString(name);
  return text ? reinterpret_cast<const char*>(text) : "";
}

int DriverNumber(GLenum name) {
  GLint number = 0;
  glGetIntegerv(name, &number);
  return number;
}

GraphicsFacts ReadGraphics() {
  constexpr int kShaderLevels[] = {35, 45, 50};
  constexpr GLenum kDedicatedKilobytes = 0x9047;
  Window::RequireContext();
  const bool tellsMemory = Contains(DriverText(GL_EXTENSIONS), "GL_NVX_gpu_memory_info");
  return {
      .name = AppSettings::Text("device.graphicsName", DriverText(GL_RENDERER)),
      .vendor = DriverText(GL_VENDOR),
      .version = DriverText(GL_VERSION),
      .memoryMegabytes =
          AppSettings::Int("device.graphicsMegabytes", tellsMemory ? DriverNumber(kDedicatedKilobytes) / 1024 : 0),
      .shaderLevel = kShaderLevels[std::clamp(DriverNumber(GL_MINOR_VERSION), 0, 2)],
  };
}

}  // namespace

MachineFacts& Device::Machine() {
  auto& facts = Immortal<std::optional<MachineFacts>>();
  if (!facts) facts = ReadMachine();
  return *facts;
}

const GraphicsFacts& Device::Graphics() {
  auto& facts = Immortal<std::optional<GraphicsFacts>>();
  if (!facts) facts = ReadGraphics();
  return *facts;
}

void Device::SetGraphics(GraphicsFacts facts) { Immortal<std::optional<GraphicsFacts>>() = std::move(facts); }

REFLECT(Device, type) {
  type.StaticProperty("IsMobile", &Device::IsMobile);
  type.StaticProperty("Model", [] { return Device::Machine().model; });
  type.StaticProperty("OperatingSystem", [] { return Device::Machine().operatingSystem; });
  type.StaticProperty("Language", [] { return Device::Machine().language; });
  type.StaticProperty("MemoryMegabytes", [] { return Device::Machine().memoryMegabytes; });
  type.StaticProperty("GraphicsName", [] { return Device::Graphics().name; });
}

}  // namespace Runtime
