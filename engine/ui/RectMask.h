#pragma once
// RectMask: clips everything below this object to its rectangle (drawing and pointers).
// A ScrollRect clips its content the same way through its viewport.
#include "engine/core/Component.h"

namespace eng {

template <class C> class TypeBuilder;

class RectMask : public Component {
public:
    static void Reflect(TypeBuilder<RectMask>&) {}
};

}  // namespace eng
