/*
 * Turns the text of a shader into a ShaderSource in one pass over its lines. Directives change the
 * settings or choose the string that receives code, and other lines are appended to that string.
 * It starts as the shared text, is unset by #pass and then becomes the vertex or fragment text of
 * the latest pass, so nothing after the first #pass reaches the shared text. The first problem
 * ends the reading with an Error. Once all is read, each pass is checked for how it treats white
 * vertices.
 */
#include "runtime/render/shader_source.h"

#include "runtime/core/error.h"
#include "runtime/core/numbers.h"
#include "runtime/core/text.h"

namespace Runtime {
namespace {

using Words = std::span<const std::string>;

class Parser {
 public:
  explicit Parser(ShaderSource& source) : m_Source(source), m_Section(&source.shared) {}

  void Read(std::string_view text) {
    for (const std::string& line : Split(WithoutByteOrderMark(text), '\n')) {
      ++m_Line;
      const std::string_view content = Trim(line);
      // The order matters: ReadDirective runs only for lines that are neither empty nor comments,
      // and what it declines is code. Skipped lines leave a gap in the numbering, so the next code
      // line needs a new #line.
      if (content.empty() || content.starts_with("//") || ReadDirective(content)) {
        m_Numbered = false;
      } else {
        AddCode(line);
      }
    }
    if (m_Source.passes.empty()) Fail("there is no #pass");
    // A #fragment with no code after it fails as well, while an empty vertex text is accepted.
    // These last checks report the last line read.
    if (std::ranges::any_of(m_Source.passes, &std::string::empty, &ShaderSource::Pass::fragment)) {
      Fail("a pass has no #fragment");
    }
  }

 private:
  [[noreturn]] void Fail(std::string_view problem) const { throw Error("line {}: {}.", m_Line, problem); }

  // The compiler's messages then name the lines of the file.
  void AddCode(std::string_view code) {
    // Preprocessor lines count as code too, so a #define directly after #pass ends here.
    if (!m_Section) Fail("code in a pass must follow #vertex or #fragment");
    if (!std::exchange(m_Numbered, true)) *m_Section += fmt::format("#line {}\n", m_Line);
    *m_Section += fmt::format("{}\n", code);
  }

  // Any other line that starts with "#" is for the GLSL preprocessor.
  bool ReadDirective(std::string_view line) {
    if (!line.starts_with('#')) return false;
    std::vector<std::string> words = Split(ReplaceAll(line.substr(0, line.find("//")), "\t", " "), ' ');
    std::erase(words, "");
    // The line starts with "#", so at least one word is left after the empty ones are erased.
    const std::string& directive = words.front();
    const Words arguments = Words(words).subspan(1);
    if (directive == "#shader") {
      if (arguments.empty()) Fail("expected a name");
      m_Source.name = Join({arguments.begin(), arguments.end()}, " ");
    } else if (directive == "#queue") {
      if (arguments.size() != 1) Fail("expected one number");
      m_Source.queue = ToInteger(Number(arguments[0]));
    } else if (directive == "#property") {
      ReadProperty(arguments);
    } else if (directive == "#pass") {
      m_Source.passes.emplace_back();
      // The new pass may have moved the others in memory, and m_Section with them, so the old
      // pointer must not be used again.
      m_Section = nullptr;
    } else if (directive == "#blend") {
      // The words stand in the order of the enum's values, because Choose turns a position into a
      // value: "additive" is at 2, which is Blend::Additive. The same holds for depth and cull.
      Choose(Pass().blend, arguments, {"alpha", "premultiplied", "additive", "multiply", "off"});
    } else if (directive == "#depth") {
      Choose(Pass().depth, arguments, {"test", "write", "overwrite", "off"});
    } else if (directive == "#cull") {
      Choose(Pass().cull, arguments, {"off", "back", "front"});
    } else if (directive == "#vertex") {
      m_Section = &Pass().vertex;
    } else if (directive == "#fragment") {
      m_Section = &Pass().fragment;
    } else {
      return false;
    }
    return true;
  }

  void ReadProperty(Words words) {
    // Until the first #pass, m_Section is the shared text, which is where Declare must put the
    // uniform.
    if (!m_Source.passes.empty()) Fail("properties come before the first #pass");
    if (words.size() == 2 && words[1] == "texture") {
      Declare("sampler2D", words[0], Handle<Texture>());
    } else if (words.size() == 2) {
      Declare("float", words[0], Number(words[1]));
    } else if (words.size() == 5) {
      Declare("vec4", words[0], Vector4(Number(words[1]), Number(words[2]), Number(words[3]), Number(words[4])));
    } else {
      Fail("expected a name, then one number, four numbers or \"texture\"");
    }
  }

  void Declare(std::string_view type, const std::string& name, PropertyBlock::Value value) {
    m_Source.properties.push_back({name, value});
    if (name != "_MainTex") AddCode(fmt::format("uniform {} {};", type, name));
  }

  float Number(const std::string& word) const {
    const auto number = Parse<float>(word);
    if (!number) Fail(fmt::format("'{}' is not a number", word));
    return *number;
  }

  template <class Enum>
  void Choose(Enum& setting, Words words, const std::vector<std::string>& choices) const {
    // A missing or surplus word is treated like an unknown one, so each of them fails with the
    // list of choices.
    const auto chosen = words.size() == 1 ? std::ranges::find(choices, words[0]) : choices.end();
    if (chosen == choices.end()) Fail("expected one of " + Join(choices, ", "));
    setting = static_cast<Enum>(chosen - choices.begin());
  }

  ShaderSource::Pass& Pass() {
    if (m_Source.passes.empty()) Fail("this belongs in a #pass");
    return m_Source.passes.back();
  }

  ShaderSource& m_Source;
  std::string* m_Section;
  int m_Line = 0;
  bool m_Numbered = false;
};

// Finds plain substrings, so a longer identifier or a comment at the end of a code line counts
// too.
bool Mentions(std::string_view code, std::string_view word) { return code.find(word) != std::string_view::npos; }

// A fragment text that merely reads v_Color does not matter. Without WHITE_VERTICES, the answer is
// false as soon as the shared or the vertex text names v_Color, since it may change the colour
// there.
bool TakesWhiteVertices(const ShaderSource& source, const ShaderSource::Pass& pass) {
  constexpr std::string_view kColor = "v_Color";
  constexpr std::string_view kWhite = "WHITE_VERTICES";
  if (Mentions(source.shared, kWhite) || Mentions(pass.vertex, kWhite) || Mentions(pass.fragment, kWhite)) return true;
  return !Mentions(source.shared, kColor) && !Mentions(pass.vertex, kColor);
}

}  // namespace

ShaderSource ShaderSource::Parse(std::string_view text, std::string name) {
  ShaderSource source{.name = std::move(name)};
  Parser(source).Read(text);
  for (Pass& pass : source.passes) pass.takesWhiteVertices = TakesWhiteVertices(source, pass);
  return source;
}

}  // namespace Runtime
