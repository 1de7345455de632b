/*
 * Builds a short type name by demangling it through the C++ ABI and then cutting the qualifiers in
 * one left-to-right pass.
 */
#include "platform/di/type_name.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <vector>

namespace Velmora::Platform {

namespace {

std::string Demangle(const char* mangled) {
    int status = 0;
    // The ABI allocates this buffer with malloc, hence std::free as the deleter. On failure the
    // mangled name is returned instead.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(mangled);
}

// Drops every qualifier ("a::b::", "(anonymous namespace)::", "Outer<int>::"), wherever
// it appears, so "ns::Box<ns::Item>" reads "Box<Item>".
std::string StripQualifiers(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    std::vector<size_t> componentStart{0};  // per bracket depth: where the current name began
    for (size_t i = 0; i < name.size(); ++i) {
        const char ch = name[i];
        if (ch == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            // For "ns::Box<ns::Item>" the first cut goes back to 0; "Box<" then opens a depth
            // starting at 4, and the second cut goes back to 4, leaving "Box<Item>".
            out.resize(componentStart.back());
            ++i;
        } else if (ch == '<' || ch == '(') {
            out.push_back(ch);
            componentStart.push_back(out.size());
        } else if ((ch == '>' || ch == ')') && componentStart.size() > 1) {
            out.push_back(ch);
            componentStart.pop_back();
        } else {
            out.push_back(ch);
            // A separator starts a new name, so the cut in "const ns::A" spares "const ".
            if (ch == ',' || ch == ' ' || ch == '*' || ch == '&') componentStart.back() = out.size();
        }
    }
    return out;
}

}  // namespace

std::string ShortTypeName(const std::type_info& type) { return StripQualifiers(Demangle(type.name())); }

}  // namespace Velmora::Platform
