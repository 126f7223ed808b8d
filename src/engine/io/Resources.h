#pragma once
// Assets shipped with the game, found by name under one root folder.
//
// A name is a path relative to the root without its extension, with '/' between folders:
// "Quillmar/Config/EnemyUpdate". Names that are absolute or contain a ".." segment are
// refused (nullopt and an error line), so a name never leaves the asset folder.
//
// Loaders of other kinds (audio clips, pictures, templates) live beside their users and
// find their files through FindFile.
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>

namespace engine {

class Resources {
public:
    // The asset root. Until SetRoot is called: $QUILLMAR_ASSETS when set, else the
    // folder the assets were installed to beside an installed program (share/quillmar/
    // assets under its prefix), else the source tree's assets/ folder the build was made
    // from (when it still exists), else "assets" beside the executable.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& root();

    // The text of `name` + ".json", else + ".txt", else the bare name. nullopt when none
    // exists or the name is refused; a file that exists but cannot be read logs an error.
    static std::optional<std::string> LoadText(const std::string& name);

    // The first existing regular file among `name` + each extension, in the order given
    // ("" tries the bare name). nullopt when none exists or the name is refused.
    static std::optional<std::filesystem::path> FindFile(const std::string& name,
                                                         std::initializer_list<const char*> extensions);

    // True when `name` stays inside the root: not empty, not absolute, no ".." segment,
    // no NUL byte.
    static bool IsSafeName(const std::string& name);
};

}  // namespace engine
