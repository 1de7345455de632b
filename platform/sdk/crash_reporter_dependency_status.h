#pragma once
// The answer of the crash reporter's dependency check.
namespace Velmora::Platform {

enum class CrashReporterDependencyStatus { Available = 0, Unavailable = 1 };

}  // namespace Velmora::Platform
