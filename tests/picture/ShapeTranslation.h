#pragma once
// A shape property translator under test, seen as the text it writes for one value.
#include <functional>
#include <string>

#include "picture/shapes/ShapeText.h"

namespace shapetest {

using Translator = std::function<void(const char*, ShapeText&)>;

inline std::string written(const Translator& translate, const char* value) {
    ShapeText properties;
    translate(value, properties);
    return properties.text();
}

}  // namespace shapetest
