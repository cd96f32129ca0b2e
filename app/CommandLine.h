#pragma once
#include <string>

namespace vornikapp {
struct Options;
}
