#include "platform/command_line.h"

namespace krono {

ProgramArguments ProgramArgumentsOf(int argc, char** argv) {
  return ProgramArguments{std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), false};
}

}  // namespace krono
