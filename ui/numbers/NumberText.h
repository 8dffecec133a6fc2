#pragma once
// Reading and writing the plain integers the number displays show.
#include <string>

namespace engine {
class Object;
}

namespace numbertext {

// The integer a text holds (blanks around it allowed); 0, with an error logged, otherwise.
int ReadInt(const std::string& text, const engine::Object* context = nullptr);
// Toward zero, held inside int's range; 0 for a value that is not a number.
int Truncate(double value);

}  // namespace numbertext
