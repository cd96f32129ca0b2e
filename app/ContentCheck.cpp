/*
 * Registers the content checkers of the engine, the game and this program with engine::Templates,
 * then has CheckAll collect the errors and the count.
 */
#include "app/ContentCheck.h"

#include "app/ContentReach.h"

#include "engine/anim/AnimatorController.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/Shape.h"
#include "engine/scene2d/ShapeLibrary.h"
#include "game/merge/MergeContent.h"
#include "game/services/TextCheck.h"

namespace vornikapp {

int CheckAllContent(engine::World& world, std::vector<std::string>& errors) {
    // A static's initializer runs once, on the first call; without it each further call would add
    // the same five checkers again.
    static const bool registered = [] {
        // The checkers capture nothing and get the world as an argument, because the registration
        // outlives this call.
        engine::Templates::AddContentChecker([](engine::World& w, std::vector<std::string>& e) {
            engine::AnimatorController::CheckContent(w, e);
        });
        engine::Templates::AddContentChecker(
            [](engine::World& w, std::vector<std::string>& e) { engine::ShapeLibrary::CheckContent(w, e); });
        engine::Templates::AddContentChecker(Vornik::CheckMergeContent);
        engine::Templates::AddContentChecker(
            [](engine::World& w, std::vector<std::string>& e) { Vornik::Toolbelt::CheckTexts(w, e); });
        engine::Templates::AddContentChecker(
            [](engine::World& w, std::vector<std::string>& e) { CheckContentReach(w, e); });
        return true;
    }();
    (void)registered;
    int count = 0;
    engine::Templates::CheckAll(world, errors, &count);
    return count;
}

}  // namespace vornikapp
