#include "selfconfig/setup_command.h"

#include <gtest/gtest.h>

#include "selfconfig/setup_command_fixtures.h"
#include "tests/fixtures.h"

namespace krono {
namespace {}  // namespace
}  // namespace krono
