/*
 * Tests OutputFile, which writes beside its target and puts the text in the target's place only
 * when Keep is called, and RefuseAccountSetAsOutput. The fixture lists the folder, so that a file
 * left beside the target shows, and reads permission bits with stat. The cases cover the target's
 * mode and the umask, symlinks, a writer that ends before Keep in three ways, UTF-16 output,
 * failure messages in each language, and targets that are a database or the account set.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <filesystem>
#include <optional>

#include "platform/automation/automation.h"
#include "platform/xml/output_file.h"
#include "support/automation_test.h"
#include "support/environment.h"

namespace quillane {
namespace {

using testing::ErrorOf;
using testing::ReadFile;

class OutputFileTest : public ::testing::Test {
 protected:
  // Every name in the folder, so that a temporary file left beside the target shows.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
      found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }
  static unsigned modeOf(const std::string& path) {
    // Zero-initialised, so a failed stat reads as mode 0 rather than whatever the stack held.
    struct stat s {};
    EXPECT_EQ(::stat(path.c_str(), &s), 0) << path;
    // Keeps the permission, setuid, setgid and sticky bits and drops the file type. For example, a
    // regular file's 0100600 compares as 0600.
    return s.st_mode & 07777;
  }
  // Write then Keep; each test that leaves a file in the target's place goes through Keep.
  static void write(const std::string& target, const std::string& text) {
    OutputFile file(target);
    file.Write(text);
    file.Keep();
  }

  testing::TempDir dir;
};

TEST_F(OutputFileTest, TheFileInTheTargetsPlaceKeepsTheTargetsModeAndANewOneTheUmasks) {
  // With umask 027, a new file is expected at 0640, which is 0666 with the 027 bits cleared. An
  // existing target is expected to keep its own mode. The umask is process-wide, so the test
  // restores it at its end.
  const mode_t previous = ::umask(027);
  struct Case {
    std::optional<unsigned> before;  // the target's mode, none for a new file
    unsigned after;
  };
  for (const Case& c : {Case{0600, 0600}, Case{0640, 0640}, Case{0664, 0664}, Case{std::nullopt, 0640}}) {
    const std::string target = dir.file("out.xml");
    // Each pass starts with no target; the case with no previous mode relies on this, since
    // earlier passes left one.
    std::filesystem::remove(target);
    if (c.before) {
      dir.write("out.xml", "old");
      ::chmod(target.c_str(), *c.before);
    }
    write(target, "new");
    EXPECT_EQ(ReadFile(target), "new");
    // Prints the previous mode in octal, so a failure names its case.
    EXPECT_EQ(modeOf(target), c.after) << std::oct << c.before.value_or(0);
  }
  ::umask(previous);
}

TEST_F(OutputFileTest, ASymlinkStaysAndTheFileItNamesIsReplaced) {
  dir.write("real/target.xml", "old");
  ::chmod(dir.file("real/target.xml").c_str(), 0600);
  // A link, a link to that link, and a dangling link whose file does not exist yet. For each, the
  // expectation is that the link stays a link and the write lands on the file at the end of the
  // chain.
  std::filesystem::create_symlink("real/target.xml", dir.file("link.xml"));
  std::filesystem::create_symlink("link.xml", dir.file("link-of-link.xml"));
  std::filesystem::create_symlink("real/new.xml", dir.file("dangling.xml"));
  for (const char* link : {"link.xml", "link-of-link.xml"}) {
    write(dir.file(link), link);
    EXPECT_TRUE(std::filesystem::is_symlink(dir.file(link)));
    EXPECT_EQ(ReadFile(dir.file("real/target.xml")), link);
    EXPECT_EQ(modeOf(dir.file("real/target.xml")), 0600u);
  }
  write(dir.file("dangling.xml"), "made");
  EXPECT_TRUE(std::filesystem::is_symlink(dir.file("dangling.xml")));
  EXPECT_EQ(ReadFile(dir.file("real/new.xml")), "made");
  // new.xml was made inside real, not beside the links, and no other file was left in the folder.
  EXPECT_EQ(names(), (std::vector<std::string>{"dangling.xml", "link-of-link.xml", "link.xml", "real"}));
}

// However the writer ends before Keep, the old file stays and nothing lies beside it: no later run
// could tell a file a dead writer left from one a live writer is still writing.
TEST_F(OutputFileTest, AFileNotKeptLeavesTheTargetAsItWasAndNothingBesideIt) {
  // write returns the path it wrote, which serves as the target here.
  const std::string target = dir.write("out.xml", "old");
  enum class End { Dropped, SignalHandled, Killed };
  for (End end : {End::Dropped, End::SignalHandled, End::Killed}) {
    if (end == End::Killed) {
      // A child process is killed with SIGKILL partway through writing 1 MiB (1 << 20 bytes). No
      // destructor or handler runs there, yet the target is expected to hold "old" with nothing
      // beside it.
      const pid_t writer = ::fork();
      ASSERT_GE(writer, 0);
      if (writer == 0) {
        OutputFile file(target, OutputFile::Encoding::Utf16Le);
        file.Write(std::string(1 << 20, 'x'));
        ::raise(SIGKILL);
      }
      int status = 0;
      ASSERT_EQ(::waitpid(writer, &status, 0), writer);
      ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    } else {
      // Dropped and SignalHandled both let the file leave scope at the end of this block without
      // Keep.
      OutputFile file(target);
      file.Write("half");
      if (end == End::SignalHandled) {
        // Called while the OutputFile still lives. The file's later destruction must leave the
        // folder as this check finds it.
        OutputFile::RemoveUnkept();  // as a signal handler would before the process ends
        EXPECT_EQ(names(), std::vector<std::string>{"out.xml"});
      }
    }
    EXPECT_EQ(ReadFile(target), "old") << static_cast<int>(end);
    EXPECT_EQ(names(), std::vector<std::string>{"out.xml"}) << static_cast<int>(end);
  }
}

TEST_F(OutputFileTest, ABulkFileIsUtf16WithAByteOrderMark) {
  const std::string target = dir.file("bulk.xml");
  OutputFile file(target, OutputFile::Encoding::Utf16Le);
  file.Write("<Root>中");
  file.Write("</Root>");
  file.Keep();
  const std::string bytes = ReadFile(target);
  // FF FE is the UTF-16 little-endian byte-order mark; the two Write calls are expected to join
  // into one text after it.
  ASSERT_TRUE(bytes.starts_with("\xFF\xFE"));
  EXPECT_EQ(Utf16LeToUtf8(reinterpret_cast<const std::uint8_t*>(bytes.data()) + 2, bytes.size() - 2), "<Root>中</Root>");
}

TEST_F(OutputFileTest, AFailureNamesTheTargetInTheUsersLanguageNeverTheTemporaryFile) {
  struct Case {
    const char* language;
    const char* text;
  };
  // Each description is the prefix in that language, the target's path, and the system's error
  // text in parentheses; that error text stays in English for every language here.
  for (const Case& c : {Case{"chs", "无法写入文件："}, Case{"en", "Cannot write file: "}, Case{"cht", "無法寫入文件："}}) {
    testing::ScopedEnv language("QUILLANE_LANGUAGE", c.language);
    const std::string missing = dir.file("no-folder/out.xml");
    // A missing folder is expected to fail at construction, before any Write.
    EXPECT_EQ(ErrorOf([&] { OutputFile file(missing); }).description,
              c.text + missing + " (No such file or directory)");
    // A full device fails when what was written reaches it.
    AutomationError full = ErrorOf([&] {
      // Opening /dev/full succeeds but writing to it fails with ENOSPC; the expectation is that
      // this is reported by the time Keep returns, naming the target.
      OutputFile file("/dev/full");
      file.Write("text");
      file.Keep();
    });
    EXPECT_EQ(full.description, std::string(c.text) + "/dev/full (No space left on device)");
  }
  // Neither failure left a file in the folder.
  EXPECT_TRUE(names().empty());
}

TEST_F(OutputFileTest, AnOutputThatIsTheAccountSetOrAFileOfItsEngineIsRefused) {
  // The set's own path, a symlink to it, a hard link to it, a relative path, a path through "./",
  // and the set's name with -wal, -shm or -journal are all expected refused. Of the suffixed names
  // only -shm exists on disk.
  const std::string set = dir.write("a.db", "set");
  dir.write("a.db-shm", "shared memory");
  std::filesystem::create_symlink("a.db", dir.file("link.db"));
  std::filesystem::create_hard_link(set, dir.file("hard.db"));
  const std::string relative = std::filesystem::relative(set).string();
  testing::ScopedEnv language("QUILLANE_LANGUAGE", "en");
  for (const std::string& target : {set, dir.file("link.db"), dir.file("hard.db"), relative, dir.file("./a.db"),
                                    set + "-wal", set + "-shm", set + "-journal"}) {
    EXPECT_EQ(ErrorOf([&] { RefuseAccountSetAsOutput(target, set); }).description,
              "The output file is a file of the account set itself; nothing was written: " + target);
  }
  dir.write("other.xml", "other");
  // Another file, a new file, and the set's name with ".xml" appended are accepted.
  for (const std::string& target : {dir.file("other.xml"), dir.file("new.xml"), set + ".xml"})
    EXPECT_NO_THROW(RefuseAccountSetAsOutput(target, set)) << target;
}

// Any SQLite database, not only the one being read, is refused as a target: its content is another
// program's data. A symlink to one is refused alike, and a file that only begins like one is written.
TEST_F(OutputFileTest, AFileOfAnyDatabaseIsNeverReplaced) {
  testing::ScopedEnv language("QUILLANE_LANGUAGE", "en");
  struct Case {
    const char* name;
    std::string content;
  };
  // Each content begins as a file of that database kind does, and no set is named here, so refusal
  // here comes from the content.
  const Case refused[] = {
      {"set.db", std::string("SQLite format 3\0", 16) + std::string(84, '\x01')},
      {"set.db-wal", std::string("\x37\x7f\x06\x82\0\x2d\xe2\x18", 8)},
      {"set.db-journal", std::string("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7\0\0", 10)},
  };
  for (const Case& c : refused) {
    const std::string target = dir.write(c.name, c.content);
    for (const std::string& name : {target, target + ".link"}) {
      // The second pass writes through a symlink, which is refused alike.
      if (name != target) std::filesystem::create_symlink(target, name);
      EXPECT_EQ(ErrorOf([&] { write(name, "<Root/>"); }).description,
                "The output file is a file of a database; nothing was written: " + name);
      // The refused target's bytes are unchanged.
      EXPECT_EQ(ReadFile(target), c.content) << name;
    }
  }
  // Contents that only begin like a database, and an empty file, are overwritten.
  for (const std::string& written : {std::string("SQLite format 2"), std::string("SQLite"), std::string()}) {
    const std::string target = dir.write("like.db", written);
    write(target, "<Root/>");
    EXPECT_EQ(ReadFile(target), "<Root/>") << written;
  }
}

}  // namespace
}  // namespace quillane
