/*
 * Compiles and links a vertex and a fragment shader into one program and remembers where its
 * uniforms are. Build makes both stages, links them and keeps the program id only on success;
 * Uniform then asks GL once per name. A context must be current for this, and for the destructor
 * too.
 */
#include "apps/game/GlProgram.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace game {

namespace {
// The info log of a shader or a program, through the matching pair of GL queries.
template <class GetIv, class GetLog>
std::string InfoLog(GLuint object, GetIv getIv, GetLog getLog) {
    GLint len = 0;
    getIv(object, GL_INFO_LOG_LENGTH, &len);
    // At least one byte, so that an object without a log still gives the query room for its
    // closing zero.
    std::string log(static_cast<size_t>(std::max(len, 1)), '\0');
    getLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    log.resize(std::strlen(log.c_str()));
    return log;
}

GLuint Compile(GLenum stage, const char* source, const char* what) {
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        engine::Log::Error(std::string("shader '") + what +
                           "' does not compile: " + InfoLog(s, glGetShaderiv, glGetShaderInfoLog));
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
    // Both stages compile before either is checked, so one run logs the errors of both.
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
    // GL keeps attached shaders until the program goes; this just gives up our own hold.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        engine::Log::Error(std::string("shader '") + what +
                           "' does not link: " + InfoLog(p, glGetProgramiv, glGetProgramInfoLog));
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
    // A miss is stored as well: -1 is not asked for again.
    uniforms_[name] = loc;
    return loc;
}

}  // namespace game
