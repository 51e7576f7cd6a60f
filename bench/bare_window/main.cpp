// The least that a client could do to show something: a window with an OpenGL ES 3 context, through the video driver
// that the client uses without a display, filled with one picture for so many frames. It stands for the cost of the
// window, the driver and the frames themselves, against which the client's start-up is measured.
//
//   zuvi_bare_window FRAMES WIDTH HEIGHT

#include <GLES3/gl3.h>
#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kVertexShader = R"(#version 300 es
out vec2 v_Uv;
void main() {
  v_Uv = vec2(gl_VertexID & 1, gl_VertexID >> 1);
  gl_Position = vec4(v_Uv * 2.0 - 1.0, 0.0, 1.0);
})";

constexpr const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D u_Picture;
in vec2 v_Uv;
out vec4 o_Color;
void main() { o_Color = texture(u_Picture, v_Uv); })";

int Fail(const char* what) {
  std::fprintf(stderr, "zuvi_bare_window: %s: %s\n", what, SDL_GetError());
  return EXIT_FAILURE;
}

GLuint Compile(GLenum kind, const char* source) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  return shader;
}

GLuint Program() {
  const GLuint program = glCreateProgram();
  glAttachShader(program, Compile(GL_VERTEX_SHADER, kVertexShader));
  glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kFragmentShader));
  glLinkProgram(program);
  GLint linked = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &linked);
  return linked ? program : 0;
}

// A picture as large as the screen, made here rather than read, so that no decoder is counted.
GLuint Picture(int width, int height) {
  std::vector<unsigned char> pixels(size_t(width) * size_t(height) * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      unsigned char* pixel = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 4];
      pixel[0] = static_cast<unsigned char>(x * 255 / width);
      pixel[1] = static_cast<unsigned char>(y * 255 / height);
      pixel[2] = static_cast<unsigned char>((x ^ y) & 0xff);
      pixel[3] = 255;
    }
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return texture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "Usage: zuvi_bare_window FRAMES WIDTH HEIGHT\n");
    return EXIT_FAILURE;
  }
  const long frames = std::strtol(argv[1], nullptr, 10);
  const int width = std::atoi(argv[2]);
  const int height = std::atoi(argv[3]);

  SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
  SDL_SetHint(SDL_HINT_OPENGL_ES_DRIVER, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("Cannot start the video");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_Window* window = SDL_CreateWindow("Bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!window) return Fail("Cannot open a window");
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return Fail("Cannot start OpenGL ES 3");
  SDL_GL_SetSwapInterval(0);

  const GLuint program = Program();
  if (!program) return Fail("Cannot build the shader");
  glUseProgram(program);
  Picture(width, height);
  GLuint vertices = 0;
  glGenVertexArrays(1, &vertices);
  glBindVertexArray(vertices);
  glViewport(0, 0, width, height);

  for (long frame = 0; frame < frames; ++frame) {
    for (SDL_Event event; SDL_PollEvent(&event);) {
    }
    glClear(GL_COLOR_BUFFER_BIT);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    SDL_GL_SwapWindow(window);
  }
  glFinish();
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return EXIT_SUCCESS;
}
