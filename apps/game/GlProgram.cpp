#include "apps/game/GlProgram.h"

#include <vector>

#include "engine/core/Log.h"

namespace game {

namespace {
GLuint Compile(GLenum stage, const char* source, const char* what) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        engine::Log::Error(std::string("shader '") + what + "' does not compile: " + log.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

bool GlProgram::Build(const char* what, const char* vs, const char* fs) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, what);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, what);
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        engine::Log::Error(std::string("shader '") + what + "' does not link: " + log.data());
        glDeleteProgram(p);
        return false;
    }
    id_ = p;
    uniforms_.clear();
    return true;
}

GLint GlProgram::Uniform(const std::string& name) {
    auto it = uniforms_.find(name);
    if (it != uniforms_.end()) return it->second;
    GLint loc = glGetUniformLocation(id_, name.c_str());
    uniforms_[name] = loc;
    return loc;
}

}  // namespace game
