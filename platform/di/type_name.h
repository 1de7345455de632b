#pragma once
// Readable type names for error messages: "Velmora::Game::LevelLoadedSignal" is shown as
// "LevelLoadedSignal", which is what the developer wrote at the call site.
#include <string>
#include <typeinfo>

namespace Velmora::Platform {

// The demangled name with namespaces (and enclosing classes) left out; template
// arguments keep their own short names.
std::string ShortTypeName(const std::type_info& type);

}  // namespace Velmora::Platform
