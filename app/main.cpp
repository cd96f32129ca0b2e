#include "engine/core/Log.h"

int main() {
    engine::Log::Info("vornik");
    return 0;
}
