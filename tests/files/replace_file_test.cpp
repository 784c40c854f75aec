#include "files/replace_file.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "support/temp_folder.hpp"
#include "support/write_faults.hpp"

using namespace kelvara::files;
namespace fs = std::filesystem;
using kelvara::testing::ReadFile;
using kelvara::testing::WriteFile;

namespace {

class ReplaceFile : public ::testing::Test {
protected:
    std::set<std::string> Names() const {
        std::set<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.insert(e.path().filename().string());
        return names;
    }
    static mode_t ModeOf(const fs::path& p) {
        struct stat st {};
        ::stat(p.c_str(), &st);
        return st.st_mode & 07777;
    }

    kelvara::testing::TempFolder folder_{"kelvara_replace"};
    const fs::path dir_ = folder_.Path();
};

TEST_F(ReplaceFile, ReplacesTheWholeFileAndLeavesNothingElse) {
    const fs::path target = dir_ / "w.tsd";
    WriteFile(target, std::string(10000, 'x'));
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(target, "new\n", error)) << error;
    EXPECT_EQ(ReadFile(target), "new\n");
    EXPECT_EQ(Names(), std::set<std::string>{"w.tsd"});
    // A file that did not exist yet is created.
    ASSERT_TRUE(ReplaceFileContents(dir_ / "fresh.tsd", "", error)) << error;
    EXPECT_TRUE(fs::is_regular_file(dir_ / "fresh.tsd"));
}

// Files of the user under the names an older version wrote to, and a symbolic link
// planted there to make a save write elsewhere, stay as they are.
TEST_F(ReplaceFile, TouchesNoFileButTheTarget) {
    const fs::path target = dir_ / "w.tsd";
    const fs::path victim = dir_ / "victim.txt";
    WriteFile(victim, "precious");
    WriteFile(dir_ / "w.tsd.new", "the user's own file");
    fs::create_symlink(victim, dir_ / "w.tsd.tmp");
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(target, "sheet", error)) << error;
    EXPECT_EQ(ReadFile(dir_ / "w.tsd.new"), "the user's own file");
    EXPECT_EQ(ReadFile(victim), "precious");
    EXPECT_EQ(ReadFile(target), "sheet");
}

TEST_F(ReplaceFile, KeepsThePermissionsOfTheOldFile) {
    for (mode_t mode : {0600, 0640, 0755}) {
        SCOPED_TRACE(mode);
        const fs::path target = dir_ / "mode.epf";
        WriteFile(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), mode), 0);
        std::string error;
        ASSERT_TRUE(ReplaceFileContents(target, "new", error)) << error;
        EXPECT_EQ(ModeOf(target), mode);
    }
    // A new file gets what the user's umask leaves of 0666, as any new file would.
    const mode_t mask = ::umask(0022);
    ::umask(mask);
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(dir_ / "new.epf", "new", error)) << error;
    EXPECT_EQ(ModeOf(dir_ / "new.epf"), 0666 & ~mask);
}

// A link stays a link; the file it names receives the new contents.
TEST_F(ReplaceFile, WritesThroughASymbolicLink) {
    fs::create_directory(dir_ / "real");
    WriteFile(dir_ / "real" / "dravelle.dat", "old");
    fs::create_symlink(dir_ / "real" / "dravelle.dat", dir_ / "link.dat");
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(dir_ / "link.dat", "new", error)) << error;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.dat"));
    EXPECT_EQ(ReadFile(dir_ / "real" / "dravelle.dat"), "new");
}

// A save killed before its rename leaves its temporary file; the next save of that
// target removes it, unless a running save still holds it (its lock).
TEST_F(ReplaceFile, RemovesTemporariesOfKilledSaves) {
    const fs::path target = dir_ / "w.tsd";
    WriteFile(target, "old");
    WriteFile(dir_ / "w.tsd.~k1ll3d.tmp", "half a worksheet");
    WriteFile(dir_ / "w.tsd.~busy00.tmp", "being written");
    WriteFile(dir_ / "other.tsd.~k1ll3d.tmp", "another target's");
    WriteFile(dir_ / "w.tsd.~short.tmp", "not our name pattern");
    const int busy = ::open((dir_ / "w.tsd.~busy00.tmp").c_str(), O_RDONLY);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    std::string error;
    ASSERT_TRUE(ReplaceFileContents(target, "new", error)) << error;
    ::close(busy);
    EXPECT_EQ(Names(), (std::set<std::string>{"w.tsd", "w.tsd.~busy00.tmp", "other.tsd.~k1ll3d.tmp",
                                              "w.tsd.~short.tmp"}));
    EXPECT_TRUE(IsTemporaryNameFor("w.tsd.~k1ll3d.tmp", "w.tsd"));
    EXPECT_FALSE(IsTemporaryNameFor("w.tsd.~k1ll3d.tmp", "w"));
}

// A save killed in the middle of its write: the system ends a child process that
// writes past its file size limit (SIGXFSZ). The old file stays; the next save
// removes the half-written temporary file.
TEST_F(ReplaceFile, ASaveKilledWhileWritingKeepsTheOldFile) {
    const fs::path target = dir_ / "w.tsd";
    WriteFile(target, "old");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const struct rlimit size { 4096, 4096 }, noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        ::setrlimit(RLIMIT_FSIZE, &size);
        ::signal(SIGXFSZ, SIG_DFL);
        std::string error;
        (void)ReplaceFileContents(target, std::string(1 << 20, 'n'), error);
        ::_exit(0); // not reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << status;
    EXPECT_EQ(ReadFile(target), "old");
    const std::set<std::string> left = Names();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_TRUE(IsTemporaryNameFor(*std::next(left.begin()), "w.tsd")) << *std::next(left.begin());

    std::string error;
    ASSERT_TRUE(ReplaceFileContents(target, "new", error)) << error;
    EXPECT_EQ(Names(), std::set<std::string>{"w.tsd"});
    EXPECT_EQ(ReadFile(target), "new");
}

TEST_F(ReplaceFile, FailureNamesTheFileAndDestroysNothing) {
    struct Case {
        const char* what;
        fs::path target;
        const char* reason;
    } cases[] = {
        {"target is a folder", dir_ / "taken", "Is a directory"},
        {"folder does not exist", dir_ / "no" / "such" / "w.tsd", "No such file or directory"},
    };
    fs::create_directory(dir_ / "taken");
    WriteFile(dir_ / "taken" / "keep.txt", "keep");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ReplaceFileContents(c.target, "new", error));
        EXPECT_NE(error.find(c.target.string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    EXPECT_EQ(ReadFile(dir_ / "taken" / "keep.txt"), "keep");
    EXPECT_EQ(Names(), std::set<std::string>{"taken"});
}

TEST(ReplaceFileFaults, ReadOnlyFolderAndFullDiskKeepTheOldFile) {
    kelvara::testsupport::ExpectFailedSavesKeepTheOldFile("w.tsd", [](const fs::path& target) {
        std::string error;
        EXPECT_FALSE(ReplaceFileContents(target, std::string(8000, 'n'), error));
        return error;
    });
}

} // namespace
