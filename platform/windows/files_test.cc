#include "platform/files.h"

#include <gtest/gtest.h>

namespace krono {
namespace {}  // namespace
}  // namespace krono
