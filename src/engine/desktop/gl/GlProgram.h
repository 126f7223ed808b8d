#pragma once
// A linked GLSL program with its uniform locations looked up once by name. Needs a
// current GL context; only the GL renderer's files use it.
#include <string>
#include <unordered_map>

#include "engine/core/Math.h"

namespace engine {

class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; false with the driver's message in `error`.
    bool Build(const char* vertexSource, const char* fragmentSource, std::string* error);
    void Use() const;
    unsigned id() const { return program_; }

    int Location(const char* name);
    void Set(const char* name, int v);
    void Set(const char* name, float v);
    void Set(const char* name, const Vector3& v);
    void Set(const char* name, const glm::vec4& v);
    void Set(const char* name, const glm::mat3& m);
    void Set(const char* name, const glm::mat4& m);

private:
    unsigned program_ = 0;
    std::unordered_map<std::string, int> locations_;
};

}  // namespace engine
