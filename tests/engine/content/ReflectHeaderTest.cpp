// Most headers include Reflect.h, so it sees JSON as a forward declaration only; the
// codecs and the JSON library come with FieldCodecs.h, in the .cpp files that need them.
#include "engine/content/Reflect.h"

#ifdef INCLUDE_NLOHMANN_JSON_HPP_
#error "engine/content/Reflect.h pulls in the whole JSON library; include FieldCodecs.h in the .cpp instead"
#endif
