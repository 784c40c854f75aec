// Saves that fail for real: a small tmpfs that is full, and one mounted read-only.
// The test process enters a mount namespace of its own (unshare), so the mounts are
// private to it and vanish with it; where the system allows no such namespace the
// checks are skipped with the reason.
#pragma once

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "support/temp_folder.hpp"

namespace kelvara::testsupport {

namespace write_faults_detail {

inline bool WriteText(const char* file, const std::string& text) {
    std::ofstream out(file);
    out << text;
    return static_cast<bool>(out.flush());
}

// Enters a private mount namespace once per process; empty on success, else why not.
inline const std::string& EnterMountNamespace() {
    static const std::string reason = []() -> std::string {
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0) {
            const uid_t uid = ::geteuid();
            const gid_t gid = ::getegid();
            if (::unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0)
                return std::string("no mount namespace: ") + std::strerror(errno);
            WriteText("/proc/self/setgroups", "deny");
            if (!WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
                !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
                return "no user mapping in the new namespace";
        }
        // Mounts made from here on stay inside this process.
        if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            return std::string("cannot make mounts private: ") + std::strerror(errno);
        return {};
    }();
    return reason;
}

} // namespace write_faults_detail

enum class WriteFault { ReadOnlyFolder, FullFileSystem };

inline const char* NameOf(WriteFault fault) {
    return fault == WriteFault::ReadOnlyFolder ? "read-only folder" : "full file system";
}

// A fresh folder on a tmpfs of 64 KiB holding `fileName` with `oldContents`, then
// made read-only or filled to the last byte. Empty with `why` set when mounting is
// not possible here.
inline std::filesystem::path FaultyFolder(WriteFault fault, const std::string& fileName,
                                          const std::string& oldContents, std::string& why) {
    namespace fs = std::filesystem;
    why = write_faults_detail::EnterMountNamespace();
    if (!why.empty()) return {};
    std::string pattern = (fs::temp_directory_path() / "kelvara_faults_XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        why = std::string("mkdtemp: ") + std::strerror(errno);
        return {};
    }
    const fs::path dir = pattern;
    if (::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=64k,mode=0755") != 0) {
        why = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        return {};
    }
    std::ofstream(dir / fileName, std::ios::binary) << oldContents;
    if (fault == WriteFault::ReadOnlyFolder) {
        if (::mount(nullptr, dir.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
            why = std::string("cannot remount read-only: ") + std::strerror(errno);
    } else {
        // Fill every free block; the save then meets "No space left on device".
        const int fd = ::open((dir / "filler").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(4096, 'f');
        while (fd >= 0 && ::write(fd, block.data(), block.size()) > 0) {
        }
        while (fd >= 0 && ::write(fd, block.data(), 1) > 0) {
        }
        if (fd >= 0) ::close(fd);
    }
    return dir;
}

// Runs `save` (which writes the file at the path it is given and returns the message
// the user sees, empty when it reports success) against an existing file in a
// read-only folder and on a full file system. Each time the old file must keep its
// contents, the message must name the file, and no temporary file may be left.
inline void ExpectFailedSavesKeepTheOldFile(
    const std::string& fileName,
    const std::function<std::string(const std::filesystem::path& target)>& save) {
    namespace fs = std::filesystem;
    const std::string old = "the old contents of " + fileName + "\n";
    for (WriteFault fault : {WriteFault::ReadOnlyFolder, WriteFault::FullFileSystem}) {
        SCOPED_TRACE(NameOf(fault));
        std::string why;
        const fs::path dir = FaultyFolder(fault, fileName, old, why);
        if (dir.empty()) GTEST_SKIP() << why;
        const fs::path target = dir / fileName;
        const std::string message = save(target);
        EXPECT_NE(message.find(fileName), std::string::npos) << "message: " << message;
        EXPECT_EQ(kelvara::testing::ReadFile(target), old);
        for (const auto& entry : fs::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == fileName || name == "filler") << "left behind: " << name;
        }
        ::umount2(dir.c_str(), MNT_DETACH);
        fs::remove(dir);
    }
}

} // namespace kelvara::testsupport
