#include "app/SaveFailureScreen.h"

#include <cerrno>

#include "engine/loop/FrameLoop.h"
#include "engine/platform/Platform.h"
#include "engine/ui/MessagePanel.h"

namespace app {

namespace {

// The cause a player can act on, by the system's error number.
std::string Cause(int code, bool chinese) {
    switch (code) {
        case ENOSPC:
        case EDQUOT: return chinese ? "磁盘已满" : "the disk is full";
        case EACCES:
        case EPERM: return chinese ? "没有写入该文件夹的权限" : "the game may not write to the folder";
        case EROFS: return chinese ? "该文件夹在只读的磁盘上" : "the folder is on a read-only disk";
        case ENOTDIR:
        case EISDIR:
        case EEXIST: return chinese ? "存档的位置被别的文件或文件夹占用" : "another file or folder stands in the save's place";
        case EFBIG: return chinese ? "文件超出了系统允许的大小" : "the file is larger than the system allows";
        case EIO: return chinese ? "磁盘读写出错" : "the disk reported an error";
        default: return chinese ? "文件系统拒绝了写入" : "the file system refused the save";
    }
}

}  // namespace

SaveFailureScreen::Texts SaveFailureScreen::For(const std::string& reason, int code, bool chinese) {
    Texts t;
    // The store's own prefix says nothing to a player; the path and the system's words do.
    const std::string prefix = "KeyValueStore: ";
    t.detail = reason.rfind(prefix, 0) == 0 ? reason.substr(prefix.size()) : reason;
    if (chinese) {
        t.title = "无法保存进度";
        t.body = "存档文件夹无法使用：" + Cause(code, true) +
                 "。\n游戏将退出，之前保存的进度不会丢失。\n请处理后重新启动游戏。";
        t.button = "退出游戏";
    } else {
        t.title = "Progress cannot be saved";
        t.body = "The save folder cannot be used: " + Cause(code, false) +
                 ".\nThe game will close; your saved progress is kept.\nMend this, then start the game again.";
        t.button = "Quit";
    }
    return t;
}

void SaveFailureScreen::Show(engine::Platform& platform, const Texts& texts, bool autoClose) {
    // The game's objects go (nothing of theirs may try to save again); the window stays.
    engine::FrameLoop::Reset();
    engine::MessagePanel* panel = engine::MessagePanel::Create(texts.title, texts.body, texts.detail, texts.button);
    if (autoClose) panel->autoCloseAfter = kAutoCloseSeconds;
    double last = platform.Now();
    while (!panel->closed()) {
        if (!platform.PollEvents()) break;  // the window's close box
        const double now = platform.Now();
        engine::FrameLoop::Frame(static_cast<float>(now - last));
        last = now;
    }
}

}  // namespace app
