/*
 * Turns a resource name into a file under one root folder and reads that file whole into a string.
 * LoadText goes through FindFile, which checks the name before joining it to the root, so a
 * refused name is never looked up on disk. The root is worked out on first use and then kept, so a
 * later change of the environment has no effect, while SetRoot replaces it at any time.
 */
#include "engine/io/Resources.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

namespace fs = std::filesystem;

namespace {

fs::path DefaultRoot() {
    // An empty variable counts as unset. A set one is taken as it stands, without checking that
    // the folder exists.
    if (const char* env = std::getenv("QUILLMAR_ASSETS"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    const bool exeKnown = !ec && exe.has_parent_path();
#ifdef QUILLMAR_INSTALLED_ASSETS
    // An installed program's assets were installed with it, and they are the ones that
    // match it, even on a machine that still has the source tree it was built from.
    if (exeKnown) {
        const fs::path installed = (exe.parent_path() / QUILLMAR_INSTALLED_ASSETS).lexically_normal();
        if (fs::is_directory(installed, ec)) return installed;
    }
#endif
#ifdef QUILLMAR_SOURCE_ASSETS
    if (fs::is_directory(QUILLMAR_SOURCE_ASSETS, ec)) return QUILLMAR_SOURCE_ASSETS;
#endif
    if (exeKnown) return exe.parent_path() / "assets";
    return "assets";
}

struct RootHolder {
    fs::path path;
    bool set = false;
};
RootHolder& Root() {
    static RootHolder holder;
    return holder;
}

}  // namespace

void Resources::SetRoot(fs::path root) {
    Root().path = std::move(root);
    Root().set = true;
}

const fs::path& Resources::root() {
    RootHolder& r = Root();
    if (!r.set) {
        r.path = DefaultRoot();
        r.set = true;
    }
    return r.path;
}

bool Resources::IsSafeName(const std::string& name) {
    if (name.empty() || name.find('\0') != std::string::npos) return false;
    if (name.front() == '/' || name.front() == '\\') return false;
    // Split on both separators so "a\..\b" is caught as well as "a/../b".
    size_t start = 0;
    // Only a whole segment equal to ".." is refused: "a/.." fails at its second segment (start 2,
    // end 4), while "a..b" passes.
    while (start <= name.size()) {
        size_t end = name.find_first_of("/\\", start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> Resources::FindFile(const std::string& name, std::initializer_list<const char*> extensions) {
    if (!IsSafeName(name)) {
        LogError("Resources: refused resource name \"" + name + "\": it must be relative and stay inside " +
                 root().string());
        return std::nullopt;
    }
    for (const char* ext : extensions) {
        // The extension is appended, not substituted, so a dot in the name survives: "Map.v2"
        // becomes "Map.v2.json".
        fs::path candidate = root() / (name + ext);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(const std::string& name) {
    std::optional<fs::path> file = FindFile(name, {".json", ".txt", ""});
    if (!file) return std::nullopt;
    std::FILE* f = std::fopen(file->c_str(), "rb");
    if (!f) {
        LogError("Resources: cannot open " + file->string() + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    // fread returns 0 both at the end of the file and on an error; only ferror tells them apart,
    // and a partly read text is dropped.
    bool failed = std::ferror(f) != 0;
    // Saved first because fclose may change errno before the message is built.
    int err = errno;
    std::fclose(f);
    if (failed) {
        LogError("Resources: cannot read " + file->string() + ": " + std::strerror(err));
        return std::nullopt;
    }
    return text;
}

}  // namespace engine
