#pragma once
#include <string>
#include <unordered_map>

#include "apps/game/GlHeaders.h"

namespace game {

// One linked shader program with its uniform locations looked up once.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // False, with a log line naming `what`, when a stage does not compile or link.
    bool Build(const char* what, const char* vertexSource, const char* fragmentSource);
    bool ok() const { return id_ != 0; }
    void Use() const { glUseProgram(id_); }
    // -1 for a uniform the program does not have (GL ignores those).
    GLint Uniform(const std::string& name);

private:
    GLuint id_ = 0;
    std::unordered_map<std::string, GLint> uniforms_;
};

}  // namespace game
