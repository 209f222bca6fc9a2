#pragma once

#include <string_view>

namespace platform {

/// The folder that holds the running program, with its closing "/"; empty when the system does not tell.
std::u16string_view ProgramFolder();

}  // namespace platform
