/*
 * Turns content paths into template references, one at a time, as a numbered run or as a whole
 * folder. Paths are resolved through engine::Content against the manager's world. Results are
 * handed to the caller and not remembered, so each call looks at the content again.
 */
#include "game/framework/AResourcesManager.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"

#include <filesystem>

namespace Vornik {

namespace {
constexpr const char* kLogPrefix = "[Toolbelt - Ressource Loader] ";
}

engine::TemplateRef AResourcesManager::Load(const std::string& path) const {
    if (!engine::Content::Exists(world(), path)) return {};
    return engine::TemplateRef{path};
}

int AResourcesManager::CountSequence(const std::string& path) const {
    return engine::Content::CountSequence(world(), path);
}

std::vector<engine::TemplateRef> AResourcesManager::LoadIterator(const std::string& path, int startIndex) const {
    std::vector<engine::TemplateRef> out;
    // The count begins at startIndex, so with startIndex 2 and three consecutive files the loop
    // yields path2, path3 and path4.
    const int count = engine::Content::CountSequence(world(), path, startIndex);
    for (int i = startIndex; i < startIndex + count; ++i) out.push_back(engine::TemplateRef{path + std::to_string(i)});
    ResourceLog("[" + path + "] : " + std::to_string(out.size()) + " template load !");
    return out;
}

std::map<std::string, engine::TemplateRef> AResourcesManager::LoadDictionary(const std::string& path) const {
    namespace fs = std::filesystem;
    std::map<std::string, engine::TemplateRef> out;
    std::string error;
    // A made-up file name inside the folder is resolved, and parent_path then strips it to leave
    // the folder on disk. An empty result gives an empty map.
    const std::string probe = engine::Content::FilePath(world(), path + "/x", &error);
    if (probe.empty()) return out;
    const fs::path folder = fs::path(probe).parent_path();
    std::error_code ec;
    std::vector<fs::path> files;
    // With the error code, a folder that cannot be opened gives an empty range instead of an
    // exception.
    for (auto& e : fs::directory_iterator(folder, ec))
        if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
    // Directory order is unspecified; sorting fixes the order in which entries are assigned.
    std::sort(files.begin(), files.end());
    for (auto& f : files) {
        const std::string stem = f.stem().string();
        // For path "Maps", the file Map3.json gets the key "Map3" and the template path
        // "Maps/Map3".
        out[stem] = engine::TemplateRef{path + "/" + stem};
    }
    ResourceLog("[" + path + "] : " + std::to_string(out.size()) + " template load !");
    return out;
}

void AResourcesManager::Update() {
    // Parsed templates are small and shared: releasing them would only cost a reload later, so a
    // request just clears the flag on the frame after it was made.
    _needUnload = false;
}

void AResourcesManager::ResourceLog(const std::string& text) const {
    if (ResourceLogsEnabled()) engine::Log::Info("{}{}", kLogPrefix, text);
}

void AResourcesManager::ReportBadJson(const std::string& file, const std::string& error) const {
    // Unlike ResourceLog, this is written whatever the configuration says.
    engine::Log::Error("{}{} is not a valid record: {}", kLogPrefix, file, error);
}

}  // namespace Vornik
