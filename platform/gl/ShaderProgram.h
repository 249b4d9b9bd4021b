#pragma once
#include <string>

#include "platform/gl/GlApi.h"

namespace sw {

// A linked GLSL ES 3.00 program. Compile errors throw std::runtime_error with the driver's log.
class ShaderProgram {
 public:
  ShaderProgram() = default;
  ShaderProgram(const char* vertexSource, const char* fragmentSource);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  GLuint id() const { return program_; }
  GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }
  void use() const { glUseProgram(program_); }

 private:
  GLuint program_ = 0;
};

}  // namespace sw
